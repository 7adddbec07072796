import { beforeEach, describe, expect, it } from 'vitest';
import { loadPage, textsOf } from '../page-fixture.js';
import { wireEditor } from '../../../src/editor/editor.js';
import { loadEditorDocument } from '../../../src/editor/core-fields.js';
import { editing, openStep } from '../../../src/editor/selection.js';

beforeEach(() => {
  loadPage();
  wireEditor();
});

const element = (id) => document.getElementById(id);
const shown = (id) => element(id).style.display !== 'none';

function edit(id, value, event = 'input') {
  element(id).value = String(value);
  element(id).dispatchEvent(new Event(event));
}

const step = (number, type = 'background_process', extra = {}) => ({
  step: number,
  type,
  executable: `s${number}.exe`,
  arguments: [],
  ...extra,
});

function openDocument(steps) {
  loadEditorDocument({ workspace_id: 'w', name: 'W', hotkey: '', launch_sequence: steps, teardown_sequence: [] });
  return editing.document.launch_sequence;
}

describe('step layout by type', () => {
  it.each([
    ['application', [true, false, true, false, true], 'Executable Path'],
    ['url', [true, false, true, false, false], 'Executable Path'],
    ['steam_game', [true, false, false, false, false], 'Steam App ID'],
    ['xbox_game', [true, false, false, false, false], 'Xbox Product ID'],
    ['ea_game', [true, false, true, false, false], 'Game Executable Path'],
    ['battlenet_game', [true, false, false, false, false], 'Game Executable Path'],
    ['background_process', [false, true, true, false, true], 'Executable Path'],
    ['health_check', [false, false, false, true, false], 'Web Address'],
    ['system_theme', [false, false, false, false, false], 'Theme Mode'],
    ['media_trigger', [false, false, false, false, false], 'Media Address'],
    ['close_application', [false, false, false, false, false], 'Process Name'],
  ])('%s shows window rules, wait, arguments, timeout, working folder as %j', (type, groups, label) => {
    openDocument([step(1, type)]);
    openStep(0);
    const ids = [
      'step-window-rules-container',
      'step-wait-container',
      'step-args-container',
      'step-timeout-container',
      'step-folder-container',
    ];
    expect(ids.map(shown)).toEqual(groups);
    expect(element('step-exec-label').textContent).toBe(label);
  });
});

describe('the navigator order', () => {
  it('shows steps numbered 5, 2, 9 as 2, 5, 9 and renumbers them only when one is added', () => {
    const steps = openDocument([step(5), step(2), step(9)]);
    expect(textsOf('#editor-steps-nav-container .nav-card-title')).toEqual([
      'Step 2: s2.exe',
      'Step 5: s5.exe',
      'Step 9: s9.exe',
    ]);
    openStep(1);
    expect(element('step-fields-header').textContent).toBe('Edit Launch Step #5');
    element('btn-editor-add-step').click();
    expect(steps.map((item) => [item.step, item.executable])).toEqual([
      [1, 's2.exe'],
      [2, 's5.exe'],
      [3, ''],
      [4, 's9.exe'],
    ]);
    expect(editing.step).toBe(2);
  });

  it('clamps the position field and ignores text that is not a number', () => {
    const steps = openDocument([1, 2, 3, 4, 5].map((number) => step(number)));
    openStep(2);
    edit('step-input-position', 'abc', 'change');
    expect(steps.map((item) => item.executable)).toEqual(['s1.exe', 's2.exe', 's3.exe', 's4.exe', 's5.exe']);
    edit('step-input-position', '0', 'change');
    expect(steps.map((item) => item.executable)).toEqual(['s3.exe', 's1.exe', 's2.exe', 's4.exe', 's5.exe']);
    expect(editing.step).toBe(0);
    edit('step-input-position', '99', 'change');
    expect(steps[4].executable).toBe('s3.exe');
    expect(element('step-input-position').value).toBe('5');
  });
});

