import { describe, expect, it } from 'vitest';
import { escapeHtml } from '../../../src/lib/escape.js';
import { logClass } from '../../../src/panes/console.js';

describe('escapeHtml', () => {
  it('escapes the five markup characters, ampersand first', () => {
    expect(escapeHtml(`<a href="x">Tom & Jerry's</a>`)).toBe(
      '&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#039;s&lt;/a&gt;',
    );
    expect(escapeHtml('&lt;')).toBe('&amp;lt;');
  });

  it('turns missing values into empty text', () => {
    expect(escapeHtml(undefined)).toBe('');
    expect(escapeHtml(null)).toBe('');
    expect(escapeHtml(42)).toBe('42');
  });
});

describe('log line colour', () => {
  it.each([
    ['[WorkspaceManager] Step 1 failed [ERROR] boom', '', 'error'],
    ['[WorkspaceManager] Step 1: Executing action', '', ''],
    ['[SUCCESS] done [SYSTEM]', '', 'success'],
    ['[SYSTEM] ready', '', 'system'],
    ['plain', 'error', 'error'],
    ['[SYSTEM] but told success', 'success', 'success'],
    ['[SUCCESS] but told error', 'error', 'error'],
  ])('%s (kind %s) is %s', (text, kind, expected) => {
    expect(logClass(text, kind)).toBe(expected);
  });
});
