// Tab switching and the navigation menu. Views register with their tab's id what to do when
// the tab is shown, and, for a menu item, what its click does first; this module knows no view.
import { backend } from '../backend/facade.js';
import { manualAddress } from '../lib/config.js';
import { state } from './state.js';

const views = new Map();

// `shown` runs on every switch to the tab; `chosenFromMenu` only when its menu item is clicked,
// before the switch.
export function registerTab(id, { shown, chosenFromMenu } = {}) {
  views.set(id, { shown, chosenFromMenu });
}

export function switchTab(id) {
  state.currentTab = id;
  for (const item of document.querySelectorAll('.nav-item')) {
    item.classList.toggle('active', item.dataset.tab === id);
  }
  for (const pane of document.querySelectorAll('.tab-pane')) {
    pane.classList.toggle('active', pane.id === id);
  }
  views.get(id)?.shown?.();
}

// A window opened on "#settings" (the tray's Settings while no window was open) starts on that
// tab; the mark is dropped so that a reload starts as usual.
export function showTabNamedInAddress() {
  if (location.hash !== '#settings') return;
  switchTab('tab-settings');
  history.replaceState(null, '', location.pathname + location.search);
}

export function wireNavigation() {
  for (const item of document.querySelectorAll('.nav-item')) {
    item.addEventListener('click', () => {
      if (item.id === 'nav-btn-manual') {
        backend.openURL(manualAddress()).catch(() => {});
        return;
      }
      const id = item.dataset.tab;
      if (!id) return;
      views.get(id)?.chosenFromMenu?.();
      switchTab(id);
    });
  }
}
