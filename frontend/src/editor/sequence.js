// Changes to the edited document's two sequences: adding, moving and removing steps and rules.
// Each one leaves the moved or added item open, or nothing after a removal, and renders.
import { editing, openStep, openTeardown, render } from './selection.js';
import { insertNewStep, moveItem, newTeardownRule, renumberSteps } from './rules.js';

export function moveStep(from, to) {
  const steps = editing.document?.launch_sequence;
  if (!steps || !moveItem(steps, from, to)) return;
  renumberSteps(steps);
  openStep(to);
}

export function moveTeardown(from, to) {
  const rules = editing.document?.teardown_sequence;
  if (!rules || !moveItem(rules, from, to)) return;
  openTeardown(to);
}

export function addStep() {
  const document = editing.document;
  if (!document) return;
  document.launch_sequence ??= [];
  openStep(insertNewStep(document.launch_sequence, editing.step));
}

export function addTeardownRule() {
  const document = editing.document;
  if (!document) return;
  document.teardown_sequence ??= [];
  document.teardown_sequence.push(newTeardownRule());
  openTeardown(document.teardown_sequence.length - 1);
}

export function removeOpenStep() {
  const steps = editing.document?.launch_sequence;
  if (!steps?.[editing.step]) return;
  steps.splice(editing.step, 1);
  renumberSteps(steps);
  editing.step = -1;
  render();
}

export function removeOpenRule() {
  const rules = editing.document?.teardown_sequence;
  if (!rules?.[editing.teardown]) return;
  rules.splice(editing.teardown, 1);
  editing.teardown = -1;
  render();
}
