import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import { renderContexts } from '../../../src/panes/contexts.js';
import { renderRules, wireAutomation } from '../../../src/panes/automation.js';
import { templatesForMode } from '../../../src/panes/templates.js';
import { loadPage, textsOf } from '../page-fixture.js';

const docker = (id, name = id) => ({
  workspace_id: id,
  name,
  hotkey: '',
  launch_sequence: [{ step: 1, type: 'background_process', executable: 'C:\\Docker\\docker.exe' }],
});
const game = (id) => ({ workspace_id: id, name: id, launch_sequence: [{ step: 1, type: 'steam_game', executable: '1' }] });

let state;
beforeEach(() => {
  state = loadPage();
});

describe('context cards', () => {
  it('shows names as text, "No Hotkey" and a blocked Docker button with its tooltip', () => {
    state.contextList = [docker('d1', '<img src=x onerror=alert(1)>')];
    state.dockerStatus = 'Not Running';
    renderContexts();
    expect(document.querySelector('.ws-card-title').textContent).toBe('<img src=x onerror=alert(1)>');
    expect(document.querySelector('.ws-card-title img')).toBeNull();
    expect(document.querySelector('.ws-badge').textContent).toBe('No Hotkey');
    const button = document.querySelector('.ws-btn-activate');
    expect([button.disabled, button.title, button.textContent]).toEqual([
      true,
      'Docker is required but not running',
      'Activate',
    ]);
  });

  it('shows the active context as a disabled Active button even when Docker is down', () => {
    state.contextList = [docker('d1')];
    state.activeContext = docker('d1');
    state.dockerStatus = 'Not Running';
    renderContexts();
    const button = document.querySelector('.ws-btn-activate');
    expect([button.disabled, button.className, button.textContent]).toEqual([
      true,
      'btn btn-success ws-btn-activate',
      'Active',
    ]);
    expect(document.querySelector('.ws-card').classList.contains('active')).toBe(true);
  });

  it('offers to create the first context only in work mode', () => {
    state.contextList = [docker('d1')];
    state.pageSettings.context_view_mode = 'game';
    renderContexts();
    expect(textsOf('.ws-empty p')).toEqual([
      'No game contexts found. Install a game template or create one with a game launch step.',
    ]);
    expect(document.querySelector('.ws-empty-create')).toBeNull();

    state.contextList = [game('g1')];
    state.pageSettings.context_view_mode = 'work';
    renderContexts();
    const create = document.querySelector('.ws-empty-create');
    expect(create.textContent).toBe('+ Create First Context');
    const navigate = vi.fn();
    document.getElementById('nav-btn-create').addEventListener('click', navigate);
    create.click();
    expect(navigate).toHaveBeenCalledOnce();
  });

  it('draws the default badge only for contexts without a launcher, and only with an icon', () => {
    state.contextList = [docker('d1'), { ...game('g1'), launch_sequence: [...game('g1').launch_sequence, { type: 'ea_game' }] }];
    renderContexts();
    expect(document.querySelectorAll('.ws-logo-badge')).toHaveLength(0);
    state.defaultIcon = 'data:image/svg+xml,default';
    renderContexts();
    expect(document.querySelectorAll('.badge-default')).toHaveLength(1);
    state.pageSettings.context_view_mode = 'game';
    renderContexts();
    expect([...document.querySelectorAll('.ws-logo-badge')].map((badge) => badge.className)).toEqual([
      'ws-logo-badge badge-steam',
      'ws-logo-badge badge-ea',
    ]);
  });
});

describe('trigger rule rows', () => {
  beforeEach(() => {
    backend.saveSettings = vi.fn(async () => null);
  });

  it('selects the first option for a rule whose context is gone, keeping the old id', () => {
    state.contextList = [docker('a', 'A'), docker('b', 'B')];
    state.pageSettings.trigger_rules = [{ process_name: 'code.exe', workspace_id: 'deleted' }];
    renderRules();
    expect(document.querySelector('.automation-select').value).toBe('a');
    expect(state.pageSettings.trigger_rules[0].workspace_id).toBe('deleted');
  });

  it('adds a rule with an empty context id when there are no contexts', () => {
    wireAutomation();
    document.getElementById('btn-add-automation-rule').click();
    expect(state.pageSettings.trigger_rules).toEqual([{ process_name: '', workspace_id: '' }]);
    expect(document.querySelectorAll('.automation-select option')).toHaveLength(0);
    expect(backend.saveSettings).toHaveBeenCalledOnce();
  });

  it('saves an empty list after deleting the only rule and shows the empty text', async () => {
    state.pageSettings.trigger_rules = [{ process_name: 'x.exe', workspace_id: '' }];
    renderRules();
    document.querySelector('.btn-trash').click();
    expect(state.pageSettings.trigger_rules).toEqual([]);
    expect(backend.saveSettings).toHaveBeenCalledWith(expect.objectContaining({ trigger_rules: [] }));
    expect(textsOf('.automation-empty')).toEqual([
      'No trigger rules defined yet. Add one below to enable auto-switching.',
    ]);
  });

  it('logs a failed save and keeps the changed copy', async () => {
    backend.saveSettings = vi.fn(async () => {
      throw new Error('disk full');
    });
    state.pageSettings.trigger_rules = [{ process_name: '', workspace_id: '' }];
    renderRules();
    const input = document.querySelector('.automation-input');
    input.value = ' Code.EXE';
    input.dispatchEvent(new Event('input'));
    await vi.waitFor(() => expect(textsOf('.log-msg').at(-1)).toBe('[ERROR] Failed to save trigger rules: disk full'));
    expect(state.pageSettings.trigger_rules[0].process_name).toBe('code.exe');
  });
});

describe('template filter', () => {
  const templates = [
    { id: 'broken', content: '{not json' },
    { id: 'work', content: JSON.stringify(docker('w')) },
    { id: 'steam', content: JSON.stringify(game('s')) },
  ];

  it('lists a template whose content does not parse in work mode only', () => {
    expect(templatesForMode(templates, 'work').map(({ template }) => template.id)).toEqual(['broken', 'work']);
    expect(templatesForMode(templates, 'game').map(({ template }) => template.id)).toEqual(['steam']);
    expect(templatesForMode(null, 'work')).toEqual([]);
  });
});
