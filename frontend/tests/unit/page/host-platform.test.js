import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import { applyHostInfo } from '../../../src/page/host-platform.js';
import { applyTranslations } from '../../../src/lib/i18n.js';
import { loadPage } from '../page-fixture.js';

const german = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../src/locales/de.json'), 'utf8'));
const placeholderOf = (id) => document.getElementById(id).getAttribute('placeholder');
const textOf = (key) => document.querySelector(`[data-i18n="${key}"]`).textContent;

let state;
beforeEach(() => {
  state = loadPage();
  applyTranslations();
});

describe('the host platform', () => {
  it('keeps the Windows wording and folder while the host says nothing else', () => {
    applyHostInfo({ version: '1.2.2', build: 'abc' });
    expect(textOf('settings.auto.start.app.desc')).toBe('Launch Vornhall automatically when you sign in to Windows.');
    expect(placeholderOf('step-input-exec')).toBe('e.g. C:\\Windows\\System32\\notepad.exe');
    expect(document.getElementById('settings-storage-folder').value).toBe('%APPDATA%\\Vornhall\\contexts\\');
  });

  it('words sign-in, the focus hint and the placeholders for Linux in the language in use', () => {
    state.catalogue = german;
    applyHostInfo({ platform: 'linux', storage_folder: '/home/ann/.config/Vornhall/workspaces/' });
    expect(document.getElementById('settings-storage-folder').value).toBe('/home/ann/.config/Vornhall/workspaces/');
    expect(textOf('settings.auto.start.app.desc')).toBe(german['settings.auto.start.app.desc.linux']);
    expect(textOf('automation.focus.rules.desc')).toContain('gnome-text-editor');
    expect(placeholderOf('step-input-exec')).toBe('z. B. /usr/bin/gnome-text-editor');
    expect(placeholderOf('win-input-title')).toBe('z. B. Text Editor');
    expect(placeholderOf('teardown-input-proc')).toBe('z. B. gnome-text-editor');
    // Texts without a Linux wording stay as they are.
    expect(placeholderOf('ws-input-hotkey')).toBe(german['editor.field.hotkey.placeholder']);
  });
});
