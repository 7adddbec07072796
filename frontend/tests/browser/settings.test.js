import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, useBrowser } from './page-harness.js';
import { fakeBridge } from './fake-bridge.js';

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

  const XWAYLAND = 'GNOME Shell runs without Vornhall\'s extension: only X11 (XWayland) windows can be placed (DISPLAY :0).';
  const REFUSAL =
    'GNOME Shell did not enable the extension vornhall@vornhall.example: it is not installed, or GNOME Shell cannot enable it in this session';

  // The fake host has no Battle.net client, which the page reports as an error of its own.
  async function openSettings(bridge) {
    const { page, errors } = await session.open({ bridge });
    await page.click('.nav-item[data-tab="tab-settings"]');
    return { page, errors: () => errors.filter((error) => !error.includes('[Battle.net]')) };
  }

  it('shows the desktop\'s start line without a button when there is nothing to enable', async () => {
    const { page, errors } = await openSettings(
      fakeBridge({ placementLimits: { text: XWAYLAND, can_enable_extension: false } }),
    );
    expect(await page.isVisible('#settings-placement-card')).toBe(true);
    expect(await page.textContent('#settings-placement-text')).toBe(XWAYLAND);
    expect(await page.isVisible('#btn-enable-extension')).toBe(false);
    expect(await page.isVisible('#settings-placement-outcome')).toBe(false);
    expect(errors()).toEqual([]);
    await page.close();
  });

  it('enables the extension on a click and says what came of it', async () => {
    const { page, errors } = await openSettings(
      fakeBridge({
        placementLimits: { text: XWAYLAND, can_enable_extension: true },
        extensionAnswers: [REFUSAL, null],
      }),
    );
    const button = page.locator('#btn-enable-extension');
    expect(await button.textContent()).toBe('Enable the extension');

    await button.click();
    const outcome = page.locator('#settings-placement-outcome');
    await outcome.waitFor();
    expect(await outcome.textContent()).toBe(`Not enabled: ${REFUSAL}`);
    expect(await button.isEnabled()).toBe(true);

    await button.click();
    await page.locator('#settings-placement-outcome', { hasText: 'log in again' }).waitFor();
    expect(await outcome.textContent()).toBe(
      'The extension is enabled. Log out and log in again so that GNOME Shell loads it.',
    );
    expect(await button.isVisible()).toBe(false);
    expect(await page.evaluate(() => window.__calls.filter(([name]) => name === 'EnableDesktopExtension').length)).toBe(2);
    expect(errors()).toEqual([]);
    await page.close();
  });
});
