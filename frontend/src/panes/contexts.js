// The Contexts pane: the card grid, its work/game filter, activation and teardown requests.
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { escapeHtml } from '../lib/escape.js';
import { translate } from '../lib/i18n.js';
import { state, VIEW_MODE_GAME, VIEW_MODE_WORK } from '../page/state.js';
import { activationButtonState, BUTTON_ACTIVE, BUTTON_BLOCKED, isGameContext } from './context-rules.js';
import { badgesMarkup, emptyCardMarkup, iconBoxMarkup, summariesMarkup } from './cards.js';
import { setModeLabel, viewMode } from './view-mode.js';
import { onStatusChange, refreshStatus, setEngineIndicator } from './status.js';
import { registerTab } from '../page/tabs.js';
import { openContextForEdit } from '../editor/editor.js';
import { showPreview } from './preview.js';
import { createLauncher } from './launchers.js';

const REFRESH_AFTER_ACTIVATION_MS = 1000;

const grid = () => byId('context-list-container');

export async function loadContexts({ render = true } = {}) {
  try {
    state.contextList = (await backend.getWorkspaces()) ?? [];
  } catch (error) {
    if (state.contextList.length > 0) appendLog(`[ERROR] Failed to fetch workspaces: ${error.message}`, 'error');
  }
  if (render) renderContexts();
}

function activationButton(context) {
  const buttonState = activationButtonState(context, state.activeContext, state.dockerStatus);
  if (buttonState === BUTTON_ACTIVE) {
    return `<button class="btn btn-success ws-btn-activate" disabled>${escapeHtml(translate('contexts.btn.active'))}</button>`;
  }
  const blocked = buttonState === BUTTON_BLOCKED;
  const attributes = blocked ? ' disabled title="Docker is required but not running"' : '';
  return (
    `<button class="btn btn-primary ws-btn-activate${blocked ? ' blocked' : ''}"${attributes}>` +
    `${escapeHtml(translate('contexts.btn.activate'))}</button>`
  );
}

function cardMarkup(context) {
  const isActive = state.activeContext?.workspace_id === context.workspace_id;
  const hotkey = context.hotkey ? context.hotkey : translate('contexts.card.no.hotkey');
  return `
    <div class="glass-card ws-card${isActive ? ' active' : ''}">
      <div class="ws-card-header">
        ${badgesMarkup(context)}
        <div class="ws-card-heading">
          <div class="ws-card-title">${escapeHtml(context.name)}</div>
          <div class="ws-card-id">${escapeHtml(context.workspace_id)}</div>
        </div>
        <span class="ws-badge">${escapeHtml(hotkey)}</span>
      </div>
      <div class="ws-card-body">
        <div class="ws-summaries">${summariesMarkup(context)}</div>
        ${iconBoxMarkup(context.icon)}
      </div>
      <div class="ws-card-actions">
        ${activationButton(context)}
        <button class="btn btn-outline ws-btn-edit">${escapeHtml(translate('contexts.btn.edit'))}</button>
        <button class="btn btn-outline ws-btn-show">${escapeHtml(translate('templates.btn.show'))}</button>
        <button class="btn btn-outline ws-btn-launcher">${escapeHtml(translate('contexts.btn.launcher'))}</button>
      </div>
    </div>`;
}

function wireCard(card, context) {
  const activate = card.querySelector('.ws-btn-activate');
  if (!activate.disabled) activate.addEventListener('click', () => activateContext(context.workspace_id));
  card.querySelector('.ws-btn-edit').addEventListener('click', () => openContextForEdit(context.workspace_id));
  card
    .querySelector('.ws-btn-show')
    .addEventListener('click', () => showPreview({ name: context.name, content: JSON.stringify(context) }));
  card.querySelector('.ws-btn-launcher').addEventListener('click', () => createLauncher(context.workspace_id));
}

function renderEmpty(container, mode) {
  const gameMode = mode === VIEW_MODE_GAME;
  container.innerHTML = emptyCardMarkup(
    translate(gameMode ? 'contexts.empty.games' : 'contexts.empty.work'),
    gameMode ? '' : translate('contexts.create.first'),
  );
  // Acts exactly like the New Context navigation item.
  container
    .querySelector('.ws-empty-create')
    ?.addEventListener('click', () => byId('nav-btn-create')?.click());
}

export function renderContexts() {
  const container = grid();
  if (!container) return;
  container.replaceChildren();
  const mode = viewMode(state.pageSettings?.context_view_mode);
  const shown = state.contextList.filter((context) => isGameContext(context) === (mode === VIEW_MODE_GAME));
  if (shown.length === 0) {
    renderEmpty(container, mode);
    return;
  }
  for (const context of shown) {
    const holder = document.createElement('template');
    holder.innerHTML = cardMarkup(context).trim();
    const card = holder.content.firstElementChild;
    wireCard(card, context);
    container.appendChild(card);
  }
}

export async function activateContext(id) {
  appendLog(`[SYSTEM] Dispatching activation request for workspace: "${id}"...`);
  setEngineIndicator('status-dot loading', 'Engine: Activating...');
  try {
    await backend.activateWorkspace(id);
    setTimeout(refreshStatus, REFRESH_AFTER_ACTIVATION_MS);
  } catch (error) {
    appendLog(`[ERROR] Activation request rejected: ${error.message}`, 'error');
    setEngineIndicator('status-dot active', 'Engine: Ready');
  }
}

export async function teardownActive() {
  if (!state.activeContext) return;
  appendLog(`[SYSTEM] Requesting teardown on active workspace: "${state.activeContext.name}"...`);
  setEngineIndicator('status-dot loading', 'Engine: Tearing down...');
  try {
    await backend.teardownActiveWorkspace();
    appendLog('[SUCCESS] Teardown execution finalized!', 'success');
    await refreshStatus();
  } catch (error) {
    appendLog(`[ERROR] Teardown failed: ${error.message}`, 'error');
  }
}

async function onFilterChange(event) {
  const mode = event.target.checked ? VIEW_MODE_GAME : VIEW_MODE_WORK;
  state.pageSettings.context_view_mode = mode;
  setModeLabel(byId('context-mode-label'), mode, 'contexts');
  renderContexts();
  try {
    await backend.saveSettings(state.pageSettings);
  } catch (error) {
    appendLog(`[ERROR] Failed to save filter preference: ${error.message}`, 'error');
  }
}

export function wireContexts() {
  registerTab('tab-contexts', { shown: () => loadContexts() });
  // The cards show which context is active and whether Docker blocks one; hidden, they wait
  // for the next switch to the tab, which rebuilds them.
  onStatusChange(() => {
    if (state.currentTab === 'tab-contexts') renderContexts();
  });
  byId('filter-contexts-mode')?.addEventListener('change', onFilterChange);
  byId('btn-teardown-all')?.addEventListener('click', teardownActive);
}
