// The edited context's core fields (id, name, hotkey, virtual desktop) and the loading of a
// document into the editor.
import { fieldValue, on, setFieldValue } from './fields.js';
import { filterContextId, readInteger } from './rules.js';
import { editing, render, setDocument } from './selection.js';

function fillCoreFields() {
  const document = editing.document;
  setFieldValue('ws-input-id', document.workspace_id ?? '');
  setFieldValue('ws-input-name', document.name ?? '');
  setFieldValue('ws-input-hotkey', document.hotkey ?? '');
  setFieldValue('ws-input-vdesktop', document.virtual_desktop || 1);
}

// Replaces the document being edited (new, edit or clone) and shows it from scratch, with no
// step or rule open.
export function loadEditorDocument(document) {
  setDocument(document);
  fillCoreFields();
  render({ refill: true });
}

export function wireCoreFields() {
  on('ws-input-id', 'input', () => {
    if (!editing.document) return;
    const id = filterContextId(fieldValue('ws-input-id'));
    editing.document.workspace_id = id;
    setFieldValue('ws-input-id', id);
  });
  // Name and hotkey are stored as typed; the backend checks the hotkey when it registers it.
  on('ws-input-name', 'input', () => {
    if (editing.document) editing.document.name = fieldValue('ws-input-name');
  });
  on('ws-input-hotkey', 'input', () => {
    if (editing.document) editing.document.hotkey = fieldValue('ws-input-hotkey');
  });
  on('ws-input-vdesktop', 'change', () => {
    if (editing.document) editing.document.virtual_desktop = readInteger(fieldValue('ws-input-vdesktop')) || 1;
  });
}
