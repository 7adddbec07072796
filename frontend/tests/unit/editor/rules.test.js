import { describe, expect, it } from 'vitest';
import {
  filterContextId,
  insertNewStep,
  joinArguments,
  monitorSize,
  moveItem,
  presetGeometry,
  readInteger,
  readTimeout,
  renumberSteps,
  sortSteps,
  splitArguments,
  stepsFromCapture,
  windowFieldValues,
  windowRulesFromFields,
} from '../../../src/editor/rules.js';
import { draggedIndex } from '../../../src/editor/drag.js';

const numbered = (...numbers) => numbers.map((step) => ({ step, executable: `s${step}` }));
const executables = (steps) => steps.map((step) => step.executable);

describe('context id filtering', () => {
  it.each([
    ['My Flow-2', 'myflow2'],
    ['---', ''],
    ['  dev_Flow_01  ', 'dev_flow_01'],
    ['../etc/passwd', 'etcpasswd'],
    ['Café ünïcode', 'cafncode'],
  ])('%j becomes %j', (typed, stored) => {
    expect(filterContextId(typed)).toBe(stored);
  });
});

describe('arguments', () => {
  it.each([
    ['', []],
    ['-d, Ubuntu ,-e', ['-d', 'Ubuntu', '-e']],
    ['a,,b', ['a', '', 'b']],
    [',', ['', '']],
    ['  ', ['']],
  ])('%j splits into %j', (text, list) => {
    expect(splitArguments(text)).toEqual(list);
  });

  it('joins with a comma and a blank, so a split list shows again as typed cleanly', () => {
    expect(joinArguments(splitArguments('-d, Ubuntu ,-e'))).toBe('-d, Ubuntu, -e');
    expect(joinArguments(['a', '', 'b'])).toBe('a, , b');
    expect(joinArguments(undefined)).toBe('');
  });
});

describe('number fields', () => {
  it.each([
    ['-200', -200],
    ['+15', 15],
    ['0', 0],
    ['12px', 12],
    [' 7', 7],
    ['abc', null],
    ['', null],
    ['-', null],
    ['1.9', 1],
  ])('%j reads as %j', (text, value) => {
    expect(readInteger(text)).toBe(value);
  });

  it('stores the six window fields at once, with 0 meaning unset for monitor, width and height only', () => {
    expect(windowRulesFromFields({ title: ' Note ', monitor: '0', x: '0', y: '-200', width: '0', height: 'x' })).toEqual({
      title_match: ' Note ',
      monitor: 1,
      x: 0,
      y: -200,
      width: 800,
      height: 600,
    });
    expect(windowRulesFromFields({ title: '', monitor: '2', x: '', y: '', width: '1280', height: '720' })).toEqual({
      title_match: '',
      monitor: 2,
      x: 0,
      y: 0,
      width: 1280,
      height: 720,
    });
  });

  it('shows missing window values as the field defaults', () => {
    expect(windowFieldValues({ title_match: 't', monitor: 0, width: 0, height: 0 })).toEqual({
      title: 't',
      monitor: 1,
      x: 0,
      y: 0,
      width: 800,
      height: 600,
      virtualDesktop: '',
      state: 'normal',
      allDesktops: false,
      alwaysOnTop: false,
    });
  });

  it('reads a timeout of 0 or text as 15', () => {
    expect(readTimeout('0')).toBe(15);
    expect(readTimeout('soon')).toBe(15);
    expect(readTimeout('30')).toBe(30);
  });
});

