// The context editor's entry states (new context, edit, from the menu or a card) and its wiring.
// The editor works on one in-memory copy of a workspace document (selection.js); nothing
// reaches the backend before Save.
import { state } from '../page/state.js';
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { registerTab, switchTab } from '../page/tabs.js';
import { on, setShown } from './fields.js';
import { newContextDocument } from './rules.js';
import { setRenderer } from './selection.js';
import { renderEditor } from './render.js';
import { loadEditorDocument, wireCoreFields } from './core-fields.js';
import { rebuildCloneSelect, wireClone } from './clone.js';
import { wirePersistence } from './persist.js';
import { wireNavigators } from './navigators.js';
import { wireStepPanel } from './step-panel.js';
import { wirePresets } from './presets.js';
import { wireTeardownPanel } from './teardown-panel.js';
import { wireCapture } from './capture.js';

// An existing context keeps its id: the field is read-only and Delete is offered.
function setEntryState(existing) {
  setShown('clone-context-container', !existing);
  setShown('btn-editor-delete-ws', existing);
  setShown('btn-editor-launcher', existing);
  const idField = byId('ws-input-id');
  if (idField) idField.readOnly = existing;
}

export function openNewContext() {
  byId('editor-title').textContent = translate('editor.title.create');
  rebuildCloneSelect();
  setEntryState(false);
  loadEditorDocument(newContextDocument());
}

export function openContextForEdit(id) {
  const context = state.contextList.find((candidate) => candidate.workspace_id === id);
  if (!context) return;
  byId('editor-title').textContent = translate('editor.title.edit', { name: context.name ?? '' });
  setEntryState(true);
  loadEditorDocument(structuredClone(context));
  switchTab('tab-editor');
}

export function wireEditor() {
  setRenderer(renderEditor);
  // New Context in the menu always opens an empty editor, dropping any edits in progress.
  registerTab('tab-editor', { chosenFromMenu: openNewContext });
  wireCoreFields();
  on('btn-editor-cancel', 'click', () => switchTab('tab-contexts'));
  wireClone();
  wirePersistence();
  wireNavigators();
  wireStepPanel();
  wirePresets();
  wireTeardownPanel();
  wireCapture();
}
