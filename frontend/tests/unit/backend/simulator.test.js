import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { commandName, createSimulator } from '../../../src/backend/simulator.js';

let simulator;
let events;
beforeEach(() => {
  vi.useFakeTimers();
  events = [];
  simulator = createSimulator((name, payload) => events.push([name, payload]));
});
afterEach(() => vi.useRealTimers());

const logLines = () => events.filter(([name]) => name === 'backend_log').map(([, line]) => line);

describe('simulated facade', () => {
  it('keeps saved, installed and deleted contexts for the life of the page', async () => {
    const ids = async () => (await simulator.getWorkspaces()).map((context) => context.workspace_id);
    expect(await ids()).toEqual([
      'notepad_dev_flow',
      'web_design_flow',
      'steam_descendant',
      'gears_of_war_xbox',
      'battlefield_ea',
      'cold_war_bnet',
    ]);
    await simulator.deleteWorkspace('web_design_flow');
    await simulator.saveWorkspace({ workspace_id: 'mine', name: 'Mine', launch_sequence: [] });
    await simulator.saveWorkspace({ workspace_id: 'notepad_dev_flow', name: 'Renamed', launch_sequence: [] });
    await simulator.installTemplate('vornhall_ide');
    await simulator.installTemplate('no_such_template');
    expect(await ids()).toEqual([
      'notepad_dev_flow',
      'steam_descendant',
      'gears_of_war_xbox',
      'battlefield_ea',
      'cold_war_bnet',
      'mine',
      'vornhall_ide',
    ]);
    expect((await simulator.getWorkspaces())[0].name).toBe('Renamed');
    expect(logLines()).toEqual(['[SUCCESS] Mock template Vornhall IDE successfully installed!']);
  });

  it('gives a launcher path for a stored context and refuses an unknown one', async () => {
    expect(await simulator.createLauncher('web_design_flow')).toBe(
      '~/.local/share/applications/vornhall-web_design_flow.desktop',
    );
    await expect(simulator.createLauncher('gone')).rejects.toThrow('failed to load target workspace');
  });

  it('offers eleven templates, the last four of them games with icons', async () => {
    const templates = await simulator.getTemplates();
    expect(templates).toHaveLength(11);
    expect(templates.slice(7).map((template) => Boolean(template.icon))).toEqual([true, true, true, true]);
    expect(templates.every((template) => JSON.parse(template.content).workspace_id === template.id)).toBe(true);
  });

  it('refuses an unsupported locale and remembers a supported one in its settings record', async () => {
    await expect(simulator.setLocale('fr')).rejects.toThrow('Unsupported locale: fr');
    const settings = await simulator.getSettings();
    settings.locale = '';
    expect(await simulator.getLocale()).toBe('en');
    await simulator.setLocale('pt-BR');
    expect(await simulator.getLocale()).toBe('pt-BR');
    expect(await simulator.getSettings()).toBe(settings);
  });

  it('ignores an unknown id and a teardown with nothing active', async () => {
    await simulator.activateWorkspace('nope');
    await simulator.teardownActiveWorkspace();
    vi.runAllTimers();
    expect(logLines()).toEqual([]);
    expect(await simulator.getActiveWorkspace()).toBeNull();
  });

  it('reports figures within their ranges and Docker as "Mock Running"', async () => {
    const stats = await simulator.getSystemStats();
    expect(Number.isInteger(stats.cpu_load) && stats.cpu_load >= 15 && stats.cpu_load <= 39).toBe(true);
    expect(stats.download_speed).toBeLessThan(2 * 1024 * 1024);
    expect(stats.upload_speed).toBeLessThan(500 * 1024);
    expect(await simulator.checkDockerStatus()).toBe('Mock Running');
  });
});

describe('simulated activation', () => {
  const rules = { title_match: 'site', monitor: 1, x: 1, y: 2, width: 3, height: 4 };
  const context = {
    workspace_id: 'web',
    name: 'Web',
    launch_sequence: [
      { step: 1, type: 'url', executable: 'http://localhost', window_rules: rules },
      { step: 2, type: 'health_check', executable: 'http://localhost', window_rules: rules },
    ],
    teardown_sequence: [],
  };

  it('reports only as host log events and ends with the engine line, once the context is active', async () => {
    await simulator.saveWorkspace(context);
    await simulator.activateWorkspace('web');
    vi.advanceTimersByTime(400 + 400 + 799);
    expect(await simulator.getActiveWorkspace()).toBeNull();
    vi.runAllTimers();
    expect(events.every(([name, line]) => name === 'backend_log' && typeof line === 'string')).toBe(true);
    expect(logLines().at(-1)).toBe('[SUCCESS] Workspace is fully active and aligned!');
    expect((await simulator.getActiveWorkspace()).workspace_id).toBe('web');
  });

  it('places the window of a url step but not of a step type that has no window', async () => {
    await simulator.saveWorkspace(context);
    await simulator.activateWorkspace('web');
    vi.runAllTimers();
    const hookLines = logLines().filter((line) => line.includes('Async Hook'));
    expect(hookLines[0]).toBe('[WorkspaceManager] Async Hook: Polling for window by TitleMatch: "site"');
    expect(hookLines.filter((line) => line.includes('Polling'))).toHaveLength(1);
    expect(hookLines.at(-1)).toBe('[WorkspaceManager] Async Hook Success: Positioned HWND at (X: 1, Y: 2, W: 3, H: 4)');
  });

  it.each([
    [{ state: 'normal' }, []],
    [{ state: 'minimised', virtual_desktop: 0 }, ['minimised']],
    [
      { state: 'maximised', always_on_top: true, all_desktops: true, virtual_desktop: 2 },
      ['put on virtual desktop 2', 'shown on every virtual desktop', 'kept on top', 'maximised'],
    ],
  ])('after placing a window with %j, tells in order what else it became', async (outcome, done) => {
    await simulator.saveWorkspace({ ...context, launch_sequence: [{ ...context.launch_sequence[0], window_rules: { ...rules, ...outcome } }] });
    await simulator.activateWorkspace('web');
    vi.runAllTimers();
    const afterPlacing = logLines()
      .filter((line) => line.includes('Async Hook'))
      .slice(3)
      .map((line) => line.replace(/^\[WorkspaceManager\] Async Hook: HWND \d+ /, ''));
    expect(afterPlacing).toEqual(done);
  });
});

describe('command names in step lines', () => {
  it.each([
    ['C:\\Program Files\\App\\app.exe', 'app.exe'],
    ['/usr/bin/env', 'env'],
    ['notepad.exe', 'notepad.exe'],
    ['', 'Empty'],
    [undefined, 'Empty'],
  ])('%j gives %j', (executable, name) => {
    expect(commandName(executable)).toBe(name);
  });
});
