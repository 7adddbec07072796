// The Automation pane's monitor rules: a set of monitors captured from the desktop and the
// context the host activates when the attached monitors become that set (a dock connected).
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { escapeHtml } from '../lib/escape.js';
import { translate } from '../lib/i18n.js';
import { icons } from '../lib/icons.js';
import { state } from '../page/state.js';
import { describeMonitorSet } from './monitor-set-text.js';
import { contextOptions, fillRuleRows, firstContextId, saveRuleSettings } from './rule-rows.js';

const container = () => byId('monitor-rules-container');
const rules = () => state.pageSettings.monitor_rules ?? [];
const saveRules = () => saveRuleSettings('monitor rules');

function rowMarkup(rule) {
  return `
    <div class="automation-rule-row monitor-rule-row">
      <span class="monitor-set-text">${escapeHtml(describeMonitorSet(rule.monitors ?? []))}</span>
      <select class="automation-select monitor-rule-select" title="${escapeHtml(translate('automation.monitors.context.tooltip'))}">${contextOptions(rule.workspace_id)}</select>
      <button class="btn-trash" title="${escapeHtml(translate('automation.monitors.delete.tooltip'))}">${icons.trash(14)}</button>
    </div>`;
}

function wireRow(row, index) {
  row.querySelector('.monitor-rule-select').addEventListener('change', (event) => {
    rules()[index].workspace_id = event.target.value;
    saveRules();
  });
  row.querySelector('.btn-trash').addEventListener('click', () => {
    rules().splice(index, 1);
    renderMonitorRules();
    saveRules();
  });
}

export function renderMonitorRules() {
  const holder = container();
  if (!holder) return;
  fillRuleRows(holder, rules(), {
    markup: rowMarkup,
    wire: wireRow,
    emptyMarkup: `<div class="monitor-rules-empty">${escapeHtml(translate('automation.monitors.empty'))}</div>`,
  });
}

async function captureMonitors() {
  let monitors;
  try {
    monitors = await backend.captureMonitorSet();
  } catch (error) {
    appendLog(`[ERROR] Failed to capture the monitors: ${error.message}`, 'error');
    return;
  }
  if (!monitors?.length) {
    appendLog('[ERROR] Failed to capture the monitors: the desktop reported none', 'error');
    return;
  }
  if (!Array.isArray(state.pageSettings.monitor_rules)) state.pageSettings.monitor_rules = [];
  state.pageSettings.monitor_rules.push({ monitors, workspace_id: firstContextId() });
  renderMonitorRules();
  saveRules();
}

export function wireMonitorRules() {
  byId('btn-capture-monitors')?.addEventListener('click', captureMonitors);
}
