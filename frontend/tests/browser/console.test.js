import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, downloadedText, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

const download = async (page) => {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#btn-download-logs')]);
  return { name: file.suggestedFilename(), text: await downloadedText(file) };
};

describe('log console', () => {
  it('clears to one line and downloads the entries as text', async () => {
    const { page } = await session.open();
    const before = await download(page);
    expect(before.text.split('\n').slice(0, 2)).toEqual([
      '[14:38:23] [SYSTEM] Vornhall core engine connected. UI rendered cleanly.',
      '[14:38:23] Ready to load contexts...',
    ]);

    await page.click('#btn-clear-terminal');
    expect(await consoleLines(page)).toEqual(['Console stream cleared.']);
    const after = await download(page);
    expect(after.name).toMatch(/^vornhall_logs_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.txt$/);
    expect(after.text).toMatch(/^\[[^\]]+\] Console stream cleared\.$/);
    await page.close();
  });

  it('records uncaught errors and unhandled rejections as red lines without a time stamp', async () => {
    const { page } = await session.open();
    await page.click('#btn-clear-terminal');
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = '\n\nthrow new Error("boom <b>")';
      document.body.appendChild(script);
      Promise.reject(new Error('nobody listens'));
    });
    await page.locator('.log-msg', { hasText: 'FATAL PROMISE' }).waitFor();
    const entries = await page.$$eval('.log-entry', (nodes) =>
      nodes.slice(1).map((node) => [node.querySelector('.log-timestamp') !== null, node.innerHTML]),
    );
    expect(entries).toEqual([
      [false, '<span class="log-msg error">[FATAL] Uncaught Error: boom &lt;b&gt; at line 3</span>'],
      [false, '<span class="log-msg error">[FATAL PROMISE] Error: nobody listens</span>'],
    ]);
    const { text } = await download(page);
    expect(text.split('\n').slice(1)).toEqual([
      ' [FATAL] Uncaught Error: boom <b> at line 3',
      ' [FATAL PROMISE] Error: nobody listens',
    ]);
    await page.close();
  });
});
