// Cloning an existing context into a new one: the clone select of the editor's header.
import { state } from '../page/state.js';
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { appendLog } from '../panes/console.js';
import { on } from './fields.js';
import { loadEditorDocument } from './core-fields.js';

const PLACEHOLDER_KEY = 'editor.clone.placeholder';

function option(value, text) {
  const element = document.createElement('option');
  element.value = value;
  element.textContent = text;
  return element;
}

// The contexts by name with the web view's locale-aware comparison; the id stands in for a
// missing name in the option text only.
export function cloneOptions(contexts) {
  return [...contexts]
    .sort((a, b) => (a.name ?? '').localeCompare(b.name ?? ''))
    .map((context) => ({ value: context.workspace_id, text: context.name || context.workspace_id }));
}

export function rebuildCloneSelect() {
  const select = byId('clone-context-select');
  if (!select) return;
  const placeholder = option('', translate(PLACEHOLDER_KEY));
  // Marked so that a language switch retranslates it.
  placeholder.setAttribute('data-i18n', PLACEHOLDER_KEY);
  select.replaceChildren(placeholder, ...cloneOptions(state.contextList).map((item) => option(item.value, item.text)));
  select.value = '';
}

export function cloneContext(id) {
  const source = state.contextList.find((context) => context.workspace_id === id);
  if (!source) return;
  // Id and hotkey are unique per context, so the copy starts without them.
  loadEditorDocument({ ...structuredClone(source), workspace_id: '', hotkey: '' });
  appendLog(
    `[SYSTEM] Cloned configuration from "${source.name}". Context ID and Hotkey have been left blank.`,
    'system',
  );
}

export function wireClone() {
  on('clone-context-select', 'change', () => {
    const select = byId('clone-context-select');
    if (!select.value) return;
    cloneContext(select.value);
    select.value = '';
  });
}