describe('one open item', () => {
  const rule = (name) => ({ type: 'kill_process', process_name: name });
  const activeCards = () => textsOf('.step-nav-card.active .nav-card-title');

  it('shows the panel and highlights the card of the one open step or rule', () => {
    loadEditorDocument({ workspace_id: 'w', name: 'W', launch_sequence: [step(1), step(2)], teardown_sequence: [rule('a.exe')] });
    openStep(1);
    expect([shown('editor-step-fields-container'), shown('editor-teardown-fields-container')]).toEqual([true, false]);
    expect(activeCards()).toEqual(['Step 2: s2.exe']);
    document.querySelector('#editor-teardown-nav-container .step-nav-card').click();
    expect([shown('editor-step-fields-container'), shown('editor-teardown-fields-container')]).toEqual([false, true]);
    expect(activeCards()).toEqual(['a.exe']);
    expect(element('teardown-input-proc').value).toBe('a.exe');
    element('btn-editor-delete-teardown').click();
    expect([shown('editor-step-fields-container'), shown('editor-teardown-fields-container')]).toEqual([false, false]);
    expect(textsOf('#editor-teardown-nav-container .nav-empty')).toHaveLength(1);
  });

  it('redraws the card while a field is typed in but leaves the typed text as it is', () => {
    openDocument([step(1)]);
    openStep(0);
    edit('step-input-args', 'a ,b');
    edit('step-input-exec', 'C:\\tools\\new.exe');
    expect(textsOf('#editor-steps-nav-container .nav-card-title')).toEqual(['Step 1: new.exe']);
    expect(element('step-input-args').value).toBe('a ,b');
  });

  it('opens a moved step at its new place with its position refilled', () => {
    openDocument([step(1), step(2), step(3)]);
    openStep(0);
    element('btn-step-move-down').click();
    expect(editing.step).toBe(1);
    expect(element('step-input-position').value).toBe('2');
    expect(activeCards()).toEqual(['Step 2: s1.exe']);
  });
});

