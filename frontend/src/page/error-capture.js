// Global error capture: uncaught errors and unhandled rejections become red console entries.
// Neither is marked as handled, so the web view still reports them itself.
import { appendFatal } from '../panes/console.js';

export function fatalText(message, line) {
  return `[FATAL] ${message} at line ${line}`;
}

export function fatalPromiseText(reason) {
  return `[FATAL PROMISE] ${String(reason)}`;
}

export function installErrorCapture(target = window) {
  target.addEventListener('error', (event) => {
    const text = fatalText(event.message, event.lineno);
    console.error(text, event.error);
    appendFatal(text);
  });
  target.addEventListener('unhandledrejection', (event) => {
    const text = fatalPromiseText(event.reason);
    console.error(text);
    appendFatal(text);
  });
}
