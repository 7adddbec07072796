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

export function fieldValue(id) {
  return byId(id)?.value ?? '';
}

export function setFieldValue(id, value) {
  const element = byId(id);
  if (element) element.value = String(value ?? '');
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
};
