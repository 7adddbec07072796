// The context editor's entry points. Placeholder until the editor lands: the pane, its ids and
// these three functions are the wiring points the rest of the page uses.
import { state } from './state.js';
import { switchTab } from './tabs.js';

export function openNewContext() {
  state.editorDocument = {
    workspace_id: '',
    name: '',
    hotkey: 'Ctrl+Alt+S',
    virtual_desktop: 1,
    launch_sequence: [],
    teardown_sequence: [],
  };
  state.selectedStep = -1;
  state.selectedTeardown = -1;
}

export function openContextForEdit(id) {
  const context = state.contextList.find((candidate) => candidate.workspace_id === id);
  if (!context) return;
  state.editorDocument = structuredClone(context);
  state.selectedStep = -1;
  state.selectedTeardown = -1;
  switchTab('tab-editor');
}

export function wireEditor() {}
