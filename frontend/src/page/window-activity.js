// Whether anyone is looking at the page. The page is a dashboard that sits open all day, and every
// repaint costs the web view a full rendering update: ornaments stop while the window is not the
// active one, and periodic work stops while the window is hidden (minimised).
export const INACTIVE_CLASS = 'window-inactive';

export function isWindowShown() {
  return document.visibilityState !== 'hidden';
}

function isWindowActive() {
  return isWindowShown() && document.hasFocus();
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

function markActivity() {
  document.documentElement.classList.toggle(INACTIVE_CLASS, !isWindowActive());
}

// Marks the document while the window is inactive, so style sheets can stop endless animations.
export function watchWindowActivity() {
  markActivity();
  onWindowActivity(markActivity);
}
