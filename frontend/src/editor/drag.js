// Drag and drop between the cards of one navigator. The drag data names the navigator by a
// prefix ("ls_" launch steps, "td_" teardown rules), so a card cannot land in the other list.
export const STEP_DRAG_PREFIX = 'ls_';
export const TEARDOWN_DRAG_PREFIX = 'td_';

const EDGE_CLASSES = ['drag-over-top', 'drag-over-bottom'];

// The index carried by drag data of this navigator, or null for other data.
export function draggedIndex(data, prefix) {
  const text = String(data ?? '');
  if (!text.startsWith(prefix)) return null;
  const rest = text.slice(prefix.length);
  return /^\d+$/.test(rest) ? Number(rest) : null;
}

function clearEdges(card) {
  card.classList.remove(...EDGE_CLASSES);
}

// The line shows the edge nearer to the pointer; the drop itself ignores which edge it was.
function showEdge(card, clientY) {
  const box = card.getBoundingClientRect();
  const above = clientY < box.top + box.height / 2;
  card.classList.toggle('drag-over-top', above);
  card.classList.toggle('drag-over-bottom', !above);
}

export function makeDraggable(card, { prefix, index, onDrop }) {
  card.draggable = true;
  card.addEventListener('dragstart', (event) => {
    event.dataTransfer.setData('text/plain', `${prefix}${index}`);
    event.dataTransfer.effectAllowed = 'move';
    card.classList.add('dragging');
  });
  card.addEventListener('dragend', () => card.classList.remove('dragging'));
  card.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
    showEdge(card, event.clientY);
  });
  card.addEventListener('dragleave', (event) => {
    if (!card.contains(event.relatedTarget)) clearEdges(card);
  });
  card.addEventListener('drop', (event) => {
    event.preventDefault();
    clearEdges(card);
    const from = draggedIndex(event.dataTransfer.getData('text/plain'), prefix);
    if (from !== null) onDrop(from, index);
  });
}
