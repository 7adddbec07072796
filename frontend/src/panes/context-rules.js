// Classification of contexts and the figures and button state of their cards.
import { GAME_STEP_TYPES, isGameStep } from '../lib/step-types.js';

// The card counts a game as an application too.
const APPLICATION_STEP_TYPES = ['application', ...GAME_STEP_TYPES];

const launchSteps = (context) => context?.launch_sequence ?? [];

export function isGameContext(context) {
  return launchSteps(context).some((step) => isGameStep(step.type));
}

// Only executables count; arguments that happen to mention Docker do not.
export function needsDocker(context) {
  const executables = [...launchSteps(context), ...(context?.teardown_sequence ?? [])].map(
    (item) => item.executable ?? '',
  );
  return executables.some((executable) => executable.toLowerCase().includes('docker'));
}

export function hasStepType(context, type) {
  return launchSteps(context).some((step) => step.type === type);
}

const countOf = (context, types) => launchSteps(context).filter((step) => types.includes(step.type)).length;

// The plural suffix is English whatever the language; the catalogues place it accordingly.
const pluralSuffix = (count, suffix) => (count === 1 ? '' : suffix);

export function stepSummaries(context) {
  const apps = countOf(context, APPLICATION_STEP_TYPES);
  const cmds = countOf(context, ['background_process']);
  const urls = countOf(context, ['url']);
  return [
    { key: 'contexts.card.apps', values: { count: apps, plural: pluralSuffix(apps, 's') } },
    { key: 'contexts.card.cmds', values: { count: cmds, plural: pluralSuffix(cmds, 'es') } },
    { key: 'contexts.card.urls', values: { count: urls, plural: pluralSuffix(urls, 's') } },
  ];
}

export const BUTTON_ACTIVE = 'active';
export const BUTTON_BLOCKED = 'blocked';
export const BUTTON_READY = 'ready';

export function activationButtonState(context, activeContext, dockerStatus) {
  if (activeContext && context.workspace_id === activeContext.workspace_id) return BUTTON_ACTIVE;
  if (needsDocker(context) && dockerStatus !== 'Running') return BUTTON_BLOCKED;
  return BUTTON_READY;
}
