import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  GAME_STEP_TYPES,
  LAUNCH_STEP_TYPES,
  TEARDOWN_RULE_TYPES,
  WINDOW_PLACING_STEP_TYPES,
  isGameStep,
  placesWindow,
} from '../../../src/lib/step-types.js';

// The engine's table, written by the C++ dev build.
const ENGINE_TABLE =
  process.env.VORNHALL_STEP_TYPES_JSON || resolve(import.meta.dirname, '../../../../build/dev/step-types.json');

function engineTable() {
  if (!existsSync(ENGINE_TABLE)) {
    throw new Error(
      `The engine's step-type table ${ENGINE_TABLE} is missing: build the engine first (dev preset), ` +
        'or point VORNHALL_STEP_TYPES_JSON at the file.',
    );
  }
  return JSON.parse(readFileSync(ENGINE_TABLE, 'utf8'));
}

const sorted = (list) => [...list].sort();

describe('step-type facts', () => {
  it("match the engine's table word for word", () => {
    const table = engineTable();
    const engine = Object.fromEntries(
      table.steps.map(({ type, game, placesWindow: places }) => [type, { game, placesWindow: places }]),
    );
    const page = Object.fromEntries(
      LAUNCH_STEP_TYPES.map((type) => [type, { game: isGameStep(type), placesWindow: placesWindow(type) }]),
    );
    expect(page).toEqual(engine);
    expect(sorted(TEARDOWN_RULE_TYPES)).toEqual(sorted(table.teardown));
  });

  it('list the games and the window-placing types that the page expects', () => {
    expect(sorted(GAME_STEP_TYPES)).toEqual(['battlenet_game', 'ea_game', 'steam_game', 'xbox_game']);
    expect(sorted(WINDOW_PLACING_STEP_TYPES)).toEqual([
      'application',
      'battlenet_game',
      'ea_game',
      'steam_game',
      'url',
      'xbox_game',
    ]);
    expect([isGameStep('unknown'), placesWindow('unknown')]).toEqual([false, false]);
  });
});
