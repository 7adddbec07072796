import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backend } from '../../../src/backend/facade.js';
import { applyTranslations } from '../../../src/lib/i18n.js';
import { loadPlacementLimits, wirePlacementLimits } from '../../../src/panes/placement-limits.js';
import { loadPage } from '../page-fixture.js';

const german = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../src/locales/de.json'), 'utf8'));
const LINE =
  "GNOME Shell runs without Vornhall's extension: only X11 (XWayland) windows can be placed (DISPLAY :0).";
const REFUSAL =
  'org.gnome.Shell did not answer org.gnome.Shell.Extensions.EnableExtension: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: {{no}} <b>Shell</b>';

const element = (id) => document.getElementById(id);
const card = () => ({
  card: !element('settings-placement-card').hidden,
  text: element('settings-placement-text').textContent,
  button: !element('btn-enable-extension').hidden,
});

let state;
beforeEach(() => {
  state = loadPage();
});

describe('placement card', () => {
  const hidden = { card: false, text: '', button: false };
  it.each([
    ['a desktop with nothing to tell', () => ({ text: '', can_enable_extension: false }), hidden],
    ['an offer without a line to show it with', () => ({ text: '', can_enable_extension: true }), hidden],
    ['a line with nothing to enable', () => ({ text: LINE, can_enable_extension: false }), { card: true, text: LINE, button: false }],
    ['a line with the extension to enable', () => ({ text: LINE, can_enable_extension: true }), { card: true, text: LINE, button: true }],
    ['an offer that is not exactly true', () => ({ text: LINE, can_enable_extension: 'yes' }), { card: true, text: LINE, button: false }],
    ['a host that answers null', () => null, hidden],
    ['a host that fails', () => { throw new Error('down'); }, hidden],
  ])('%s', async (_, answer, expected) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    backend.getPlacementLimits = async () => answer();
    await loadPlacementLimits();
    expect(card()).toEqual(expected);
    logged.mockRestore();
  });
});

describe('enabling the extension', () => {
  const outcome = () => element('settings-placement-outcome');
  const button = () => element('btn-enable-extension');

  beforeEach(async () => {
    backend.getPlacementLimits = async () => ({ text: LINE, can_enable_extension: true });
    await loadPlacementLimits();
    wirePlacementLimits();
  });

  it('holds the button while the desktop works, then says to log in again, in the language in use', async () => {
    let answer;
    backend.enableDesktopExtension = vi.fn(() => new Promise((resolve) => (answer = resolve)));
    button().click();
    expect(button().disabled).toBe(true);
    expect(outcome().hidden).toBe(true);

    answer(null);
    await vi.waitFor(() => expect(outcome().hidden).toBe(false));
    expect(outcome().textContent).toBe('The extension is enabled. Log out and log in again so that GNOME Shell loads it.');
    expect(outcome().classList.contains('success')).toBe(true);
    expect(button().hidden).toBe(true);
    expect(backend.enableDesktopExtension).toHaveBeenCalledTimes(1);

    state.catalogue = german;
    applyTranslations();
    expect(outcome().textContent).toBe(german['settings.placement.enabled']);
  });

  it("shows the desktop's error word for word and keeps the button for another try", async () => {
    backend.enableDesktopExtension = async () => {
      throw new Error(REFUSAL);
    };
    button().click();
    await vi.waitFor(() => expect(outcome().hidden).toBe(false));
    expect(outcome().textContent).toBe(`Not enabled: ${REFUSAL}`);
    expect(outcome().querySelector('b')).toBeNull();
    expect(outcome().classList.contains('error')).toBe(true);
    expect([button().hidden, button().disabled]).toEqual([false, false]);

    // A later change of language leaves the desktop's words alone.
    state.catalogue = german;
    applyTranslations();
    expect(outcome().textContent).toBe(`Not enabled: ${REFUSAL}`);
  });
});
