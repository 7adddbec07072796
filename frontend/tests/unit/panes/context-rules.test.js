import { describe, expect, it } from 'vitest';
import {
  activationButtonState,
  isGameContext,
  needsDocker,
  stepSummaries,
} from '../../../src/panes/context-rules.js';

const context = (types, extra = {}) => ({
  workspace_id: 'ctx',
  launch_sequence: types.map((type, index) => ({ step: index + 1, type, executable: 'x.exe' })),
  ...extra,
});

const counts = (document) => stepSummaries(document).map(({ values }) => `${values.count}${values.plural}`);

describe('step summaries', () => {
  it.each([
    [[], ['0s', '0es', '0s']],
    [['application', 'background_process', 'url'], ['1', '1', '1']],
    [['background_process', 'background_process'], ['0s', '2es', '0s']],
    [['steam_game', 'xbox_game', 'ea_game', 'battlenet_game', 'application'], ['5s', '0es', '0s']],
    [['health_check', 'system_theme', 'media_trigger', 'close_application'], ['0s', '0es', '0s']],
  ])('%j counts %j', (types, expected) => {
    expect(counts(context(types))).toEqual(expected);
  });

  it('uses the three card keys in order', () => {
    expect(stepSummaries(context([])).map(({ key }) => key)).toEqual([
      'contexts.card.apps',
      'contexts.card.cmds',
      'contexts.card.urls',
    ]);
  });
});

describe('isGameContext', () => {
  it.each([
    [[], false],
    [['health_check'], false],
    [['application', 'url'], false],
    [['steam_game'], true],
    [['background_process', 'battlenet_game'], true],
  ])('%j is a game context: %s', (types, expected) => {
    expect(isGameContext(context(types))).toBe(expected);
  });

  it('treats a context without a launch sequence as work', () => {
    expect(isGameContext({ workspace_id: 'x', launch_sequence: null })).toBe(false);
  });
});

describe('needsDocker', () => {
  it('looks at executables of launch steps and teardown rules only', () => {
    const compose = {
      launch_sequence: [
        { type: 'background_process', executable: 'powershell.exe', arguments: ['docker', 'compose', 'up'] },
      ],
      teardown_sequence: [{ type: 'kill_process', process_name: 'docker.exe' }],
    };
    expect(needsDocker(compose)).toBe(false);
    expect(needsDocker({ launch_sequence: [{ type: 'background_process', executable: 'docker' }] })).toBe(true);
    expect(
      needsDocker({
        launch_sequence: [],
        teardown_sequence: [{ type: 'command', executable: 'C:\\Program Files\\Docker\\Docker.EXE' }],
      }),
    ).toBe(true);
  });
});

describe('activation button state', () => {
  const docker = { workspace_id: 'dock', launch_sequence: [{ type: 'background_process', executable: 'docker' }] };
  const plain = context(['application']);

  it.each([
    ['the active context, even without Docker', docker, docker, 'Not Running', 'active'],
    ['a Docker context while Docker is not running', docker, null, 'Not Running', 'blocked'],
    ['a Docker context while the word is not exactly Running', docker, null, 'Mock Running', 'blocked'],
    ['a Docker context while Docker runs', docker, plain, 'Running', 'ready'],
    ['a context without Docker', plain, null, 'Unknown', 'ready'],
  ])('%s is %s', (_, card, active, word, expected) => {
    expect(activationButtonState(card, active, word)).toBe(expected);
  });
});
