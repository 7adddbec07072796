// Pure rules of the context editor: how typed text becomes document values, and how launch steps
// are ordered, numbered, moved, added and captured. No DOM here, so each rule is testable alone.

export const DEFAULT_TIMEOUT_SECONDS = 15;
export const DEFAULT_FIELD_WIDTH = 800;
export const DEFAULT_FIELD_HEIGHT = 600;
export const CAPTURED_TITLE_LENGTH = 30;

export function defaultWindowRules() {
  return { title_match: '', monitor: 1, x: 100, y: 100, width: 900, height: 600 };
}

export function newContextDocument() {
  return {
    workspace_id: '',
    name: '',
    hotkey: 'Ctrl+Alt+S',
    virtual_desktop: 1,
    launch_sequence: [],
    teardown_sequence: [],
  };
}

export function newLaunchStep(number) {
  return { step: number, type: 'background_process', executable: '', arguments: [], wait_for_completion: false };
}

export function newTeardownRule() {
  return { type: 'kill_process', process_name: '' };
}

// The id is also the file name of the stored document, so only a-z, 0-9 and underscore survive.
export function filterContextId(text) {
  return String(text ?? '')
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9_]/g, '');
}

// Empty pieces are kept ("a,,b" is three arguments) so that what is shown is what is stored.
export function splitArguments(text) {
  const value = String(text ?? '');
  if (value === '') return [];
  return value.split(',').map((piece) => piece.trim());
}

export function joinArguments(list) {
  return (list ?? []).join(', ');
}

// Leading decimal digits with an optional sign, like the fields' own number reading; null when
// the text does not start with a number.
export function readInteger(text) {
  const match = /^\s*([+-]?\d+)/.exec(String(text ?? ''));
  return match ? Number.parseInt(match[1], 10) : null;
}

// A number, or the fallback when the text is not one. With nonZero, 0 counts as not a number.
export function readIntegerOr(text, fallback, { nonZero = false } = {}) {
  const value = readInteger(text);
  if (value === null || (nonZero && value === 0)) return fallback;
  return value;
}

export function readTimeout(text) {
  return readIntegerOr(text, DEFAULT_TIMEOUT_SECONDS, { nonZero: true });
}

const WINDOW_STATES = ['normal', 'minimised', 'maximised'];
const NORMAL_STATE = WINDOW_STATES[0];

// What the placed window becomes. Each member is left out at its default, as the program writes
// the document, so a rule that asks for none of them reads as it did before they existed.
function windowOutcomeFromFields(fields) {
  const outcome = {};
  const desktop = readIntegerOr(fields.virtualDesktop, 0);
  if (desktop > 0) outcome.virtual_desktop = desktop;
  if (WINDOW_STATES.includes(fields.state) && fields.state !== NORMAL_STATE) outcome.state = fields.state;
  if (fields.allDesktops) outcome.all_desktops = true;
  if (fields.alwaysOnTop) outcome.always_on_top = true;
  return outcome;
}

// All window fields are stored at once, each with its own fallback.
export function windowRulesFromFields(fields) {
  return {
    title_match: String(fields.title ?? ''),
    monitor: readIntegerOr(fields.monitor, 1, { nonZero: true }),
    x: readIntegerOr(fields.x, 0),
    y: readIntegerOr(fields.y, 0),
    width: readIntegerOr(fields.width, DEFAULT_FIELD_WIDTH, { nonZero: true }),
    height: readIntegerOr(fields.height, DEFAULT_FIELD_HEIGHT, { nonZero: true }),
    ...windowOutcomeFromFields(fields),
  };
}

// What the window fields show for a step's rules: missing or zero values get the field defaults;
// an empty desktop field means the window stays where it opens.
export function windowFieldValues(rules) {
  return {
    title: rules?.title_match ?? '',
    monitor: rules?.monitor || 1,
    x: rules?.x ?? 0,
    y: rules?.y ?? 0,
    width: rules?.width || DEFAULT_FIELD_WIDTH,
    height: rules?.height || DEFAULT_FIELD_HEIGHT,
    virtualDesktop: rules?.virtual_desktop > 0 ? rules.virtual_desktop : '',
    state: WINDOW_STATES.includes(rules?.state) ? rules.state : NORMAL_STATE,
    allDesktops: rules?.all_desktops === true,
    alwaysOnTop: rules?.always_on_top === true,
  };
}

