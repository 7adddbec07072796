// Capture of the currently open windows as new application steps of the edited context.
import { backend } from '../backend/facade.js';
import { appendLog } from '../panes/console.js';
import { on } from './fields.js';
import { stepsFromCapture } from './rules.js';
import { editing, openStep } from './selection.js';

export async function captureOpenWindows() {
  const document = editing.document;
  if (!document) return;
  appendLog('[SYSTEM] Capturing active desktop application windows...');
  let windows;
  try {
    windows = await backend.captureCurrentLayout();
  } catch (error) {
    appendLog(`[ERROR] Layout capture failed: ${error.message}`, 'error');
    return;
  }
  if (!Array.isArray(windows) || windows.length === 0) {
    appendLog('[WARNING] No active user windows detected (system apps are filtered).', 'error');
    window.alert('No captureable user windows found. Open some apps first!');
    return;
  }
  document.launch_sequence ??= [];
  const firstNew = document.launch_sequence.length;
  document.launch_sequence.push(...stepsFromCapture(document.launch_sequence, windows));
  appendLog(`[SUCCESS] Captured ${windows.length} active window layouts successfully into steps!`, 'success');
  openStep(firstNew);
}

export function wireCapture() {
  on('btn-editor-capture-layout', 'click', captureOpenWindows);
}
