// The header's window buttons and drag region.
import { byId } from '../lib/dom.js';
import { appendLog } from '../panes/console.js';
import { isBridgeMode, minimiseWindow, quitApplication, startWindowDrag } from '../backend/facade.js';
import { state } from './state.js';

function onMinimise() {
  if (isBridgeMode()) minimiseWindow();
  else appendLog('[SYSTEM] Minimize button clicked (Mock).');
}

function onClose() {
  if (isBridgeMode()) quitApplication();
  else appendLog('[SYSTEM] Close button clicked. Exiting (Mock).');
}

// The header moves the window; the control group is excluded from the drag region.
function onHeaderPointerDown(event) {
  if (event.button !== 0 || state.windowTitleBar || event.target.closest('.window-controls')) return;
  if (isBridgeMode()) startWindowDrag();
}

export function wireWindowControls() {
  byId('btn-minimize')?.addEventListener('click', onMinimise);
  byId('btn-close')?.addEventListener('click', onClose);
  byId('app-header')?.addEventListener('mousedown', onHeaderPointerDown);
}
