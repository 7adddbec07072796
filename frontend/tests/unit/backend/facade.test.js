import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { backend, events, initBackend, isBridgeMode } from '../../../src/backend/facade.js';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// A host binding whose events.on keeps its handlers, so a test can send host events.
function fakeHost() {
  const handlers = {};
  return {
    emit: (name, payload) => (handlers[name] ?? []).forEach((callback) => callback(payload)),
    scope: {
      vornhall: {
        App: { GetTemplates: async () => [] },
        events: { on: (name, callback) => (handlers[name] ??= []).push(callback) },
      },
    },
  };
}

describe('backend events', () => {
  it('delivers the host events in bridge mode', () => {
    const host = fakeHost();
    expect(initBackend(host.scope)).toBe(true);
    const lines = [];
    const settings = vi.fn();
    events.on('backend_log', (line) => lines.push(line));
    events.on('open_settings', settings);
    host.emit('backend_log', 'engine line');
    host.emit('open_settings', null);
    expect(lines).toEqual(['engine line']);
    expect(settings).toHaveBeenCalledOnce();
  });

  it("delivers the simulator's log lines through the same subscription in simulator mode", async () => {
    expect(initBackend({})).toBe(false);
    expect(isBridgeMode()).toBe(false);
    const lines = [];
    events.on('backend_log', (line) => lines.push(line));
    await backend.exportWorkspaces();
    await backend.activateWorkspace('notepad_dev_flow');
    vi.runAllTimers();
    expect(lines[0]).toBe('[SYSTEM] Mock Export Contexts Triggered');
    expect(lines.at(-1)).toBe('[SUCCESS] Workspace is fully active and aligned!');
  });

});
