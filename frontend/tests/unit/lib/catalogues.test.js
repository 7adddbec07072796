import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { LANGUAGES, validateCatalogue } from '../../../src/lib/i18n.js';

const load = (code) =>
  JSON.parse(readFileSync(resolve(import.meta.dirname, `../../../src/locales/${code}.json`), 'utf8'));
const english = load('en');
const englishKeys = Object.keys(english);
const placeholders = (text) => text.match(/\{\{\w+\}\}/g) ?? [];
const PRODUCT_KEYS = [
  'app.title',
  'settings.auto.start.app.title',
  'settings.auto.start.app.desc',
  'settings.shortcuts.desc',
  'log.system.engine.connected',
  'log.system.settings.saving.app',
];

describe('language catalogues', () => {
  it('English holds the 254 keys of the page, their 7 Linux wordings, 18 of the command line and launchers and 4 of desktop notifications', () => {
    expect(englishKeys).toHaveLength(283);
  });

  describe.each(LANGUAGES.map(({ code }) => code))('%s', (code) => {
    const catalogue = load(code);

    it('holds exactly the English keys, each with a non-empty text', () => {
      expect(validateCatalogue(catalogue, englishKeys).errors).toEqual([]);
      const empty = Object.keys(catalogue).filter((key) => catalogue[key].trim() === '');
      expect(empty).toEqual([]);
    });

    it('keeps every placeholder of the English text', () => {
      const lost = englishKeys.flatMap((key) =>
        placeholders(english[key])
          .filter((placeholder) => !catalogue[key].includes(placeholder))
          .map((placeholder) => `${key} ${placeholder}`),
      );
      expect(lost).toEqual([]);
    });

    it('names the product where the English text does', () => {
      expect(PRODUCT_KEYS.filter((key) => !catalogue[key].includes('Vornhall'))).toEqual([]);
    });
  });

  // The tray reads these four texts from the same catalogues. Brazilian Portuguese keeps
  // "Configurações", the word Brazilian desktops use; "Definições" is the European form.
  it.each([
    ['en', 'Open', 'Manual', 'Settings', 'Exit'],
    ['de', 'Öffnen', 'Handbuch', 'Einstellungen', 'Beenden'],
    ['es', 'Abrir', 'Manual', 'Configuración', 'Salir'],
    ['nl', 'Openen', 'Handleiding', 'Instellingen', 'Afsluiten'],
    ['pl', 'Otwórz', 'Instrukcja', 'Ustawienia', 'Wyjdź'],
    ['pt-BR', 'Abrir', 'Manual', 'Configurações', 'Sair'],
  ])('%s names the tray items', (code, open, manual, settings, exit) => {
    const catalogue = load(code);
    const keys = ['tray.open', 'tray.manual', 'tray.settings', 'tray.exit'];
    expect(keys.map((key) => catalogue[key])).toEqual([open, manual, settings, exit]);
  });
});
