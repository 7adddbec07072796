// The context editor's entry states and its core fields. The editor works on one in-memory copy
// of a workspace document (state.editorDocument); nothing reaches the backend before Save.
import { state } from '../page/state.js';
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { switchTab } from '../page/tabs.js';
import { fieldValue, on, setFieldValue, setShown } from './fields.js';
import { filterContextId, newContextDocument, readInteger } from './rules.js';
import { rebuildCloneSelect, wireClone } from './clone.js';
import { wirePersistence } from './persist.js';
import { renderNavigators, wireNavigators } from './navigators.js';
import { hideStepPanel, wireStepPanel } from './step-panel.js';
import { wirePresets } from './presets.js';
import { hideTeardownPanel, wireTeardownPanel } from './teardown-panel.js';
import { wireCapture } from './capture.js';

function clearSelection() {
  state.selectedStep = -1;
  state.selectedTeardown = -1;
}

// An existing context keeps its id: the field is read-only and Delete is offered.
function setEntryState(existing) {
  setShown('clone-context-container', !existing);
  setShown('btn-editor-delete-ws', existing);
  const idField = byId('ws-input-id');
  if (idField) idField.readOnly = existing;
}

export function fillCoreFields() {
  const document = state.editorDocument;
  setFieldValue('ws-input-id', document.workspace_id ?? '');
  setFieldValue('ws-input-name', document.name ?? '');
  setFieldValue('ws-input-hotkey', document.hotkey ?? '');
  setFieldValue('ws-input-vdesktop', document.virtual_desktop || 1);
  hideStepPanel();
  hideTeardownPanel();
}

// Replaces the document being edited (new, edit or clone) and shows it from scratch.
export function loadEditorDocument(document) {
  state.editorDocument = document;
  clearSelection();
  fillCoreFields();
  renderNavigators();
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

function wireCoreFields() {
  on('ws-input-id', 'input', () => {
    if (!state.editorDocument) return;
    const id = filterContextId(fieldValue('ws-input-id'));
    state.editorDocument.workspace_id = id;
    setFieldValue('ws-input-id', id);
  });
  // Name and hotkey are stored as typed; the backend checks the hotkey when it registers it.
  on('ws-input-name', 'input', () => {
    if (state.editorDocument) state.editorDocument.name = fieldValue('ws-input-name');
  });
  on('ws-input-hotkey', 'input', () => {
    if (state.editorDocument) state.editorDocument.hotkey = fieldValue('ws-input-hotkey');
  });
  on('ws-input-vdesktop', 'change', () => {
    if (state.editorDocument) state.editorDocument.virtual_desktop = readInteger(fieldValue('ws-input-vdesktop')) || 1;
  });
  on('btn-editor-cancel', 'click', () => switchTab('tab-contexts'));
}

export function wireEditor() {
  wireCoreFields();
  wireClone();
  wirePersistence();
  wireNavigators();
  wireStepPanel();
  wirePresets();
  wireTeardownPanel();
  wireCapture();
}
