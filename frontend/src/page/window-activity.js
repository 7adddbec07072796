// Whether anyone is using the page. The page is a dashboard that sits open all day, and in the
// web view every animation frame costs a full rendering update: ornaments rest while nobody uses
// the window (hidden, another window active, or no input for a while), and periodic work stops
// while it is hidden (minimised).
export const IDLE_CLASS = 'page-idle';
export const IDLE_AFTER_MS = 30_000;

const INPUT_EVENTS = ['pointermove', 'pointerdown', 'keydown', 'wheel'];

let lastInput = 0;
let idleTimer = null;

export function isWindowShown() {
  return document.visibilityState !== 'hidden';
}

// `listener` runs whenever the window is shown, hidden, focused or left; the answer stops that.
export function onWindowActivity(listener) {
  document.addEventListener('visibilitychange', listener);
  window.addEventListener('focus', listener);
  window.addEventListener('blur', listener);
  return () => {
    document.removeEventListener('visibilitychange', listener);
    window.removeEventListener('focus', listener);
    window.removeEventListener('blur', listener);
  };
}

function isInUse() {
  return isWindowShown() && document.hasFocus() && performance.now() - lastInput < IDLE_AFTER_MS;
}

// One timer at a time, set for the moment the last input becomes old enough.
function markUse() {
  const inUse = isInUse();
  document.documentElement.classList.toggle(IDLE_CLASS, !inUse);
  clearTimeout(idleTimer);
  idleTimer = inUse ? setTimeout(markUse, lastInput + IDLE_AFTER_MS - performance.now()) : null;
}

function onInput() {
  const wasIdle = idleTimer === null;
  lastInput = performance.now();
  if (wasIdle) markUse();
}

// Marks the document while nobody uses the window, so style sheets can rest endless animations.
export function watchWindowActivity() {
  lastInput = performance.now();
  markUse();
  onWindowActivity(() => {
    if (document.hasFocus()) lastInput = performance.now();
    markUse();
  });
  for (const name of INPUT_EVENTS) window.addEventListener(name, onInput, { passive: true, capture: true });
}
