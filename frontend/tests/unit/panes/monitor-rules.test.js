import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import { renderRules, wireAutomation } from '../../../src/panes/automation.js';
import { describeMonitorSet } from '../../../src/panes/monitor-set-text.js';
import { loadPage, textsOf } from '../page-fixture.js';

const laptop = { x: 0, y: 0, width: 1920, height: 1080 };
const context = (id) => ({ workspace_id: id, name: id.toUpperCase() });

let state;
beforeEach(() => {
  state = loadPage();
  backend.saveSettings = vi.fn(async () => null);
});

describe('a monitor set in words', () => {
  it.each([
    [[laptop], '1 monitor: 1920×1080'],
    [[{ x: 1920, y: -360, width: 2560, height: 1440 }, laptop], '2 monitors: 1920×1080, 2560×1440 right of it'],
    [[laptop, { x: -1280, y: 0, width: 1280, height: 1024 }], '2 monitors: 1920×1080, 1280×1024 left of it'],
    [
      [laptop, { x: 0, y: -1440, width: 2560, height: 1440 }, { x: 0, y: 1080, width: 800, height: 600 }],
      '3 monitors: 1920×1080, 2560×1440 above it, 800×600 below it',
    ],
    [[laptop, { x: 100, y: 100, width: 800, height: 600 }], '2 monitors: 1920×1080, 800×600 at 100, 100'],
  ])('%j reads "%s"', (monitors, text) => {
    expect(describeMonitorSet(monitors)).toBe(text);
  });
});

describe('monitor rule rows', () => {
  it('captures the current monitors as a rule for the first context and saves it', async () => {
    state.contextList = [context('desk'), context('travel')];
    backend.captureMonitorSet = vi.fn(async () => [laptop, { x: 1920, y: 0, width: 2560, height: 1440 }]);
    renderRules();
    expect(textsOf('.monitor-rules-empty')).toEqual(['No monitor rules yet. Capture the monitors attached now to add one.']);
    wireAutomation();
    document.getElementById('btn-capture-monitors').click();
    await vi.waitFor(() => expect(backend.saveSettings).toHaveBeenCalledOnce());
    expect(state.pageSettings.monitor_rules).toEqual([
      { monitors: [laptop, { x: 1920, y: 0, width: 2560, height: 1440 }], workspace_id: 'desk' },
    ]);
    expect(textsOf('.monitor-set-text')).toEqual(['2 monitors: 1920×1080, 2560×1440 right of it']);

    const select = document.querySelector('.monitor-rule-select');
    select.value = 'travel';
    select.dispatchEvent(new Event('change'));
    expect(state.pageSettings.monitor_rules[0].workspace_id).toBe('travel');
    document.querySelector('.monitor-rule-row .btn-trash').click();
    expect(backend.saveSettings).toHaveBeenLastCalledWith(expect.objectContaining({ monitor_rules: [] }));
    expect(backend.saveSettings).toHaveBeenCalledTimes(3);
    expect(document.querySelectorAll('.monitor-rule-row')).toHaveLength(0);
  });

  it('logs a capture that fails or finds no monitors and adds nothing', async () => {
    wireAutomation();
    backend.captureMonitorSet = vi.fn(async () => {
      throw new Error('failed to read the monitors: no display');
    });
    document.getElementById('btn-capture-monitors').click();
    await vi.waitFor(() =>
      expect(textsOf('.log-msg').at(-1)).toBe('[ERROR] Failed to capture the monitors: failed to read the monitors: no display'),
    );
    backend.captureMonitorSet = vi.fn(async () => null);
    document.getElementById('btn-capture-monitors').click();
    await vi.waitFor(() =>
      expect(textsOf('.log-msg').at(-1)).toBe('[ERROR] Failed to capture the monitors: the desktop reported none'),
    );
    expect(state.pageSettings.monitor_rules).toBeUndefined();
    expect(backend.saveSettings).not.toHaveBeenCalled();
  });
});
