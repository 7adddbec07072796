// What the Automation pane's rule lists share: their rows, the context choices of a rule's
// select, and saving the whole settings record after a change.
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { escapeHtml } from '../lib/escape.js';
import { state } from '../page/state.js';

// `what` names the rules in the error line ("trigger rules").
export async function saveRuleSettings(what) {
  try {
    await backend.saveSettings(state.pageSettings);
  } catch (error) {
    appendLog(`[ERROR] Failed to save ${what}: ${error.message}`, 'error');
  }
}

export function contextOptions(selectedId) {
  return state.contextList
    .map((context) => {
      const selected = context.workspace_id === selectedId ? ' selected' : '';
      return `<option value="${escapeHtml(context.workspace_id)}"${selected}>${escapeHtml(context.name)}</option>`;
    })
    .join('');
}

// The first context's id, for a new rule; '' when there is none.
export const firstContextId = () => state.contextList[0]?.workspace_id ?? '';

// Fills `holder` with one row per rule, made from `markup(rule)` and wired by `wire(row, index)`
// (the rule is addressed by its index at the time the rows were built), or with `emptyMarkup`
// when there are none.
export function fillRuleRows(holder, rules, { markup, wire, emptyMarkup }) {
  holder.replaceChildren();
  if (rules.length === 0) {
    holder.innerHTML = emptyMarkup;
    return;
  }
  rules.forEach((rule, index) => {
    const template = document.createElement('template');
    template.innerHTML = markup(rule).trim();
    const row = template.content.firstElementChild;
    wire(row, index);
    holder.appendChild(row);
  });
}
