// The launch step and teardown rule types as the editor knows them: the type select's options,
// which panel groups each type shows, and the tag and label of its navigator card.
import { placesWindow } from '../lib/step-types.js';
import { lastPathPart } from './rules.js';

export const STEP_TYPES = [
  { value: 'background_process', key: 'editor.step.type.background' },
  { value: 'application', key: 'editor.step.type.application' },
  { value: 'url', key: 'editor.step.type.url' },
  { value: 'steam_game', key: 'editor.step.type.steam_game' },
  { value: 'xbox_game', key: 'editor.step.type.xbox_game' },
  { value: 'ea_game', key: 'editor.step.type.ea_game' },
  { value: 'battlenet_game', key: 'editor.step.type.battlenet_game' },
  { value: 'health_check', key: 'editor.step.type.health.check' },
  { value: 'system_theme', key: 'editor.step.type.system.theme' },
  { value: 'media_trigger', key: 'editor.step.type.media.trigger' },
  { value: 'close_application', key: 'editor.step.type.close_application' },
];

export const TEARDOWN_TYPES = [
  { value: 'kill_process', key: 'editor.teardown.type.kill' },
  { value: 'command', key: 'editor.teardown.type.command' },
];

const GENERIC_EXEC = { label: { key: 'editor.step.exec.label' }, placeholder: { key: 'editor.step.exec.placeholder' } };
const execKeys = (suffix) => ({
  label: { key: `editor.step.exec.label.${suffix}` },
  placeholder: { key: `editor.step.exec.placeholder.${suffix}` },
});

// The window rules group follows the step type's facts: it shows exactly for the types whose
// window the engine places.
const layout = (wait, args, timeout, exec = GENERIC_EXEC) => ({ wait, args, timeout, exec, folder: false });
// The types that start a program themselves, in a folder the step may name.
const startsProgram = (groups) => ({ ...groups, folder: true });

const STEP_LAYOUTS = {
  application: startsProgram(layout(false, true, false)),
  url: layout(false, true, false),
  ea_game: layout(false, true, false, execKeys('ea_game')),
  steam_game: layout(false, false, false, execKeys('steam_game')),
  xbox_game: layout(false, false, false, execKeys('xbox_game')),
  battlenet_game: layout(false, false, false, execKeys('battlenet_game')),
  background_process: startsProgram(layout(true, true, false)),
  health_check: layout(false, false, true, execKeys('url')),
  system_theme: layout(false, false, false, execKeys('theme')),
  media_trigger: layout(false, false, false, execKeys('media')),
  // Closing names a process, not a path; the catalogue has no key for it, so the texts are fixed.
  close_application: layout(false, false, false, {
    label: { text: 'Process Name' },
    placeholder: { text: 'e.g. WhatsApp.exe or Discord.exe' },
  }),
};

const OTHER_LAYOUT = layout(false, true, false);

// Which groups of the step panel a type shows, and the executable field's label and placeholder
// (a catalogue key, or a fixed text).
export function stepLayout(type) {
  return { windowRules: placesWindow(type), ...(STEP_LAYOUTS[type] ?? OTHER_LAYOUT) };
}

// Tag and label source per type: `path` labels show the executable's last path part, `text`
// labels the executable as it is (ids, addresses, theme words).
const CARD_KINDS = {
  application: ['APP', 'path'],
  url: ['URL', 'path'],
  steam_game: ['STEAM', 'text'],
  xbox_game: ['XBOX', 'text'],
  ea_game: ['EA', 'path'],
  battlenet_game: ['BNET', 'path'],
  health_check: ['CHECK', 'text'],
  system_theme: ['THEME', 'text'],
  media_trigger: ['MEDIA', 'text'],
  close_application: ['CLOSE', 'text'],
};

export const EMPTY_LABEL = 'Empty';

export function stepCard(step) {
  const [tag, source] = CARD_KINDS[step?.type] ?? ['CMD', 'path'];
  const executable = step?.executable ?? '';
  if (executable === '') return { tag, label: EMPTY_LABEL };
  return { tag, label: source === 'path' ? lastPathPart(executable) : executable };
}

export function teardownCard(rule) {
  if (rule?.type === 'command') {
    return { tag: 'CMD', label: lastPathPart(rule.executable) || EMPTY_LABEL };
  }
  return { tag: 'Kill', label: rule?.process_name || EMPTY_LABEL };
}