export function lastPathPart(path) {
  return String(path ?? '')
    .split(/[\\/]/)
    .pop();
}

const stepNumber = (step) => Number(step?.step) || 0;

// Array sort is stable, so steps with equal numbers keep their order.
export function sortSteps(steps) {
  return steps.sort((a, b) => stepNumber(a) - stepNumber(b));
}

export function renumberSteps(steps) {
  steps.forEach((step, index) => {
    step.step = index + 1;
  });
  return steps;
}

// Moves one item inside the list; false (and no change) when an index is outside or both are equal.
export function moveItem(list, from, to) {
  const inside = (index) => Number.isInteger(index) && index >= 0 && index < list.length;
  if (!inside(from) || !inside(to) || from === to) return false;
  const [item] = list.splice(from, 1);
  list.splice(to, 0, item);
  return true;
}

// Inserts a default step just after the open one (or at the end) and renumbers; gives its index.
export function insertNewStep(steps, openIndex) {
  const at = openIndex >= 0 && openIndex < steps.length ? openIndex + 1 : steps.length;
  steps.splice(at, 0, newLaunchStep(at + 1));
  renumberSteps(steps);
  return at;
}

export function nextStepNumber(steps) {
  if (steps.length === 0) return 1;
  return Math.max(...steps.map(stepNumber)) + 1;
}

// What a captured window's rules keep beyond its rectangle: only what differs from a plain
// window, as the stored document leaves defaults out. A window on every desktop names none.
function capturedWindowRules(window) {
  const rules = {
    title_match: [...String(window.title ?? '')].slice(0, CAPTURED_TITLE_LENGTH).join(''),
    monitor: window.monitor,
    x: window.x,
    y: window.y,
    width: window.width,
    height: window.height,
  };
  if (window.all_desktops) rules.all_desktops = true;
  else if (window.virtual_desktop > 0) rules.virtual_desktop = window.virtual_desktop;
  if (window.state === 'minimised' || window.state === 'maximised') rules.state = window.state;
  if (window.always_on_top) rules.always_on_top = true;
  return rules;
}

// One application step per captured program, numbered on from the highest number present, with
// the arguments and folder it was started with; the existing steps keep their numbers.
export function stepsFromCapture(steps, windows) {
  let number = nextStepNumber(steps);
  return windows.map((window) => {
    const step = {
      step: number++,
      type: 'application',
      executable: window.executable ?? '',
      arguments: Array.isArray(window.arguments) ? [...window.arguments] : [],
      window_rules: capturedWindowRules(window),
    };
    if (window.working_directory) step.working_directory = window.working_directory;
    return step;
  });
}

export const PRESETS = ['left-half', 'right-half', 'top-half', 'bottom-half'];

export function monitorSize(monitorList, number) {
  const monitor = (monitorList ?? []).find((candidate) => candidate.index === number);
  return monitor ? { width: monitor.width, height: monitor.height } : { width: 1920, height: 1080 };
}

// Coordinates relative to the monitor's top-left corner; halves are rounded down, so an odd
// width leaves the last pixel column uncovered rather than overlapping the two halves.
export function presetGeometry(preset, { width, height }) {
  const halfWidth = Math.floor(width / 2);
  const halfHeight = Math.floor(height / 2);
  switch (preset) {
    case 'left-half':
      return { x: 0, y: 0, width: halfWidth, height };
    case 'right-half':
      return { x: halfWidth, y: 0, width: halfWidth, height };
    case 'top-half':
      return { x: 0, y: 0, width, height: halfHeight };
    case 'bottom-half':
      return { x: 0, y: halfHeight, width, height: halfHeight };
    default:
      return null;
  }
}
