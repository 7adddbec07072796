import { describe, expect, it } from 'vitest';
import { STEP_TYPES, TEARDOWN_TYPES, stepCard, stepLayout, teardownCard } from '../../../src/editor/step-types.js';
import { LAUNCH_STEP_TYPES, TEARDOWN_RULE_TYPES } from '../../../src/lib/step-types.js';
import { changeRuleType } from '../../../src/editor/teardown-panel.js';
import { cloneOptions } from '../../../src/editor/clone.js';

describe('navigator cards', () => {
  it.each([
    ['application', 'C:\\Program Files\\App\\app.exe', 'APP', 'app.exe'],
    ['url', 'https://example.com/page', 'URL', 'page'],
    ['steam_game', '2074920', 'STEAM', '2074920'],
    ['xbox_game', '9P8PS6993LSL', 'XBOX', '9P8PS6993LSL'],
    ['ea_game', 'D:/Games/bf6.exe', 'EA', 'bf6.exe'],
    ['battlenet_game', 'C:\\Games\\wow.exe', 'BNET', 'wow.exe'],
    ['health_check', 'http://localhost:8080/health', 'CHECK', 'http://localhost:8080/health'],
    ['system_theme', 'dark', 'THEME', 'dark'],
    ['media_trigger', 'spotify:playlist:1', 'MEDIA', 'spotify:playlist:1'],
    ['close_application', 'C:\\Apps\\Discord.exe', 'CLOSE', 'C:\\Apps\\Discord.exe'],
    ['background_process', 'C:\\Windows\\cmd.exe', 'CMD', 'cmd.exe'],
    ['made_up', 'tools/run.sh', 'CMD', 'run.sh'],
    ['application', '', 'APP', 'Empty'],
  ])('%s with %j shows %s %j', (type, executable, tag, label) => {
    expect(stepCard({ type, executable })).toEqual({ tag, label });
  });

  it('labels teardown rules by process name or command', () => {
    expect(teardownCard({ type: 'kill_process', process_name: 'notepad.exe' })).toEqual({ tag: 'Kill', label: 'notepad.exe' });
    expect(teardownCard({ type: 'kill_process', process_name: '' })).toEqual({ tag: 'Kill', label: 'Empty' });
    expect(teardownCard({ type: 'command', executable: 'C:\\bin\\docker.exe' })).toEqual({ tag: 'CMD', label: 'docker.exe' });
  });
});

describe('step layouts', () => {
  it('offers eleven types, window rules for the six window-placing ones', () => {
    expect(STEP_TYPES).toHaveLength(11);
    const withWindowRules = STEP_TYPES.map(({ value }) => value).filter((type) => stepLayout(type).windowRules);
    expect(withWindowRules.sort()).toEqual(['application', 'battlenet_game', 'ea_game', 'steam_game', 'url', 'xbox_game']);
  });

  it('offers exactly the step and teardown words of the shared step-type facts', () => {
    expect(STEP_TYPES.map(({ value }) => value).sort()).toEqual([...LAUNCH_STEP_TYPES].sort());
    expect(TEARDOWN_TYPES.map(({ value }) => value)).toEqual(TEARDOWN_RULE_TYPES);
  });

  it.each([
    ['background_process', { wait: true, args: true, timeout: false }, 'editor.step.exec.label'],
    ['steam_game', { wait: false, args: false, timeout: false }, 'editor.step.exec.label.steam_game'],
    ['ea_game', { wait: false, args: true, timeout: false }, 'editor.step.exec.label.ea_game'],
    ['health_check', { wait: false, args: false, timeout: true }, 'editor.step.exec.label.url'],
    ['unknown', { wait: false, args: true, timeout: false }, 'editor.step.exec.label'],
  ])('%s shows %j', (type, groups, labelKey) => {
    expect(stepLayout(type)).toMatchObject(groups);
    expect(stepLayout(type).exec.label.key).toBe(labelKey);
  });
});

describe('teardown type change', () => {
  it('keeps only the fields of the new type', () => {
    const rule = { type: 'kill_process', process_name: 'x.exe' };
    changeRuleType(rule, 'command');
    expect(rule).toEqual({ type: 'command', executable: '', arguments: [] });
    rule.executable = 'docker';
    changeRuleType(rule, 'kill_process');
    expect(rule).toEqual({ type: 'kill_process', process_name: '' });
  });
});

describe('clone choices', () => {
  it('sorts by name, a missing name as empty text, and shows the id for it', () => {
    const options = cloneOptions([
      { workspace_id: 'b', name: 'beta' },
      { workspace_id: 'nameless' },
      { workspace_id: 'a', name: 'Alpha' },
    ]);
    expect(options).toEqual([
      { value: 'nameless', text: 'nameless' },
      { value: 'a', text: 'Alpha' },
      { value: 'b', text: 'beta' },
    ]);
  });
});
