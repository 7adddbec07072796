// The launch step panel: one step of the edited document, with the fields its type uses.
// Fields flow into the step on every edit; the panel is refilled from the step only when a step
// is opened, its type changes or a preset is applied.
import { state } from '../page/state.js';
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { fieldValue, on, setFieldValue, setShown } from './fields.js';
import {
  DEFAULT_TIMEOUT_SECONDS,
  defaultWindowRules,
  joinArguments,
  readInteger,
  readTimeout,
  renumberSteps,
  splitArguments,
  windowFieldValues,
  windowRulesFromFields,
} from './rules.js';
import { isWindowPlacing, stepLayout } from './step-types.js';
import { moveStep, renderNavigators } from './navigators.js';
import { hideTeardownPanel } from './teardown-panel.js';
import { clearPresetHighlight } from './presets.js';

const PANEL_ID = 'editor-step-fields-container';
export const WINDOW_FIELD_IDS = {
  title: 'win-input-title',
  monitor: 'win-input-monitor',
  x: 'win-input-x',
  y: 'win-input-y',
  width: 'win-input-w',
  height: 'win-input-h',
};

export function openedStep() {
  return state.editorDocument?.launch_sequence?.[state.selectedStep] ?? null;
}

export function hideStepPanel() {
  setShown(PANEL_ID, false);
}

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

export function openStep(index) {
  const steps = state.editorDocument?.launch_sequence ?? [];
  const step = steps[index];
  if (!step) return;
  state.selectedStep = index;
  state.selectedTeardown = -1;
  renderNavigators();
  hideTeardownPanel();
  setShown(PANEL_ID, true);
  byId('step-fields-header').textContent = translate('editor.step.header.numbered', { step: step.step });
  fillPosition(index, steps.length);
  const type = step.type || 'background_process';
  byId('step-input-type').value = type;
  setFieldValue('step-input-exec', step.executable ?? '');
  setFieldValue('step-input-args', joinArguments(step.arguments));
  byId('step-input-wait').checked = Boolean(step.wait_for_completion);
  setFieldValue('step-input-timeout', step.timeout_seconds || DEFAULT_TIMEOUT_SECONDS);
  applyStepLayout(type);
  if (isWindowPlacing(type)) {
    step.window_rules ??= defaultWindowRules();
    fillWindowFields(step.window_rules);
    clearPresetHighlight();
  }
}

// Hidden groups keep their values: a step that had arguments keeps them as a Steam step.
function changeType(step) {
  const type = fieldValue('step-input-type');
  step.type = type;
  applyStepLayout(type);
  if (isWindowPlacing(type)) {
    step.window_rules ??= defaultWindowRules();
    fillWindowFields(step.window_rules);
  } else if (type === 'health_check') {
    step.timeout_seconds = DEFAULT_TIMEOUT_SECONDS;
    setFieldValue('step-input-timeout', DEFAULT_TIMEOUT_SECONDS);
  } else if (type === 'system_theme' && !step.executable) {
    step.executable = 'dark';
    setFieldValue('step-input-exec', 'dark');
  }
  renderNavigators();
}

function storeWindowFields(step) {
  if (!step.window_rules) return;
  const fields = {};
  for (const [name, id] of Object.entries(WINDOW_FIELD_IDS)) fields[name] = fieldValue(id);
  step.window_rules = windowRulesFromFields(fields);
}

function changePosition() {
  const steps = state.editorDocument?.launch_sequence ?? [];
  if (!openedStep()) return;
  const wanted = readInteger(fieldValue('step-input-position'));
  if (wanted === null) return;
  const target = Math.min(Math.max(wanted, 1), steps.length) - 1;
  if (target !== state.selectedStep) moveStep(state.selectedStep, target);
  else setFieldValue('step-input-position', target + 1);
}

export function removeOpenStep() {
  const steps = state.editorDocument?.launch_sequence;
  if (!openedStep()) return;
  steps.splice(state.selectedStep, 1);
  renumberSteps(steps);
  state.selectedStep = -1;
  hideStepPanel();
  renderNavigators();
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
    if (openedStep() && state.selectedStep > 0) moveStep(state.selectedStep, state.selectedStep - 1);
  });
  on('btn-step-move-down', 'click', () => {
    const count = state.editorDocument?.launch_sequence?.length ?? 0;
    if (openedStep() && state.selectedStep < count - 1) moveStep(state.selectedStep, state.selectedStep + 1);
  });
  on('step-input-position', 'change', changePosition);
  onStep('step-input-type', 'change', changeType);
  onStep('step-input-exec', 'input', (step) => {
    step.executable = fieldValue('step-input-exec');
    renderNavigators();
  });
  onStep('step-input-args', 'input', (step) => {
    step.arguments = splitArguments(fieldValue('step-input-args'));
  });
  onStep('step-input-wait', 'change', (step) => {
    step.wait_for_completion = byId('step-input-wait').checked;
  });
  onStep('step-input-timeout', 'input', (step) => {
    step.timeout_seconds = readTimeout(fieldValue('step-input-timeout'));
  });
  for (const id of Object.values(WINDOW_FIELD_IDS)) onStep(id, 'input', storeWindowFields);
  on('btn-editor-delete-step', 'click', removeOpenStep);
}
