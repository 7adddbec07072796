import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, texts, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

describe('start-up in simulator mode', () => {
  it('shows the fixed lines, the monitor layout, the simulator line and the work contexts', async () => {
    const { page, errors } = await session.open();
    expect(await consoleLines(page)).toEqual([
      '[SYSTEM] Vornhall core engine connected. UI rendered cleanly.',
      'Ready to load contexts...',
      '[SYSTEM] Loaded display monitor layout: 2 screen(s) detected.',
      '[SYSTEM] Monitor #1: 3440x1440 at offset (0, 0) [Primary]',
      '[SYSTEM] Monitor #2: 1920x1080 at offset (3440, 0) ',
      '[SYSTEM] Running in browser simulator mode. Mock engine loaded.',
    ]);
    expect(await page.textContent('#brand-version')).toBe('v0.0.1.1 ( 20260525115052 )');
    expect(await texts(page, '#context-list-container .ws-card-title')).toEqual([
      'Developer Flow - Notepad Focus',
      'Creative Studio - Web Design',
    ]);
    expect(await page.textContent('#settings-build')).toBe('20260525115052');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('refreshes the indicators two seconds after start-up, not before', async () => {
    const { page, errors } = await session.open();
    await page.clock.runFor(1999);
    expect(await page.textContent('#docker-indicator-text')).toBe('Docker: Checking...');
    await page.clock.runFor(2500);
    expect(await page.textContent('#docker-indicator-text')).toBe('Docker: Mock Running');
    expect(await page.$eval('#docker-indicator-dot', (dot) => dot.style.backgroundColor)).toBe(
      'var(--color-rose)',
    );
    expect(await page.textContent('#indicator-text')).toBe('Engine: Ready');
    expect(await page.textContent('#sidebar-active-ws')).toBe('Active: None');
    expect(await page.textContent('#mem-percent-text')).toBe('48%');
    expect(await page.textContent('#mem-details-text')).toBe('7.7 / 16.0 GB');
    expect(errors).toEqual([]);
    await page.close();
  });
});
