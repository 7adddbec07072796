import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import { registerTab, switchTab, wireNavigation } from '../../../src/page/tabs.js';
import { loadPage } from '../page-fixture.js';

let state;
let calls;
beforeEach(() => {
  state = loadPage();
  calls = [];
  registerTab('tab-templates', { shown: () => calls.push('templates shown') });
  registerTab('tab-editor', {
    shown: () => calls.push(`editor shown, active ${document.getElementById('tab-editor').classList.contains('active')}`),
    chosenFromMenu: () =>
      calls.push(`editor chosen, active ${document.getElementById('tab-editor').classList.contains('active')}`),
  });
  registerTab('tab-contexts', {});
  wireNavigation();
});

const activeIds = (selector, key) =>
  [...document.querySelectorAll(`${selector}.active`)].map((node) => (key ? node.dataset[key] : node.id));

describe('tab registry', () => {
  it('marks the tab and its menu item and runs only that view after the switch', () => {
    switchTab('tab-templates');
    expect(state.currentTab).toBe('tab-templates');
    expect(activeIds('.tab-pane')).toEqual(['tab-templates']);
    expect(activeIds('.nav-item', 'tab')).toEqual(['tab-templates']);
    switchTab('tab-settings');
    expect(calls).toEqual(['templates shown']);
  });

  it("runs a menu item's own step before the switch, and not on a switch from code", () => {
    document.getElementById('nav-btn-create').click();
    switchTab('tab-editor');
    expect(calls).toEqual(['editor chosen, active false', 'editor shown, active true', 'editor shown, active true']);
  });

  it('opens the manual shipped beside the page from its menu item without leaving the tab', () => {
    backend.openURL = vi.fn(async () => {});
    document.getElementById('nav-btn-manual').click();
    expect(backend.openURL).toHaveBeenCalledOnce();
    expect(backend.openURL).toHaveBeenCalledWith(new URL('manual.html', document.baseURI).href);
    expect(state.currentTab).toBe('tab-contexts');
  });
});
