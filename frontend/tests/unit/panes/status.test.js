import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import {
  DOCKER_EVERY_TICKS,
  onStatusChange,
  refreshStatus,
  startStatusTimer,
  STATUS_INTERVAL_MS,
  stopStatusTimer,
} from '../../../src/panes/status.js';
import { loadPage } from '../page-fixture.js';

const context = { workspace_id: 'a', name: 'A' };
let answers;
let notices;
beforeEach(() => {
  loadPage();
  answers = { active: null, docker: 'Running', stats: {} };
  Object.assign(backend, {
    getActiveWorkspace: async () => answers.active,
    getSystemStats: async () => answers.stats,
    checkDockerStatus: async () => answers.docker,
  });
  notices = 0;
  onStatusChange(() => (notices += 1));
});

describe('status refresh', () => {
  it('tells the views only when the active context or the Docker word changed', async () => {
    const steps = [
      [null, 'Running', 1],
      [null, 'Running', 0],
      [context, 'Running', 1],
      [context, 'Running', 0],
      [context, 'Stopped', 1],
      [null, 'Stopped', 1],
    ];
    for (const [active, docker, expected] of steps) {
      answers = { ...answers, active, docker };
      const before = notices;
      await refreshStatus();
      expect(notices - before, `active ${active?.workspace_id ?? 'none'}, Docker ${docker}`).toBe(expected);
    }
    expect(document.getElementById('sidebar-active-ws').textContent).toBe('Active: None');
  });

  it('tells nobody when the backend fails', async () => {
    backend.checkDockerStatus = vi.fn(async () => {
      throw new Error('down');
    });
    answers.active = context;
    await refreshStatus();
    expect(notices).toBe(0);
  });
});

describe('status refresh writes', () => {
  const stats = { cpu_load: 12.3, memory_load: 40, used_memory: 4e9, total_memory: 8e9, download_speed: 1200 };

  async function mutationsOf(action) {
    const records = [];
    const observer = new MutationObserver((found) => records.push(...found));
    observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    await action();
    records.push(...observer.takeRecords());
    observer.disconnect();
    return records;
  }

  it.each([
    ['no active context', null],
    ['an active context', context],
  ])('nothing to the page when the answers are the same as last time (%s)', async (_, active) => {
    answers = { active, docker: 'Running', stats };
    await refreshStatus();
    expect(await mutationsOf(refreshStatus)).toEqual([]);
  });

  it('only what changed', async () => {
    answers = { active: null, docker: 'Running', stats };
    await refreshStatus();
    answers.stats = { ...stats, cpu_load: 55 };
    const targets = (await mutationsOf(refreshStatus)).map((record) =>
      (record.target.id ? record.target : record.target.parentElement).id);
    expect(new Set(targets)).toEqual(new Set(['cpu-percent-text', 'cpu-progress-bar']));
  });
});

describe('status timer', () => {
  let visibility;
  let calls;

  function setVisibility(value) {
    visibility = value;
    document.dispatchEvent(new Event('visibilitychange'));
  }

  beforeEach(() => {
    vi.useFakeTimers();
    visibility = 'visible';
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
    calls = { active: 0, docker: 0 };
    backend.getActiveWorkspace = async () => {
      calls.active += 1;
      return null;
    };
    backend.checkDockerStatus = async () => {
      calls.docker += 1;
      return 'Running';
    };
  });

  afterEach(() => {
    stopStatusTimer();
    delete document.visibilityState;
    vi.useRealTimers();
  });

  it('stops while the window is hidden and refreshes at once when it is shown again', async () => {
    startStatusTimer();
    await vi.advanceTimersByTimeAsync(2 * STATUS_INTERVAL_MS);
    expect(calls.active).toBe(2);
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(10 * STATUS_INTERVAL_MS);
    expect(calls.active).toBe(2);
    setVisibility('visible');
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.active).toBe(3);
    await vi.advanceTimersByTimeAsync(STATUS_INTERVAL_MS);
    expect(calls.active).toBe(4);
  });

  it('asks Docker on the first tick, then once every DOCKER_EVERY_TICKS ticks, and when shown again', async () => {
    startStatusTimer();
    await vi.advanceTimersByTimeAsync(STATUS_INTERVAL_MS);
    expect(calls.docker).toBe(1);
    await vi.advanceTimersByTimeAsync((DOCKER_EVERY_TICKS - 1) * STATUS_INTERVAL_MS);
    expect(calls.docker).toBe(1);
    await vi.advanceTimersByTimeAsync(STATUS_INTERVAL_MS);
    expect(calls.docker).toBe(2);
    setVisibility('hidden');
    setVisibility('visible');
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.docker).toBe(3);
  });
});
