// Small DOM helpers shared by the editor modules.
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
