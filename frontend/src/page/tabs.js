// Tab switching and the navigation menu.
import { backend } from '../backend/facade.js';
import { MANUAL_URL } from '../lib/config.js';
import { state } from './state.js';
import { loadContexts } from '../panes/contexts.js';
import { loadTemplates } from '../panes/templates.js';
import { openNewContext } from '../editor/editor.js';

export function switchTab(id) {
  state.currentTab = id;
  for (const item of document.querySelectorAll('.nav-item')) {
    item.classList.toggle('active', item.dataset.tab === id);
  }
  for (const pane of document.querySelectorAll('.tab-pane')) {
    pane.classList.toggle('active', pane.id === id);
  }
  if (id === 'tab-contexts') loadContexts();
  else if (id === 'tab-templates') loadTemplates();
}

export function wireNavigation() {
  for (const item of document.querySelectorAll('.nav-item')) {
    item.addEventListener('click', () => {
      if (item.id === 'nav-btn-manual') {
        backend.openURL(MANUAL_URL).catch(() => {});
        return;
      }
      if (!item.dataset.tab) return;
      // New Context always opens an empty editor, dropping any edits in progress.
      if (item.id === 'nav-btn-create') openNewContext();
      switchTab(item.dataset.tab);
    });
  }
}
