// The launch step panel: one step of the edited document, with the fields its type uses.
// Fields flow into the step on every edit; the panel is refilled from the step only when a step
// is opened, its type changes or a preset is applied.
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { WINDOW_FIELD_IDS, editEvent, fieldValue, isShown, on, setFieldValue, setShown } from './fields.js';
import {
  DEFAULT_TIMEOUT_SECONDS,
  defaultWindowRules,
  joinArguments,
  readInteger,
  readTimeout,
  splitArguments,
  windowFieldValues,
  windowRulesFromFields,
} from './rules.js';
import { placesWindow } from '../lib/step-types.js';
import { stepLayout } from './step-types.js';
import { clearPresetHighlight } from './presets.js';
import { editing, openedStep, render } from './selection.js';
import { moveStep, removeOpenStep } from './sequence.js';

const PANEL_ID = 'editor-step-fields-container';

// A catalogue text is marked on the element, so a language switch keeps the type's wording;
// a fixed text carries no mark.
function setTranslatable(element, attribute, source) {
  if (!element) return;
  const text = source.key ? translate(source.key) : source.text;
  if (attribute) element.setAttribute(attribute, text);
  else element.textContent = text;
  if (source.key) element.setAttribute('data-i18n', attribute ? `[${attribute}]${source.key}` : source.key);
  else element.removeAttribute('data-i18n');
}

export function applyStepLayout(type) {
  const layout = stepLayout(type);
  setTranslatable(byId('step-exec-label'), null, layout.exec.label);
  setTranslatable(byId('step-input-exec'), 'placeholder', layout.exec.placeholder);
  setShown('step-window-rules-container', layout.windowRules);
  setShown('step-wait-container', layout.wait);
  setShown('step-args-container', layout.args);
  setShown('step-timeout-container', layout.timeout);
  setShown('step-folder-container', layout.folder);
}

export function fillWindowFields(rules) {
  const values = windowFieldValues(rules);
  for (const [name, id] of Object.entries(WINDOW_FIELD_IDS)) setFieldValue(id, values[name]);
}

function fillPosition(index, total) {
  const position = byId('step-input-position');
  position.max = String(total);
  position.value = String(index + 1);
  byId('step-position-total').textContent = translate('editor.step.position.of', { total });
  byId('btn-step-move-up').disabled = index === 0;
  byId('btn-step-move-down').disabled = index === total - 1;
}

function fillStepPanel(step, index, total) {
  setShown(PANEL_ID, true);
  byId('step-fields-header').textContent = translate('editor.step.header.numbered', { step: step.step });
  fillPosition(index, total);
  const type = step.type || 'background_process';
  byId('step-input-type').value = type;
  setFieldValue('step-input-exec', step.executable ?? '');
  setFieldValue('step-input-args', joinArguments(step.arguments));
  setFieldValue('step-input-folder', step.working_directory ?? '');
  byId('step-input-wait').checked = Boolean(step.wait_for_completion);
  setFieldValue('step-input-timeout', step.timeout_seconds || DEFAULT_TIMEOUT_SECONDS);
  applyStepLayout(type);
  if (placesWindow(type)) {
    step.window_rules ??= defaultWindowRules();
    fillWindowFields(step.window_rules);
    clearPresetHighlight();
  }
}

// Shown while a step is open; its fields are written only when asked to refill (or when the
// panel was hidden), never under the user's typing.
export function drawStepPanel({ refill = false } = {}) {
  const step = openedStep();
  if (!step) {
    setShown(PANEL_ID, false);
    return;
  }
  if (refill || !isShown(PANEL_ID)) fillStepPanel(step, editing.step, editing.document.launch_sequence.length);
}

// Hidden groups keep their values: a step that had arguments keeps them as a Steam step.
function changeType(step) {
  const type = fieldValue('step-input-type');
  step.type = type;
  applyStepLayout(type);
  if (placesWindow(type)) {
    step.window_rules ??= defaultWindowRules();
    fillWindowFields(step.window_rules);
  } else if (type === 'health_check') {
    step.timeout_seconds = DEFAULT_TIMEOUT_SECONDS;
    setFieldValue('step-input-timeout', DEFAULT_TIMEOUT_SECONDS);
  } else if (type === 'system_theme' && !step.executable) {
    step.executable = 'dark';
    setFieldValue('step-input-exec', 'dark');
  }
  render();
}

function storeWindowFields(step) {
  if (!step.window_rules) return;
  const fields = {};
  for (const [name, id] of Object.entries(WINDOW_FIELD_IDS)) fields[name] = fieldValue(id);
  // The panel shows every member of the rules, so the fields are the whole of them: a member set
  // back to its default is left out.
  step.window_rules = windowRulesFromFields(fields);
}

function changePosition() {
  const steps = editing.document?.launch_sequence ?? [];
  if (!openedStep()) return;
  const wanted = readInteger(fieldValue('step-input-position'));
  if (wanted === null) return;
  const target = Math.min(Math.max(wanted, 1), steps.length) - 1;
  if (target !== editing.step) moveStep(editing.step, target);
  else setFieldValue('step-input-position', target + 1);
}

// Every edit handler works on the open step and does nothing when none is open.
function onStep(id, event, handler) {
  on(id, event, () => {
    const step = openedStep();
    if (step) handler(step);
  });
}

export function wireStepPanel() {
  on('btn-step-move-up', 'click', () => {
    if (openedStep() && editing.step > 0) moveStep(editing.step, editing.step - 1);
  });
  on('btn-step-move-down', 'click', () => {
    const count = editing.document?.launch_sequence?.length ?? 0;
    if (openedStep() && editing.step < count - 1) moveStep(editing.step, editing.step + 1);
  });
  on('step-input-position', 'change', changePosition);
  onStep('step-input-type', 'change', changeType);
  onStep('step-input-exec', 'input', (step) => {
    step.executable = fieldValue('step-input-exec');
    render();
  });
  onStep('step-input-args', 'input', (step) => {
    step.arguments = splitArguments(fieldValue('step-input-args'));
  });
  onStep('step-input-folder', 'input', (step) => {
    // The stored document leaves an empty folder out.
    const folder = fieldValue('step-input-folder').trim();
    if (folder) step.working_directory = folder;
    else delete step.working_directory;
  });
  onStep('step-input-wait', 'change', (step) => {
    step.wait_for_completion = byId('step-input-wait').checked;
  });
  onStep('step-input-timeout', 'input', (step) => {
    step.timeout_seconds = readTimeout(fieldValue('step-input-timeout'));
  });
  for (const id of Object.values(WINDOW_FIELD_IDS)) onStep(id, editEvent(id), storeWindowFields);
  on('btn-editor-delete-step', 'click', removeOpenStep);
}
