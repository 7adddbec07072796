// The Settings pane's card on window placement: the desktop's line from the start of the console
// about what it cannot place and, when the desktop offers it (GNOME Shell without Vornhall's
// extension), the button that enables the extension, with the outcome of a click.
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { backend } from '../backend/facade.js';

// The card stays hidden when the desktop has nothing to tell or cannot be asked.
export async function loadPlacementLimits() {
  let limits = null;
  try {
    limits = await backend.getPlacementLimits();
  } catch (error) {
    console.error('[Settings] Failed to load the placement limits:', error);
  }
  const text = typeof limits?.text === 'string' ? limits.text : '';
  byId('settings-placement-card').hidden = text === '';
  byId('settings-placement-text').textContent = text;
  byId('btn-enable-extension').hidden = text === '' || limits.can_enable_extension !== true;
}

// The success text follows a later change of language; the desktop's error stays as it said it.
function showOutcome(kind, key, values) {
  const outcome = byId('settings-placement-outcome');
  outcome.className = `placement-outcome ${kind}`;
  if (values) outcome.removeAttribute('data-i18n');
  else outcome.setAttribute('data-i18n', key);
  outcome.textContent = translate(key, values);
  outcome.hidden = false;
}

async function onEnableExtension() {
  const button = byId('btn-enable-extension');
  button.disabled = true;
  try {
    await backend.enableDesktopExtension();
    showOutcome('success', 'settings.placement.enabled');
    // Done: the extension loads with the next session, so there is nothing left to click.
    button.hidden = true;
  } catch (error) {
    showOutcome('error', 'settings.placement.failed', { error: error.message });
  } finally {
    button.disabled = false;
  }
}

export function wirePlacementLimits() {
  byId('btn-enable-extension')?.addEventListener('click', onEnableExtension);
}
