// The Templates pane: template cards filtered by work/game mode, install and preview.
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { escapeHtml } from '../lib/escape.js';
import { translate } from '../lib/i18n.js';
import { state, VIEW_MODE_GAME, VIEW_MODE_WORK } from '../page/state.js';
import { isGameContext } from './context-rules.js';
import { badgesMarkup, emptyCardMarkup, iconBoxMarkup, summariesMarkup } from './cards.js';
import { setModeLabel, viewMode } from './view-mode.js';
import { showPreview } from './preview.js';
import { registerTab, switchTab } from '../page/tabs.js';

const grid = () => byId('templates-grid-container');

function parseContent(content) {
  try {
    return JSON.parse(content);
  } catch {
    return null;
  }
}

// A template whose content does not parse is still listed, as a work template.
export function templatesForMode(templates, mode) {
  const gameMode = viewMode(mode) === VIEW_MODE_GAME;
  return (templates ?? [])
    .map((template) => ({ template, document: parseContent(template.content) }))
    .filter(({ document }) => (document !== null && isGameContext(document)) === gameMode);
}

function cardMarkup(template, document) {
  return `
    <div class="glass-card ws-card template-card">
      <div class="ws-card-header">
        ${badgesMarkup(document)}
        <div class="ws-card-heading">
          <div class="ws-card-title">${escapeHtml(template.name)}</div>
          <div class="ws-card-id">${escapeHtml(template.id)}</div>
        </div>
      </div>
      <p class="template-description">${escapeHtml(template.description ?? '')}</p>
      <div class="ws-card-body">
        <div class="ws-summaries">${summariesMarkup(document)}</div>
        ${iconBoxMarkup(template.icon)}
      </div>
      <div class="ws-card-actions">
        <button class="btn btn-primary tpl-btn-install">${escapeHtml(translate('templates.btn.install'))}</button>
        <button class="btn btn-outline tpl-btn-show">${escapeHtml(translate('templates.btn.show'))}</button>
      </div>
    </div>`;
}

export function renderTemplates(templates) {
  const container = grid();
  if (!container) return;
  container.replaceChildren();
  const mode = viewMode(state.pageSettings?.template_view_mode);
  const shown = templatesForMode(templates, mode);
  if (shown.length === 0) {
    const key = mode === VIEW_MODE_GAME ? 'templates.empty.games' : 'templates.empty.work';
    container.innerHTML = emptyCardMarkup(translate(key));
    return;
  }
  for (const { template, document } of shown) {
    const holder = window.document.createElement('template');
    holder.innerHTML = cardMarkup(template, document).trim();
    const card = holder.content.firstElementChild;
    card.querySelector('.tpl-btn-install').addEventListener('click', () => installTemplate(template.id));
    card.querySelector('.tpl-btn-show').addEventListener('click', () => showPreview(template));
    container.appendChild(card);
  }
}

export async function loadTemplates() {
  try {
    renderTemplates(await backend.getTemplates());
  } catch (error) {
    appendLog(`[ERROR] Failed to fetch templates: ${error.message}`, 'error');
  }
}

export async function installTemplate(id) {
  appendLog(`[SYSTEM] Initiating installation for workspace template: "${id}"...`);
  try {
    await backend.installTemplate(id);
    appendLog(`[SUCCESS] Workspace template "${id}" installed successfully!`, 'success');
    switchTab('tab-contexts');
  } catch (error) {
    appendLog(`[ERROR] Installation failed: ${error.message}`, 'error');
    window.alert(`Failed to install template: ${error.message}`);
  }
}

async function onFilterChange(event) {
  const mode = event.target.checked ? VIEW_MODE_GAME : VIEW_MODE_WORK;
  state.pageSettings.template_view_mode = mode;
  setModeLabel(byId('template-mode-label'), mode, 'templates');
  loadTemplates();
  try {
    await backend.saveSettings(state.pageSettings);
  } catch (error) {
    appendLog(`[ERROR] Failed to save filter preference: ${error.message}`, 'error');
  }
}

export function wireTemplates() {
  registerTab('tab-templates', { shown: loadTemplates });
  byId('filter-templates-mode')?.addEventListener('change', onFilterChange);
}
