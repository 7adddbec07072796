import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import { onStatusChange, refreshStatus } from '../../../src/panes/status.js';
import { loadPage } from '../page-fixture.js';

const context = { workspace_id: 'a', name: 'A' };
let answers;
let notices;
beforeEach(() => {
  loadPage();
  answers = { active: null, docker: 'Running' };
  Object.assign(backend, {
    getActiveWorkspace: async () => answers.active,
    getSystemStats: async () => ({}),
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
      answers = { active, docker };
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
