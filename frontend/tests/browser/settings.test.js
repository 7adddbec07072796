import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

describe('settings pane', () => {
  it('saves the switches, starts Docker when it is not running and requests backups', async () => {
    const { page, errors } = await session.open();
    await page.clock.runFor(2000);
    await page.click('.nav-item[data-tab="tab-settings"]');
    const before = (await consoleLines(page)).length;

    await page.click('.switch:has(#settings-auto-start-docker)');
    await page.locator('.log-msg', { hasText: 'Mock Start Docker Triggered' }).waitFor();
    await page.click('.switch:has(#settings-auto-start-docker)');
    await page.click('#btn-export-contexts');
    await page.click('#btn-import-contexts');
    await page.locator('.log-msg', { hasText: 'Mock Import Contexts Triggered' }).waitFor();

    expect((await consoleLines(page)).slice(before)).toEqual([
      '[SYSTEM] Saving settings... Auto-Start Docker: ON',
      '[SUCCESS] Settings saved successfully.',
      '[SYSTEM] Auto-start Docker is enabled and services are offline. Initiating auto-start...',
      '[SYSTEM] Mock Start Docker Triggered',
      '[SYSTEM] Saving settings... Auto-Start Docker: OFF',
      '[SUCCESS] Settings saved successfully.',
      'Requesting context export...',
      '[SYSTEM] Mock Export Contexts Triggered',
      'Requesting context import...',
      '[SYSTEM] Mock Import Contexts Triggered',
    ]);
    expect(await page.$$eval('.log-msg', (nodes) => nodes.slice(-4).map((node) => node.className))).toEqual([
      'log-msg',
      'log-msg system',
      'log-msg',
      'log-msg system',
    ]);

    // The manual, a page shipped beside this one, opens in a new browser tab; the test only
    // records the request.
    await page.evaluate(() => {
      window.open = (...args) => {
        window.__opened = args;
      };
    });
    await page.click('#nav-btn-manual');
    expect(await page.evaluate(() => window.__opened)).toEqual([
      expect.stringMatching(/^http:\/\/[^/]+\/manual\.html$/),
      '_blank',
      'noopener',
    ]);
    expect(errors).toEqual([]);
    await page.close();
  });
});
