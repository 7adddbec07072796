// The work/game filter label shared by the Contexts and Templates panes.
import { translate } from '../lib/i18n.js';
import { VIEW_MODE_GAME, VIEW_MODE_WORK } from '../page/state.js';

export function viewMode(value) {
  return value === VIEW_MODE_GAME ? VIEW_MODE_GAME : VIEW_MODE_WORK;
}

// The label keeps its key in data-i18n, so a later language switch shows the right word.
export function setModeLabel(label, mode, prefix) {
  if (!label) return;
  const key = `${prefix}.filter.mode.${viewMode(mode) === VIEW_MODE_GAME ? 'game' : 'work'}`;
  label.setAttribute('data-i18n', key);
  label.textContent = translate(key);
}
