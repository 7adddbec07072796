// The language selector of the Settings pane.
import { byId } from '../lib/dom.js';
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { applyLanguage, LANGUAGES } from '../lib/i18n.js';
import { state } from '../page/state.js';
import { renderContexts } from './contexts.js';
import { renderRules } from './automation.js';

const selector = () => byId('settings-language-selector');

export function languagesByName() {
  return [...LANGUAGES].sort((a, b) => a.name.localeCompare(b.name));
}

async function onLanguageChange(event) {
  const select = event.target;
  const previous = state.selectedLanguage;
  const code = select.value;
  try {
    await backend.setLocale(code);
    await applyLanguage(code);
    state.selectedLanguage = code;
    state.pageSettings.locale = code;
    renderContexts();
    renderRules();
  } catch (error) {
    appendLog(`[ERROR] Failed to set locale: ${error.message}`, 'error');
    select.value = previous;
  }
}

export function wireLanguageSelector() {
  const select = selector();
  if (!select) return;
  select.replaceChildren(
    ...languagesByName().map(({ code, name }) => {
      const option = document.createElement('option');
      option.value = code;
      option.textContent = name;
      return option;
    }),
  );
  backend
    .getLocale()
    .then((code) => {
      select.value = code;
      state.selectedLanguage = code;
    })
    .catch(() => {
      select.value = 'en';
      state.selectedLanguage = 'en';
    });
  select.addEventListener('change', onLanguageChange);
}
