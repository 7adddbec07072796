// The teardown panel: one teardown rule of the edited document. A "kill_process" rule names a
// process; any other type runs an executable with arguments.
import { byId } from '../lib/dom.js';
import { fieldValue, isShown, on, setFieldValue, setShown } from './fields.js';
import { joinArguments, splitArguments } from './rules.js';
import { openedRule, render } from './selection.js';
import { removeOpenRule } from './sequence.js';

const PANEL_ID = 'editor-teardown-fields-container';

export function applyTeardownLayout(type) {
  const kill = type === 'kill_process';
  setShown('teardown-proc-group', kill);
  setShown('teardown-exec-group', !kill);
  setShown('teardown-args-group', !kill);
}

function fillRuleFields(rule) {
  const type = rule.type || 'kill_process';
  byId('teardown-input-type').value = type;
  setFieldValue('teardown-input-proc', rule.process_name ?? '');
  setFieldValue('teardown-input-exec', rule.executable ?? '');
  setFieldValue('teardown-input-args', joinArguments(rule.arguments));
  applyTeardownLayout(type);
}

// Shown while a rule is open; refilled only when asked to (or when the panel was hidden).
export function drawTeardownPanel({ refill = false } = {}) {
  const rule = openedRule();
  if (!rule) {
    setShown(PANEL_ID, false);
    return;
  }
  if (refill || !isShown(PANEL_ID)) {
    setShown(PANEL_ID, true);
    fillRuleFields(rule);
  }
}

// A type change drops the other type's fields, so the stored rule holds only what it uses.
export function changeRuleType(rule, type) {
  for (const key of ['process_name', 'executable', 'arguments']) delete rule[key];
  rule.type = type;
  if (type === 'kill_process') rule.process_name = '';
  else {
    rule.executable = '';
    rule.arguments = [];
  }
}

function onRule(id, event, handler) {
  on(id, event, () => {
    const rule = openedRule();
    if (rule) handler(rule);
  });
}

export function wireTeardownPanel() {
  onRule('teardown-input-type', 'change', (rule) => {
    changeRuleType(rule, fieldValue('teardown-input-type'));
    // Refilled, so the fields that appear show the emptied values the rule now holds.
    fillRuleFields(rule);
    render();
  });
  onRule('teardown-input-proc', 'input', (rule) => {
    rule.process_name = fieldValue('teardown-input-proc');
    render();
  });
  onRule('teardown-input-exec', 'input', (rule) => {
    rule.executable = fieldValue('teardown-input-exec');
    render();
  });
  onRule('teardown-input-args', 'input', (rule) => {
    rule.arguments = splitArguments(fieldValue('teardown-input-args'));
  });
  on('btn-editor-delete-teardown', 'click', removeOpenRule);
}
