// The half-screen presets of the step panel, sized from the real monitor layout.
import { state } from '../page/state.js';
import { byId } from '../lib/dom.js';
import { WINDOW_FIELD_IDS, fieldValue, setFieldValue } from './fields.js';
import { monitorSize, presetGeometry, readIntegerOr } from './rules.js';
import { openedStep } from './selection.js';

function presetBoxes() {
  return [...(byId('editor-quadrant-helper')?.querySelectorAll('[data-preset]') ?? [])];
}

export function clearPresetHighlight() {
  for (const box of presetBoxes()) box.classList.remove('selected');
}

// Title match and monitor stay; the four coordinates are replaced and shown.
export function applyPreset(preset) {
  const step = openedStep();
  if (!step?.window_rules) return false;
  const monitor = readIntegerOr(fieldValue(WINDOW_FIELD_IDS.monitor), 1);
  const geometry = presetGeometry(preset, monitorSize(state.monitorList, monitor));
  if (!geometry) return false;
  Object.assign(step.window_rules, geometry);
  for (const name of ['x', 'y', 'width', 'height']) setFieldValue(WINDOW_FIELD_IDS[name], geometry[name]);
  return true;
}

export function wirePresets() {
  for (const box of presetBoxes()) {
    box.addEventListener('click', () => {
      if (!applyPreset(box.dataset.preset)) return;
      for (const other of presetBoxes()) other.classList.toggle('selected', other === box);
    });
  }
}
