// Facts about the step types of a workspace document, the same as the engine's table: which
// launch steps start a game and which have a window that the engine places. Every part of the
// page that asks either question asks this module.

const LAUNCH_STEPS = {
  url: { game: false, placesWindow: true },
  application: { game: false, placesWindow: true },
  background_process: { game: false, placesWindow: false },
  close_application: { game: false, placesWindow: false },
  steam_game: { game: true, placesWindow: true },
  xbox_game: { game: true, placesWindow: true },
  ea_game: { game: true, placesWindow: true },
  battlenet_game: { game: true, placesWindow: true },
  system_theme: { game: false, placesWindow: false },
  media_trigger: { game: false, placesWindow: false },
  health_check: { game: false, placesWindow: false },
};

export const LAUNCH_STEP_TYPES = Object.keys(LAUNCH_STEPS);
export const TEARDOWN_RULE_TYPES = ['kill_process', 'command'];

export const GAME_STEP_TYPES = LAUNCH_STEP_TYPES.filter((type) => LAUNCH_STEPS[type].game);
export const WINDOW_PLACING_STEP_TYPES = LAUNCH_STEP_TYPES.filter((type) => LAUNCH_STEPS[type].placesWindow);

// Unknown words are neither: the engine refuses them.
export function isGameStep(type) {
  return LAUNCH_STEPS[type]?.game === true;
}

export function placesWindow(type) {
  return LAUNCH_STEPS[type]?.placesWindow === true;
}
