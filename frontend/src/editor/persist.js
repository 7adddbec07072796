// Saving and deleting the edited context. The whole document goes to the backend at once; on a
// failure the editor stays open with the document as it was.
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { backend } from '../backend/facade.js';
import { appendLog } from '../panes/console.js';
import { createLauncher } from '../panes/launchers.js';
import { switchTab } from '../page/tabs.js';
import { on } from './fields.js';
import { confirmDelete } from './confirm.js';
import { editing } from './selection.js';

const isBlank = (text) => String(text ?? '').trim() === '';

function refuse(key, fieldId) {
  window.alert(translate(key));
  byId(fieldId)?.focus();
}

export async function saveEditorDocument() {
  const document = editing.document;
  if (!document) return;
  if (isBlank(document.workspace_id)) {
    refuse('editor.validate.id.required', 'ws-input-id');
    return;
  }
  if (isBlank(document.name)) {
    refuse('editor.validate.name.required', 'ws-input-name');
    return;
  }
  appendLog(`[SYSTEM] Serializing and writing workspace "${document.name}" (${document.workspace_id})...`);
  try {
    await backend.saveWorkspace(document);
  } catch (error) {
    appendLog(`[ERROR] Save rejected: ${error.message}`, 'error');
    window.alert(`Error saving workspace configuration: ${error.message}`);
    return;
  }
  appendLog(`[SUCCESS] Workspace flow "${document.name}" successfully compiled and persisted!`, 'success');
  switchTab('tab-contexts');
}

export async function deleteEditedContext() {
  const document = editing.document;
  if (!document) return;
  if (!(await confirmDelete(document.name))) return;
  const id = document.workspace_id;
  appendLog(`[SYSTEM] Terminating and deleting configuration: "${id}"...`);
  try {
    await backend.deleteWorkspace(id);
  } catch (error) {
    appendLog(`[ERROR] Delete failed: ${error.message}`, 'error');
    return;
  }
  appendLog(`[SUCCESS] Configuration for ID "${id}" permanently deleted from disk.`, 'success');
  switchTab('tab-contexts');
}

export function wirePersistence() {
  on('btn-editor-save', 'click', saveEditorDocument);
  on('btn-editor-delete-ws', 'click', deleteEditedContext);
  // The stored document is what the launcher activates, so it is offered for saved contexts.
  on('btn-editor-launcher', 'click', () => editing.document && createLauncher(editing.document.workspace_id));
}
