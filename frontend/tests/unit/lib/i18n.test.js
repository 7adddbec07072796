import { beforeEach, describe, expect, it } from 'vitest';
import { applyTranslations, translate, validateCatalogue } from '../../../src/lib/i18n.js';
import { state } from '../../../src/page/state.js';

describe('translate', () => {
  beforeEach(() => {
    state.englishCatalogue = {
      'editor.title.edit': 'Edit Context: {{name}}',
      'contexts.card.apps': '{{count}} GUI Application{{plural}}',
      'status.active.none': 'Active: None',
      'only.english': 'English only',
    };
    state.catalogue = {
      'editor.title.edit': 'Kontext bearbeiten: {{name}}',
      'status.active.none': '',
      'contexts.card.apps': '{{count}} GUI-App{{plural}} ({{count}})',
    };
  });

  it('fills every occurrence of each named value', () => {
    expect(translate('editor.title.edit', { name: 'Dev <Flow>' })).toBe('Kontext bearbeiten: Dev <Flow>');
    expect(translate('contexts.card.apps', { count: 2, plural: 's' })).toBe('2 GUI-Apps (2)');
  });

  it('leaves placeholders without a value as they are', () => {
    expect(translate('editor.title.edit')).toBe('Kontext bearbeiten: {{name}}');
  });

  it('falls back to English for a missing or empty text, then to the key', () => {
    expect(translate('status.active.none')).toBe('Active: None');
    expect(translate('only.english')).toBe('English only');
    expect(translate('no.such.key')).toBe('no.such.key');
  });
});

describe('validateCatalogue', () => {
  const english = ['a.one', 'a.two', 'b.three'];

  it('accepts a catalogue with exactly the English keys and texts', () => {
    expect(validateCatalogue({ 'a.two': 'x', 'a.one': 'y', 'b.three': '' }, english)).toEqual({
      valid: true,
      errors: [],
    });
  });

  it('reports missing, extra, non-text and malformed keys in that order', () => {
    const longKey = 'k'.repeat(129);
    const catalogue = {
      'a.one': 1,
      'b.three': null,
      'Editor.Title': 'x',
      [longKey]: 'y',
      'c.flag': true,
      'c.list': ['x'],
    };
    expect(validateCatalogue(catalogue, english).errors).toEqual([
      'Missing key: "a.two"',
      'Extra key: "Editor.Title"',
      `Extra key: "${longKey}"`,
      'Extra key: "c.flag"',
      'Extra key: "c.list"',
      'Invalid value for key "a.one": expected a string, got number',
      'Invalid value for key "b.three": expected a string, got null',
      'Invalid value for key "c.flag": expected a string, got boolean',
      'Invalid value for key "c.list": expected a string, got object',
      'Key does not match dot-notation pattern: "Editor.Title"',
      `Key exceeds 128 characters: "${longKey}" (129 chars)`,
    ]);
  });

  it.each(['a..b', '.a', 'a.', 'a b', 'a.B', 'ä.b'])('rejects the key %j', (key) => {
    const { errors } = validateCatalogue({ [key]: 'x' }, [key]);
    expect(errors).toEqual([`Key does not match dot-notation pattern: "${key}"`]);
  });

  it('accepts a key of exactly 128 characters with digits, underscores and hyphens', () => {
    const key = `a_1-b.${'c'.repeat(122)}`;
    expect(key).toHaveLength(128);
    expect(validateCatalogue({ [key]: 'x' }, [key]).valid).toBe(true);
  });
});

describe('applyTranslations', () => {
  it('sets texts and attributes from the marks, replacing child elements', () => {
    state.englishCatalogue = { 'tooltip.close': 'Close', 'nav.help': 'Help & Manual', 'p.h': 'e.g. x' };
    state.catalogue = { 'tooltip.close': 'Schließen', 'nav.help': 'Hilfe & Handbuch' };
    document.body.innerHTML = `
      <button id="b" data-i18n=" [title]tooltip.close ; nav.help ;"><b>old</b></button>
      <input id="i" data-i18n="[placeholder]p.h">`;
    applyTranslations();
    const button = document.getElementById('b');
    expect(button.getAttribute('title')).toBe('Schließen');
    expect(button.innerHTML).toBe('Hilfe &amp; Handbuch');
    expect(document.getElementById('i').getAttribute('placeholder')).toBe('e.g. x');
  });
});
