// The editor's one state: the working copy of the edited document and which of its items is
// open. Panels and navigators change it here and ask for a render; they never call each other.
// The render itself (render.js) redraws navigators and panels from this state.

export const editing = {
  // The workspace document being edited; nothing reaches the backend before Save.
  document: null,
  // Index of the open launch step and of the open teardown rule; -1 for none. At most one of
  // the two is open.
  step: -1,
  teardown: -1,
};

let renderer = () => {};

// Plugged in when the editor is wired, so that this module needs none of the drawing modules.
export function setRenderer(render) {
  renderer = render;
}

// `refill` rewrites the open panel's fields from its item, as when the item is opened; without
// it the panel's fields stay as typed and only what mirrors them elsewhere is redrawn.
export function render({ refill = false } = {}) {
  renderer({ refill });
}

export function openedStep() {
  return editing.document?.launch_sequence?.[editing.step] ?? null;
}

export function openedRule() {
  return editing.document?.teardown_sequence?.[editing.teardown] ?? null;
}

// Replaces the document (new, edit or clone) with nothing open; the caller renders.
export function setDocument(document) {
  editing.document = document;
  editing.step = -1;
  editing.teardown = -1;
}

export function openStep(index) {
  if (!editing.document?.launch_sequence?.[index]) return;
  editing.step = index;
  editing.teardown = -1;
  render({ refill: true });
}

export function openTeardown(index) {
  if (!editing.document?.teardown_sequence?.[index]) return;
  editing.teardown = index;
  editing.step = -1;
  render({ refill: true });
}
