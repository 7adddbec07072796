// The language catalogues: loading, checking, choosing and applying them, and looking texts up.
import { state } from '../page/state.js';

export const LANGUAGES = [
  { code: 'en', name: 'English' },
  { code: 'es', name: 'Español' },
  { code: 'pt-BR', name: 'Português (Brasil)' },
  { code: 'nl', name: 'Nederlands' },
  { code: 'de', name: 'Deutsch' },
  { code: 'pl', name: 'Polski' },
];

export const KEY_PATTERN = /^[a-z0-9_-]+(\.[a-z0-9_-]+)*$/;
export const MAX_KEY_LENGTH = 128;

export function isSupportedLanguage(code) {
  return LANGUAGES.some((language) => language.code === code);
}

export async function loadCatalogue(code) {
  try {
    const response = await fetch(`/src/locales/${code}.json`);
    if (!response.ok) {
      console.error(`[i18n] Failed to fetch bundle for locale "${code}": HTTP ${response.status}`);
      return {};
    }
    return await response.json();
  } catch (error) {
    console.error(`[i18n] Error loading bundle for locale "${code}":`, error);
    return {};
  }
}

function valueKind(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'object';
  return typeof value;
}

export function validateCatalogue(catalogue, englishKeys) {
  const errors = [];
  const keys = Object.keys(catalogue);
  const english = new Set(englishKeys);
  const own = new Set(keys);
  for (const key of englishKeys) if (!own.has(key)) errors.push(`Missing key: "${key}"`);
  for (const key of keys) if (!english.has(key)) errors.push(`Extra key: "${key}"`);
  for (const key of keys) {
    const value = catalogue[key];
    if (typeof value !== 'string') {
      errors.push(`Invalid value for key "${key}": expected a string, got ${valueKind(value)}`);
    }
  }
  for (const key of keys) {
    if (key.length > MAX_KEY_LENGTH) {
      errors.push(`Key exceeds ${MAX_KEY_LENGTH} characters: "${key}" (${key.length} chars)`);
    }
    if (!KEY_PATTERN.test(key)) errors.push(`Key does not match dot-notation pattern: "${key}"`);
  }
  return { valid: errors.length === 0, errors };
}

function lookup(catalogue, key) {
  const text = catalogue?.[key];
  return typeof text === 'string' && text !== '' ? text : null;
}

function textFor(key) {
  return lookup(state.catalogue, key) ?? lookup(state.englishCatalogue, key);
}

// On Linux a key's ".linux" variant, where the catalogue has one, replaces the Windows wording.
export function translate(key, values = {}) {
  const variant = state.platform === 'linux' ? textFor(`${key}.linux`) : null;
  let text = variant ?? textFor(key) ?? key;
  for (const [name, value] of Object.entries(values)) {
    text = text.split(`{{${name}}}`).join(String(value));
  }
  return text;
}

const ATTRIBUTE_ENTRY = /^\[(\w+)\](.+)$/;

// Resets every marked element from the catalogue in use, also those whose text the page has
// replaced since (indicators, editor headings).
export function applyTranslations(root = document) {
  for (const element of root.querySelectorAll('[data-i18n]')) {
    const entries = element
      .getAttribute('data-i18n')
      .split(';')
      .map((entry) => entry.trim())
      .filter(Boolean);
    for (const entry of entries) {
      const attribute = ATTRIBUTE_ENTRY.exec(entry);
      if (attribute) element.setAttribute(attribute[1], translate(attribute[2]));
      else element.textContent = translate(entry);
    }
  }
}

async function chooseCatalogue(code) {
  const loaded = await loadCatalogue(code);
  if (code === 'en') return loaded;
  if (Object.keys(loaded).length === 0) {
    console.warn(`[i18n] Bundle for "${code}" is empty or failed to load. Falling back to English.`);
    return state.englishCatalogue;
  }
  const { valid, errors } = validateCatalogue(loaded, Object.keys(state.englishCatalogue));
  if (valid) return loaded;
  console.warn(`[i18n] Bundle validation failed for "${code}". Falling back to English.`);
  for (const error of errors) console.warn(`[i18n]   ${error}`);
  return state.englishCatalogue;
}

export async function applyLanguage(code) {
  let chosen = code;
  if (!isSupportedLanguage(chosen)) {
    console.warn(`[i18n] Unsupported locale "${code}", falling back to "en".`);
    chosen = 'en';
  }
  state.catalogue = await chooseCatalogue(chosen);
  applyTranslations();
}

// Evaluated with the module: the English catalogue is both the fallback and the first in use.
export function startEnglishLoad() {
  return loadCatalogue('en').then((english) => {
    state.englishCatalogue = english;
    state.catalogue = english;
    return english;
  });
}
