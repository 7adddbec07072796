import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, launchBrowser, openPage, serveDist } from './page-harness.js';

let served;
let browser;

beforeAll(async () => {
  served = await serveDist();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  served?.server.close();
});

describe('start-up in simulator mode', () => {
  it('shows the fixed lines, the monitor layout, the simulator line and the work contexts', async () => {
    const { page, errors } = await openPage(browser.context, served.url);
    expect(await consoleLines(page)).toEqual([
      '[SYSTEM] Vornhall core engine connected. UI rendered cleanly.',
      'Ready to load contexts...',
      '[SYSTEM] Loaded display monitor layout: 2 screen(s) detected.',
      '[SYSTEM] Monitor #1: 3440x1440 at offset (0, 0) [Primary]',
      '[SYSTEM] Monitor #2: 1920x1080 at offset (3440, 0) ',
      '[SYSTEM] Running in browser simulator mode. Mock engine loaded.',
    ]);
    await expect(page.textContent('#brand-version')).resolves.toBe('v0.0.1.1 ( 20260525115052 )');
    const titles = await page.$$eval('#context-list-container .ws-card-title', (nodes) =>
      nodes.map((node) => node.textContent),
    );
    expect(titles).toEqual(['Developer Flow - Notepad Focus', 'Creative Studio - Web Design']);
    expect(errors).toEqual([]);
    await page.close();
  });
});
