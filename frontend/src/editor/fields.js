// Small DOM helpers shared by the editor modules, and the ids of the window rule fields.
import { byId } from '../lib/dom.js';

export function setShown(id, shown) {
  const element = byId(id);
  if (element) element.style.display = shown ? '' : 'none';
}

export function isShown(id) {
  const element = byId(id);
  return Boolean(element) && element.style.display !== 'none';
}

const isCheckbox = (element) => element?.type === 'checkbox';

// A checkbox's value is whether it is ticked; every other field's is its text.
export function fieldValue(id) {
  const element = byId(id);
  if (isCheckbox(element)) return element.checked;
  return element?.value ?? '';
}

export function setFieldValue(id, value) {
  const element = byId(id);
  if (isCheckbox(element)) element.checked = Boolean(value);
  else if (element) element.value = String(value ?? '');
}

// Typed fields report each key as "input"; a select or a checkbox reports its choice as "change".
export function editEvent(id) {
  return byId(id)?.matches('select, input[type="checkbox"]') ? 'change' : 'input';
}

export function on(id, event, handler) {
  byId(id)?.addEventListener(event, handler);
}

// Window rule -> its field in the step panel.
export const WINDOW_FIELD_IDS = {
  title: 'win-input-title',
  monitor: 'win-input-monitor',
  x: 'win-input-x',
  y: 'win-input-y',
  width: 'win-input-w',
  height: 'win-input-h',
  virtualDesktop: 'win-input-vdesktop',
  state: 'win-input-state',
  allDesktops: 'win-input-all-desktops',
  alwaysOnTop: 'win-input-on-top',
};
