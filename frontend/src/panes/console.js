// The log console: appending coloured entries, clearing and downloading them.
import { byId } from '../lib/dom.js';
import { escapeHtml } from '../lib/escape.js';
import { offerDownload } from '../lib/download.js';

const KINDS = [
  ['error', '[ERROR]'],
  ['success', '[SUCCESS]'],
  ['system', '[SYSTEM]'],
];

// The colour class of a line: markers are found anywhere in the text, so an engine line that
// carries "[ERROR]" further on is still shown as an error. The explicit kind counts the same.
export function logClass(text, kind = '') {
  for (const [name, marker] of KINDS) {
    if (kind === name || String(text).includes(marker)) return name;
  }
  return '';
}

function consoleBody() {
  return byId('terminal-body');
}

function scrollToEnd(body) {
  body.scrollTop = body.scrollHeight;
}

export function appendLog(text, kind = '') {
  const body = consoleBody();
  if (!body) return;
  const cls = logClass(text, kind);
  const entry = document.createElement('div');
  entry.className = 'log-entry';
  entry.innerHTML =
    `<span class="log-timestamp">[${escapeHtml(new Date().toLocaleTimeString())}]</span>` +
    `<span class="log-msg${cls ? ' ' + cls : ''}">${escapeHtml(text)}</span>`;
  body.appendChild(entry);
  scrollToEnd(body);
}

// Entries of the global error capture carry no time stamp.
export function appendFatal(text) {
  const body = consoleBody();
  if (!body) return;
  const entry = document.createElement('div');
  entry.className = 'log-entry';
  entry.innerHTML = `<span class="log-msg error">${escapeHtml(text)}</span>`;
  body.appendChild(entry);
  scrollToEnd(body);
}

export function clearConsole() {
  const body = consoleBody();
  if (!body) return;
  body.replaceChildren();
  appendLog('Console stream cleared.');
}

// One line per entry: the time-stamp text, a blank and the message (a leading blank when the
// entry has no time stamp).
export function consoleText() {
  const body = consoleBody();
  if (!body) return '';
  return [...body.querySelectorAll('.log-entry')]
    .map((entry) => {
      const stamp = entry.querySelector('.log-timestamp')?.textContent ?? '';
      const message = entry.querySelector('.log-msg')?.textContent ?? '';
      return `${stamp} ${message}`;
    })
    .join('\n');
}

export function logFileName(now = new Date()) {
  return `vornhall_logs_${now.toISOString().replace(/[:.]/g, '-')}.txt`;
}

export function downloadConsole() {
  offerDownload(consoleText(), 'text/plain', logFileName());
}

export function wireConsole() {
  byId('btn-clear-terminal')?.addEventListener('click', clearConsole);
  byId('btn-download-logs')?.addEventListener('click', downloadConsole);
}
