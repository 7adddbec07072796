import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { texts, useBrowser } from './page-harness.js';
import { fakeBridge } from './fake-bridge.js';

const session = useBrowser({ beforeAll, afterAll });

const CONTEXTS = [
  { workspace_id: 'travel', name: 'Travel', hotkey: '', launch_sequence: [] },
  { workspace_id: 'desk', name: 'Desk', hotkey: '', launch_sequence: [] },
];
// A laptop's panel with the dock's monitor to its right, a little higher.
const DOCKED = [
  { x: 0, y: 0, width: 1920, height: 1080 },
  { x: 1920, y: -360, width: 2560, height: 1440 },
];
const READY = 'Dynamic IPC Event Hook active';

describe('monitor rules', () => {
  it('captures the monitors as a rule bound to a context, saved in the settings and shown after a reload', async () => {
    const { page, errors } = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS, monitorSet: DOCKED }) });
    await page.click('.nav-item[data-tab="tab-automation"]');
    expect(await texts(page, '.monitor-rules-empty')).toEqual([
      'No monitor rules yet. Capture the monitors attached now to add one.',
    ]);
    await page.click('#btn-capture-monitors');
    await page.selectOption('.monitor-rule-select', 'desk');
    const saved = await page.evaluate(() => window.__calls.filter(([name]) => name === 'SaveSettings').at(-1)[1][0]);
    expect(saved.monitor_rules).toEqual([{ monitors: DOCKED, workspace_id: 'desk' }]);

    await page.reload();
    await page.locator('.log-entry', { hasText: READY }).waitFor();
    await page.click('.nav-item[data-tab="tab-automation"]');
    expect(await texts(page, '.monitor-set-text')).toEqual(['2 monitors: 1920×1080, 2560×1440 right of it']);
    expect(await page.inputValue('.monitor-rule-select')).toBe('desk');
    // The fake host has no Battle.net client, which the page reports as an error of its own.
    expect(errors.filter((error) => !error.includes('[Battle.net]'))).toEqual([]);
    await page.close();
  });
});
