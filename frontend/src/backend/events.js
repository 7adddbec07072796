// The events the host sends to the page, and the in-page channel through which the simulator
// sends the same events with the same payloads.

// A line of the engine's log (a string).
export const LOG_EVENT = 'backend_log';
// The tray asks for the Settings pane (no payload).
export const OPEN_SETTINGS_EVENT = 'open_settings';

// The line the engine logs once an activation has finished all its steps.
export const ACTIVATION_DONE_LINE = '[SUCCESS] Workspace is fully active and aligned!';

export function createEventChannel() {
  const handlers = new Map();
  return {
    on(name, callback) {
      if (!handlers.has(name)) handlers.set(name, []);
      handlers.get(name).push(callback);
    },
    emit(name, payload) {
      for (const callback of handlers.get(name) ?? []) callback(payload);
    },
  };
}
