// The two navigators of the editor's left column: launch steps and teardown rules as small
// cards, opened by a click and reordered by their arrow buttons or by drag and drop.
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { escapeHtml } from '../lib/escape.js';
import { on } from './fields.js';
import { sortSteps } from './rules.js';
import { stepCard, teardownCard } from './step-types.js';
import { STEP_DRAG_PREFIX, TEARDOWN_DRAG_PREFIX, makeDraggable } from './drag.js';
import { editing, openStep, openTeardown } from './selection.js';
import { addStep, addTeardownRule, moveStep, moveTeardown } from './sequence.js';

function cardMarkup({ title, tag, tagClass, first, last }) {
  const up = escapeHtml(translate('editor.step.reorder.up'));
  const down = escapeHtml(translate('editor.step.reorder.down'));
  return (
    '<span class="nav-card-handle" title="Drag to reorder">⋮⋮</span>' +
    '<div class="nav-card-body">' +
    `<div class="nav-card-title">${escapeHtml(title)}</div>` +
    `<span class="nav-card-tag ${tagClass}">${escapeHtml(tag)}</span>` +
    '</div>' +
    '<div class="nav-card-moves">' +
    `<button type="button" class="nav-card-move nav-card-up" title="${up}"${first ? ' disabled' : ''}>▲</button>` +
    `<button type="button" class="nav-card-move nav-card-down" title="${down}"${last ? ' disabled' : ''}>▼</button>` +
    '</div>'
  );
}

function tagClassOf(tag) {
  return `tag-${tag.toLowerCase()}`;
}

// One card: the arrows move the item, a click anywhere else opens it.
function buildCard({ index, count, active, title, tag, prefix, open, move }) {
  const card = document.createElement('div');
  card.className = `step-nav-card${active ? ' active' : ''}`;
  card.dataset.index = String(index);
  card.innerHTML = cardMarkup({ title, tag, tagClass: tagClassOf(tag), first: index === 0, last: index === count - 1 });
  card.querySelector('.nav-card-up').addEventListener('click', (event) => {
    event.stopPropagation();
    move(index, index - 1);
  });
  card.querySelector('.nav-card-down').addEventListener('click', (event) => {
    event.stopPropagation();
    move(index, index + 1);
  });
  card.addEventListener('click', () => open(index));
  makeDraggable(card, { prefix, index, onDrop: move });
  return card;
}

function emptyLine(key) {
  const line = document.createElement('div');
  line.className = 'nav-empty';
  line.textContent = translate(key);
  return line;
}

function renderStepNavigator(container, steps) {
  if (steps.length === 0) {
    container.replaceChildren(emptyLine('editor.steps.empty'));
    return;
  }
  const cards = steps.map((step, index) => {
    const { tag, label } = stepCard(step);
    return buildCard({
      index,
      count: steps.length,
      active: index === editing.step,
      title: `Step ${step.step}: ${label}`,
      tag,
      prefix: STEP_DRAG_PREFIX,
      open: openStep,
      move: moveStep,
    });
  });
  container.replaceChildren(...cards);
}

function renderTeardownNavigator(container, rules) {
  if (rules.length === 0) {
    container.replaceChildren(emptyLine('editor.teardown.empty'));
    return;
  }
  const cards = rules.map((rule, index) => {
    const { tag, label } = teardownCard(rule);
    return buildCard({
      index,
      count: rules.length,
      active: index === editing.teardown,
      title: label,
      tag,
      prefix: TEARDOWN_DRAG_PREFIX,
      open: openTeardown,
      move: moveTeardown,
    });
  });
  container.replaceChildren(...cards);
}

// Steps are shown, and kept, in ascending number order; their numbers stay as loaded until a
// step is added, moved or removed.
export function renderNavigators() {
  const document = editing.document;
  if (!document) return;
  document.launch_sequence ??= [];
  document.teardown_sequence ??= [];
  sortSteps(document.launch_sequence);
  const steps = byId('editor-steps-nav-container');
  const rules = byId('editor-teardown-nav-container');
  if (steps) renderStepNavigator(steps, document.launch_sequence);
  if (rules) renderTeardownNavigator(rules, document.teardown_sequence);
}

export function wireNavigators() {
  on('btn-editor-add-step', 'click', addStep);
  on('btn-editor-add-teardown', 'click', addTeardownRule);
}
