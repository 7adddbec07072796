// Loads the real page markup into the test document and resets the shared state.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defaultSettings, state } from '../../src/page/state.js';
import { backend } from '../../src/backend/facade.js';

const markup = readFileSync(resolve(import.meta.dirname, '../../index.html'), 'utf8');
const body = markup.slice(markup.indexOf('<body>') + 6, markup.indexOf('</body>'));
const english = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../src/locales/en.json'), 'utf8'));

export function loadPage() {
  document.body.innerHTML = body;
  Object.assign(state, {
    contextList: [],
    activeContext: null,
    currentTab: 'tab-contexts',
    dockerStatus: 'Unknown',
    battleNetIcon: '',
    defaultIcon: '',
    pageSettings: defaultSettings(),
    catalogue: english,
    englishCatalogue: english,
    platform: 'windows',
  });
  for (const key of Object.keys(backend)) delete backend[key];
  return state;
}

export const textsOf = (selector) => [...document.querySelectorAll(selector)].map((node) => node.textContent.trim());
