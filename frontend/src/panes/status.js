// The sidebar monitors: live figures, the engine, active-context and Docker indicators, and the
// notice to the views that show either when the active context or Docker's state changed.
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { state } from '../page/state.js';
import { isWindowShown, onWindowActivity } from '../page/window-activity.js';
import {
  barWidth,
  DOWNLOAD_FULL_SCALE,
  memoryDetail,
  percent,
  speedText,
  UPLOAD_FULL_SCALE,
} from './status-format.js';

export const STATUS_INTERVAL_MS = 2000;
// Docker's state changes seldom and slowly, and asking may cost a `docker info` run (where the
// engine cannot be asked directly): the timer asks on every 15th tick (30 s); every other refresh
// (start, activation, window shown again) asks.
export const DOCKER_EVERY_TICKS = 15;

const changeListeners = [];

// `listener` runs after a refresh that found another active context or another Docker word.
export function onStatusChange(listener) {
  changeListeners.push(listener);
}

// Writes only a value that differs: the same text or style written again still costs the view a
// layout and a repaint, and an idle dashboard rewrites the same words every tick.
function assign(target, key, value) {
  if (target && target[key] !== value) target[key] = value;
}

function setText(id, text) {
  assign(byId(id), 'textContent', text);
}

function setBar(id, width) {
  assign(byId(id)?.style, 'width', `${width}%`);
}

export function setEngineIndicator(dotClass, text) {
  assign(byId('indicator-dot'), 'className', dotClass);
  setText('indicator-text', text);
}

function showFigures(stats) {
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
}

function showDockerWord(word) {
  setText('docker-indicator-text', `Docker: ${word}`);
  const dot = byId('docker-indicator-dot');
  assign(dot, 'className', 'status-dot active');
  assign(dot?.style, 'backgroundColor', word === 'Running' ? 'var(--color-emerald)' : 'var(--color-rose)');
}

function showTeardownButton(visible) {
  assign(byId('btn-teardown-all')?.style, 'display', visible ? 'inline-flex' : 'none');
}

// Never rejects. The three answers are gathered first and written together, so a refresh costs
// the view one rendering update. A failed figures call leaves the figures as they were; any other
// failure leaves everything as it was.
export async function refreshStatus({ docker = true } = {}) {
  try {
    const [active, stats, word] = await Promise.all([
      backend.getActiveWorkspace(),
      backend.getSystemStats().catch(() => null),
      docker ? backend.checkDockerStatus() : state.dockerStatus,
    ]);
    const previousId = state.activeContext?.workspace_id ?? null;
    const previousWord = state.dockerStatus;
    state.activeContext = active ?? null;
    state.dockerStatus = word;
    if (stats) showFigures(stats);
    showDockerWord(word);
    setEngineIndicator('status-dot active', active ? 'Engine: Running' : 'Engine: Ready');
    setText('sidebar-active-ws', active ? `Active: ${active.name}` : 'Active: None');
    showTeardownButton(Boolean(active));
    const activeChanged = active ? active.workspace_id !== previousId : previousId !== null;
    if (activeChanged || word !== previousWord) for (const listener of changeListeners) listener();
  } catch {
    // Ignored silently; the next tick tries again.
  }
}

let timer = null;
let ticks = 0;
let stopWatching = null;

function tick() {
  const docker = ticks % DOCKER_EVERY_TICKS === 0;
  ticks += 1;
  return refreshStatus({ docker });
}

function schedule() {
  ticks = 0;
  timer = setInterval(tick, STATUS_INTERVAL_MS);
}

function unschedule() {
  clearInterval(timer);
  timer = null;
}

// Nothing to show while the window is hidden: the timer stops, and showing the window again
// refreshes at once and starts it anew.
function followVisibility() {
  if (isWindowShown() && timer === null) {
    refreshStatus();
    schedule();
  } else if (!isWindowShown() && timer !== null) {
    unschedule();
  }
}

export function startStatusTimer() {
  if (stopWatching) return;
  if (isWindowShown()) schedule();
  stopWatching = onWindowActivity(followVisibility);
}

export function stopStatusTimer() {
  if (timer !== null) unschedule();
  stopWatching?.();
  stopWatching = null;
}
