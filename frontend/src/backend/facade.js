// The facade through which the page reaches the backend: the host's bound operations and events
// in bridge mode, the in-page simulator otherwise. The mode is decided once, by initBackend;
// the page calls the same methods and subscribes to the same events in both modes.
import { bridgeMethods } from './bridge.js';
import { createEventChannel } from './events.js';
import { createSimulator } from './simulator.js';

export const backend = {};
let host = null;
let simulatorEvents = null;

// Tests whether the host injected its binding; never repeated for the life of the page.
export function initBackend(scope = window) {
  const bridge = scope.vornhall;
  host = bridge?.App ? bridge : null;
  simulatorEvents = host ? null : createEventChannel();
  const methods = host ? bridgeMethods(host.App) : createSimulator(simulatorEvents.emit);
  for (const key of Object.keys(backend)) delete backend[key];
  Object.assign(backend, methods);
  return isBridgeMode();
}

export function isBridgeMode() {
  return host !== null;
}

// The host's events, or the simulator's copies of them.
export const events = {
  on(name, callback) {
    if (host) host.events?.on(name, callback);
    else simulatorEvents?.on(name, callback);
  },
};

export function minimiseWindow() {
  host?.minimise?.();
}

export function quitApplication() {
  host?.quit?.();
}

export function startWindowDrag() {
  host?.startDrag?.();
}
