// The Automation pane: focus-trigger rules and monitor rules, each change saving the whole
// settings record.
import { byId } from '../lib/dom.js';
import { escapeHtml } from '../lib/escape.js';
import { translate } from '../lib/i18n.js';
import { icons } from '../lib/icons.js';
import { state } from '../page/state.js';
import { renderMonitorRules, wireMonitorRules } from './monitor-rules.js';
import { contextOptions, fillRuleRows, firstContextId, saveRuleSettings } from './rule-rows.js';

const container = () => byId('automations-rules-container');
const rules = () => state.pageSettings.trigger_rules ?? [];

const saveRules = () => saveRuleSettings('trigger rules');

function rowMarkup(rule) {
  return `
    <div class="automation-rule-row">
      <input type="text" class="automation-input" spellcheck="false" placeholder="e.g. notepad.exe"
        title="Target application process filename" value="${escapeHtml(rule.process_name ?? '')}">
      <select class="automation-select" title="Workspace to activate on focus">${contextOptions(rule.workspace_id)}</select>
      <button class="btn-trash" title="Delete trigger rule">${icons.trash(14)}</button>
    </div>`;
}

function wireRow(row, index) {
  row.querySelector('.automation-input').addEventListener('input', (event) => {
    rules()[index].process_name = event.target.value.trim().toLowerCase();
    saveRules();
  });
  row.querySelector('.automation-select').addEventListener('change', (event) => {
    rules()[index].workspace_id = event.target.value;
    saveRules();
  });
  row.querySelector('.btn-trash').addEventListener('click', () => {
    rules().splice(index, 1);
    renderFocusRules();
    saveRules();
  });
}

// Both rule lists of the pane.
export function renderRules() {
  renderFocusRules();
  renderMonitorRules();
}

function renderFocusRules() {
  const holder = container();
  if (!holder) return;
  fillRuleRows(holder, rules(), {
    markup: rowMarkup,
    wire: wireRow,
    emptyMarkup: `<div class="automation-empty">${escapeHtml(translate('automation.rules.empty'))}</div>`,
  });
}

function addRule() {
  if (!Array.isArray(state.pageSettings.trigger_rules)) state.pageSettings.trigger_rules = [];
  state.pageSettings.trigger_rules.push({
    process_name: '',
    workspace_id: firstContextId(),
  });
  renderFocusRules();
  saveRules();
}

export function wireAutomation() {
  byId('btn-add-automation-rule')?.addEventListener('click', addRule);
  wireMonitorRules();
}