describe('what the placed window becomes', () => {
  // Only the members past the six placement values: what the placed window becomes.
  const outcomeOf = (fields) => {
    const placed = { title: 't', monitor: '1', x: '0', y: '0', width: '800', height: '600' };
    const { title_match, monitor, x, y, width, height, ...outcome } = windowRulesFromFields({ ...placed, ...fields });
    return outcome;
  };

  it.each([
    [{}, {}],
    [{ virtualDesktop: '', state: 'normal', allDesktops: false, alwaysOnTop: false }, {}],
    [{ virtualDesktop: '0' }, {}],
    [{ virtualDesktop: '-2' }, {}],
    [{ virtualDesktop: 'two' }, {}],
    [{ state: 'Maximised' }, {}],
    [{ state: 'maximised', alwaysOnTop: true }, { state: 'maximised', always_on_top: true }],
    [
      { virtualDesktop: '3', state: 'minimised', allDesktops: true, alwaysOnTop: true },
      { virtual_desktop: 3, state: 'minimised', all_desktops: true, always_on_top: true },
    ],
  ])('stores the outcome fields %j as %j, leaving defaults out', (fields, outcome) => {
    expect(outcomeOf(fields)).toEqual(outcome);
  });

  it.each([
    ['without the outcome members', { title_match: 'a', monitor: 2, x: 5, y: -5, width: 640, height: 480 }],
    [
      'with every outcome member',
      {
        title_match: 'a',
        monitor: 1,
        x: 0,
        y: 0,
        width: 900,
        height: 600,
        virtual_desktop: 2,
        state: 'maximised',
        all_desktops: true,
        always_on_top: true,
      },
    ],
    ['minimised on desktop 9', { title_match: '', monitor: 1, x: 1, y: 1, width: 9, height: 9, virtual_desktop: 9, state: 'minimised' }],
  ])('shows and stores a rule %s unchanged', (_, rules) => {
    expect(windowRulesFromFields(windowFieldValues(rules))).toEqual(rules);
  });

  it('shows outcome members written at their defaults as the defaults, and then leaves them out', () => {
    const atDefaults = { title_match: 't', monitor: 1, x: 0, y: 0, width: 9, height: 9 };
    const written = { ...atDefaults, virtual_desktop: 0, state: 'normal', all_desktops: false, always_on_top: false };
    expect(windowFieldValues(written)).toEqual(windowFieldValues(atDefaults));
    expect(windowRulesFromFields(windowFieldValues(written))).toEqual(atDefaults);
  });
});

describe('step order', () => {
  it('sorts by number, keeping the order of equal numbers, and renumbers only when asked', () => {
    const steps = sortSteps([...numbered(5, 2, 9), { step: 2, executable: 'second 2' }]);
    expect(executables(steps)).toEqual(['s2', 'second 2', 's5', 's9']);
    expect(steps.map((step) => step.step)).toEqual([2, 2, 5, 9]);
    expect(renumberSteps(steps).map((step) => step.step)).toEqual([1, 2, 3, 4]);
  });

  it('moves card 1 onto card 3 of three as 2, 3, 1', () => {
    const steps = numbered(1, 2, 3);
    expect(moveItem(steps, 0, 2)).toBe(true);
    renumberSteps(steps);
    expect(executables(steps)).toEqual(['s2', 's3', 's1']);
    expect(steps.map((step) => step.step)).toEqual([1, 2, 3]);
  });

  it.each([
    [0, 0],
    [-1, 1],
    [1, 3],
    [0, 1.5],
  ])('does nothing when moving %j to %j', (from, to) => {
    const steps = numbered(1, 2, 3);
    expect(moveItem(steps, from, to)).toBe(false);
    expect(executables(steps)).toEqual(['s1', 's2', 's3']);
  });

  it('adds a step just after the open one: with step 2 of 3 open it becomes 3 and the old 3 becomes 4', () => {
    const steps = numbered(1, 2, 3);
    const at = insertNewStep(steps, 1);
    expect(at).toBe(2);
    expect(steps.map((step) => [step.step, step.executable])).toEqual([
      [1, 's1'],
      [2, 's2'],
      [3, ''],
      [4, 's3'],
    ]);
    expect(steps[2]).toEqual({ step: 3, type: 'background_process', executable: '', arguments: [], wait_for_completion: false });
  });

  it('adds at the end when no step is open, renumbering loaded numbers', () => {
    const steps = numbered(5, 9);
    expect(insertNewStep(steps, -1)).toBe(2);
    expect(steps.map((step) => step.step)).toEqual([1, 2, 3]);
  });
});

