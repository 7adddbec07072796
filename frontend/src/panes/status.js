// The sidebar monitors: live figures, the engine, active-context and Docker indicators, and the
// notice to the views that show either when the active context or Docker's state changed.
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { state } from '../page/state.js';
import {
  barWidth,
  DOWNLOAD_FULL_SCALE,
  memoryDetail,
  percent,
  speedText,
  UPLOAD_FULL_SCALE,
} from './status-format.js';

export const STATUS_INTERVAL_MS = 2000;

const changeListeners = [];

// `listener` runs after a refresh that found another active context or another Docker word.
export function onStatusChange(listener) {
  changeListeners.push(listener);
}

function setText(id, text) {
  const element = byId(id);
  if (element) element.textContent = text;
}

function setBar(id, width) {
  const element = byId(id);
  if (element) element.style.width = `${width}%`;
}

export function setEngineIndicator(dotClass, text) {
  const dot = byId('indicator-dot');
  if (dot) dot.className = dotClass;
  setText('indicator-text', text);
}

async function refreshFigures() {
  try {
    const stats = await backend.getSystemStats();
    const cpu = percent(stats.cpu_load);
    setText('cpu-percent-text', `${cpu}%`);
    setBar('cpu-progress-bar', cpu);
    const memory = percent(stats.memory_load);
    setText('mem-percent-text', `${memory}%`);
    setBar('mem-progress-bar', memory);
    setText('mem-details-text', memoryDetail(stats.used_memory, stats.total_memory));
    setText('net-down-text', speedText(stats.download_speed ?? 0));
    setBar('net-down-bar', barWidth(stats.download_speed ?? 0, DOWNLOAD_FULL_SCALE));
    setText('net-up-text', speedText(stats.upload_speed ?? 0));
    setBar('net-up-bar', barWidth(stats.upload_speed ?? 0, UPLOAD_FULL_SCALE));
  } catch {
    // The figures keep their last values; the next tick tries again.
  }
}

function showDockerWord(word) {
  setText('docker-indicator-text', `Docker: ${word}`);
  const dot = byId('docker-indicator-dot');
  if (!dot) return;
  dot.className = 'status-dot active';
  dot.style.backgroundColor = word === 'Running' ? 'var(--color-emerald)' : 'var(--color-rose)';
}

function showTeardownButton(visible) {
  const button = byId('btn-teardown-all');
  if (button) button.style.display = visible ? 'inline-flex' : 'none';
}

// Never rejects: a failure leaves everything not yet written in its last state.
export async function refreshStatus() {
  try {
    const previousId = state.activeContext?.workspace_id ?? null;
    state.activeContext = (await backend.getActiveWorkspace()) ?? null;
    await refreshFigures();
    const word = await backend.checkDockerStatus();
    showDockerWord(word);
    const previousWord = state.dockerStatus;
    state.dockerStatus = word;
    const active = state.activeContext;
    const dockerChanged = word !== previousWord;
    setEngineIndicator('status-dot active', active ? 'Engine: Running' : 'Engine: Ready');
    setText('sidebar-active-ws', active ? `Active: ${active.name}` : 'Active: None');
    showTeardownButton(Boolean(active));
    const activeChanged = active ? active.workspace_id !== previousId : previousId !== null;
    if (activeChanged || dockerChanged) for (const listener of changeListeners) listener();
  } catch {
    // Ignored silently; the next tick tries again.
  }
}

export function startStatusTimer() {
  return setInterval(refreshStatus, STATUS_INTERVAL_MS);
}