describe('step field edits', () => {
  it('stores arguments split at commas and shows them joined again', () => {
    const steps = openDocument([step(1)]);
    openStep(0);
    edit('step-input-args', '-d, Ubuntu ,-e');
    expect(steps[0].arguments).toEqual(['-d', 'Ubuntu', '-e']);
    openStep(0);
    expect(element('step-input-args').value).toBe('-d, Ubuntu, -e');
  });

  it('gives a new Battle.net step default window rules that the window fields then edit', () => {
    const steps = openDocument([step(1)]);
    openStep(0);
    edit('step-input-type', 'battlenet_game', 'change');
    expect(steps[0].window_rules).toEqual({ title_match: '', monitor: 1, x: 100, y: 100, width: 900, height: 600 });
    edit('win-input-w', '0');
    edit('win-input-x', '-200');
    expect(steps[0].window_rules).toMatchObject({ x: -200, width: 800 });
    edit('step-input-type', 'background_process', 'change');
    expect(steps[0].window_rules).toMatchObject({ x: -200, width: 800 });
  });

  it('shows what the placed window becomes when a step is opened', () => {
    const rules = { title_match: 't', monitor: 1, x: 0, y: 0, width: 900, height: 600 };
    openDocument([
      step(1, 'application', { window_rules: { ...rules, virtual_desktop: 3, state: 'maximised', all_desktops: true, always_on_top: true } }),
      step(2, 'application', { window_rules: rules }),
    ]);
    const controls = () => [
      element('win-input-vdesktop').value,
      element('win-input-state').value,
      element('win-input-all-desktops').checked,
      element('win-input-on-top').checked,
    ];
    openStep(0);
    expect(controls()).toEqual(['3', 'maximised', true, true]);
    openStep(1);
    expect(controls()).toEqual(['', 'normal', false, false]);
  });

  // Each control on its own: set, the member is stored; set back, the member is left out again.
  it.each([
    ['win-input-vdesktop', '2', '', { virtual_desktop: 2 }],
    ['win-input-state', 'minimised', 'normal', { state: 'minimised' }],
    ['win-input-state', 'maximised', 'normal', { state: 'maximised' }],
    ['win-input-all-desktops', true, false, { all_desktops: true }],
    ['win-input-on-top', true, false, { always_on_top: true }],
  ])('stores %s set to %j and leaves it out at its default', (id, value, defaultValue, member) => {
    const rules = { title_match: 'x', monitor: 2, x: 10, y: 20, width: 640, height: 480 };
    const steps = openDocument([step(1, 'application', { window_rules: { ...rules } })]);
    openStep(0);
    const set = (chosen) => {
      const control = element(id);
      if (control.type === 'checkbox') control.checked = chosen;
      else control.value = String(chosen);
      control.dispatchEvent(new Event(control.matches('select, [type=checkbox]') ? 'change' : 'input'));
    };
    set(value);
    expect(steps[0].window_rules).toEqual({ ...rules, ...member });
    edit('win-input-title', 'y');
    expect(steps[0].window_rules).toEqual({ ...rules, ...member, title_match: 'y' });
    set(defaultValue);
    expect(steps[0].window_rules).toEqual({ ...rules, title_match: 'y' });
  });

  it('shows the working folder, stores it trimmed and leaves an emptied one out', () => {
    const steps = openDocument([step(1, 'application', { working_directory: '/home/me/site' })]);
    openStep(0);
    expect(element('step-input-folder').value).toBe('/home/me/site');
    edit('step-input-folder', '  /srv/other ');
    expect(steps[0].working_directory).toBe('/srv/other');
    edit('step-input-folder', ' ');
    expect(steps[0]).not.toHaveProperty('working_directory');
  });

  it('keeps the window outcome members when a window field is edited', () => {
    const rules = { title_match: 'a', monitor: 1, x: 0, y: 0, width: 900, height: 600, state: 'maximised', virtual_desktop: 2, always_on_top: true };
    const steps = openDocument([step(1, 'application', { window_rules: rules })]);
    openStep(0);
    edit('win-input-x', '40');
    expect(steps[0].window_rules).toEqual({ ...rules, x: 40 });
  });

  it('leaves window rules alone on a step that has none', () => {
    const steps = openDocument([step(1)]);
    openStep(0);
    edit('win-input-w', '1000');
    expect(steps[0].window_rules).toBeUndefined();
  });

  it('fills "dark" only into an empty system theme step, and 15 into a new health check', () => {
    const steps = openDocument([step(1, 'background_process', { executable: '' }), step(2)]);
    openStep(0);
    edit('step-input-type', 'system_theme', 'change');
    expect([steps[0].executable, element('step-input-exec').value]).toEqual(['dark', 'dark']);
    openStep(1);
    edit('step-input-exec', 'light');
    edit('step-input-type', 'system_theme', 'change');
    expect(steps[1].executable).toBe('light');
    edit('step-input-type', 'health_check', 'change');
    expect(steps[1].timeout_seconds).toBe(15);
    edit('step-input-timeout', '0');
    expect(steps[1].timeout_seconds).toBe(15);
  });

  it('renumbers after removing the open step and ignores panel edits afterwards', () => {
    const steps = openDocument([step(1), step(2), step(3)]);
    openStep(0);
    element('btn-editor-delete-step').click();
    expect(steps.map((item) => [item.step, item.executable])).toEqual([
      [1, 's2.exe'],
      [2, 's3.exe'],
    ]);
    expect(editing.step).toBe(-1);
    expect(shown('editor-step-fields-container')).toBe(false);
    edit('step-input-exec', 'ignored');
    expect(steps.map((item) => item.executable)).toEqual(['s2.exe', 's3.exe']);
  });
});
