// Element references, looked up once while the script module is evaluated and kept. Modules
// that build their own panes may register further ids with lookupElements.
export const els = {};

export function lookupElements(ids) {
  for (const id of ids) els[id] = document.getElementById(id);
  return els;
}

// The kept reference, or a fresh lookup when the element was not there (or was replaced).
export function byId(id) {
  const kept = els[id];
  if (kept?.isConnected) return kept;
  els[id] = document.getElementById(id);
  return els[id];
}