describe('captured windows', () => {
  const window = (title, extra = {}) => ({
    title,
    executable: 'C:\\Apps\\app.exe',
    monitor: 2,
    x: -5,
    y: 10,
    width: 1000,
    height: 700,
    ...extra,
  });

  it('numbers on after the highest step: steps 1 and 4 give 5 and 6, leaving the old ones alone', () => {
    const steps = numbered(1, 4);
    const added = stepsFromCapture(steps, [window('A'), window('B')]);
    expect(added.map((step) => step.step)).toEqual([5, 6]);
    expect(steps.map((step) => step.step)).toEqual([1, 4]);
    expect(added[0]).toEqual({
      step: 5,
      type: 'application',
      executable: 'C:\\Apps\\app.exe',
      arguments: [],
      window_rules: { title_match: 'A', monitor: 2, x: -5, y: 10, width: 1000, height: 700 },
    });
  });

  it.each([
    ['a plain window', {}, {}, {}],
    [
      'its command and folder',
      { arguments: ['-T', 'two words'], working_directory: '/home/me/site' },
      { arguments: ['-T', 'two words'], working_directory: '/home/me/site' },
      {},
    ],
    ['an unread folder', { arguments: [], working_directory: '' }, {}, {}],
    ['a maximised window on desktop 2', { state: 'maximised', virtual_desktop: 2 }, {}, { state: 'maximised', virtual_desktop: 2 }],
    ['a minimised window', { state: 'minimised', virtual_desktop: 0 }, {}, { state: 'minimised' }],
    ['a normal window', { state: 'normal' }, {}, {}],
    [
      'a window on every desktop, kept on top',
      { all_desktops: true, virtual_desktop: 3, always_on_top: true },
      {},
      { all_desktops: true, always_on_top: true },
    ],
  ])('writes %s into the step and its rules', (_, captured, stepExtra, rulesExtra) => {
    const [step] = stepsFromCapture([], [window('A', captured)]);
    expect(step).toEqual({
      step: 1,
      type: 'application',
      executable: 'C:\\Apps\\app.exe',
      arguments: [],
      ...stepExtra,
      window_rules: { title_match: 'A', monitor: 2, x: -5, y: 10, width: 1000, height: 700, ...rulesExtra },
    });
  });

  it('gives each step its own copy of the captured arguments', () => {
    const captured = window('A', { arguments: ['x'] });
    const [step] = stepsFromCapture([], [captured]);
    step.arguments.push('y');
    expect(captured.arguments).toEqual(['x']);
  });

  it('starts at 1 without steps and cuts titles to 30 characters', () => {
    const title = 'A window title of forty-five characters long!';
    expect(title).toHaveLength(45);
    const [step] = stepsFromCapture([], [window(title)]);
    expect(step.step).toBe(1);
    expect(step.window_rules.title_match).toBe(title.slice(0, 30));
  });
});

describe('half-screen presets', () => {
  const monitors = [
    { index: 1, x: 0, y: 0, width: 3440, height: 1440, is_primary: true },
    { index: 2, x: 3440, y: 0, width: 1920, height: 1080, is_primary: false },
  ];

  it('halves 3440 x 1440 at 1720', () => {
    expect(presetGeometry('right-half', monitorSize(monitors, 1))).toEqual({ x: 1720, y: 0, width: 1720, height: 1440 });
    expect(presetGeometry('left-half', monitorSize(monitors, 1))).toEqual({ x: 0, y: 0, width: 1720, height: 1440 });
  });

  it('rounds an odd width down: both halves of 1365 are 682 wide', () => {
    const size = { width: 1365, height: 767 };
    expect(presetGeometry('left-half', size)).toEqual({ x: 0, y: 0, width: 682, height: 767 });
    expect(presetGeometry('right-half', size)).toEqual({ x: 682, y: 0, width: 682, height: 767 });
    expect(presetGeometry('top-half', size)).toEqual({ x: 0, y: 0, width: 1365, height: 383 });
    expect(presetGeometry('bottom-half', size)).toEqual({ x: 0, y: 383, width: 1365, height: 383 });
  });

  it('uses 1920 x 1080 for a monitor that is not listed', () => {
    expect(monitorSize(monitors, 3)).toEqual({ width: 1920, height: 1080 });
    expect(monitorSize([], 1)).toEqual({ width: 1920, height: 1080 });
    expect(presetGeometry('right-half', monitorSize(monitors, 2))).toEqual({ x: 960, y: 0, width: 960, height: 1080 });
  });
});

describe('drag data', () => {
  it.each([
    ['ls_2', 'ls_', 2],
    ['td_0', 'td_', 0],
    ['td_1', 'ls_', null],
    ['ls_x', 'ls_', null],
    ['ls_', 'ls_', null],
    ['', 'ls_', null],
  ])('%j in the %s navigator gives %j', (data, prefix, index) => {
    expect(draggedIndex(data, prefix)).toBe(index);
  });
});
