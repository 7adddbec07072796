import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, texts, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

describe('language selector', () => {
  it('lists the languages by name and switches to Deutsch and back', async () => {
    const { page, errors } = await session.open();
    expect(await texts(page, '#settings-language-selector option')).toEqual([
      'Deutsch',
      'English',
      'Español',
      'Nederlands',
      'Polski',
      'Português (Brasil)',
    ]);
    expect(await page.inputValue('#settings-language-selector')).toBe('en');

    await page.click('.nav-item[data-tab="tab-settings"]');
    await page.selectOption('#settings-language-selector', 'de');
    await page.locator('.nav-item[data-tab="tab-contexts"] span', { hasText: 'Kontexte' }).waitFor();
    expect(await page.getAttribute('#btn-close', 'title')).toBe('Schließen');
    expect(await page.locator('.switch-title').first().textContent()).toBe('Docker automatisch starten');
    await page.click('.nav-item[data-tab="tab-contexts"]');
    expect(await page.locator('.ws-btn-activate').first().textContent()).toBe('Aktivieren');
    expect(await texts(page, '.ws-card:first-child .ws-summary')).toEqual([
      '1 GUI-App',
      '1 Hintergrund-Batch',
      '0 Browser-URLs',
    ]);
    // The console's request lines follow the language too.
    await page.click('.nav-item[data-tab="tab-settings"]');
    await page.click('#btn-export-contexts');
    await page.locator('.log-msg', { hasText: 'Mock Export Contexts Triggered' }).waitFor();
    expect((await consoleLines(page)).slice(-2)).toEqual([
      'Export der Kontexte wird angefordert...',
      '[SYSTEM] Mock Export Contexts Triggered',
    ]);

    await page.selectOption('#settings-language-selector', 'en');
    await page.locator('.nav-item[data-tab="tab-contexts"] span', { hasText: 'Contexts' }).waitFor();
    expect(await page.getAttribute('#btn-close', 'title')).toBe('Close');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('puts the selector back and logs the error when the backend refuses a code', async () => {
    const { page } = await session.open();
    await page.click('.nav-item[data-tab="tab-settings"]');
    await page.$eval('#settings-language-selector', (select) => select.add(new Option('Français', 'fr')));
    await page.selectOption('#settings-language-selector', 'fr');
    await page.locator('.log-entry', { hasText: 'Failed to set locale' }).waitFor();
    expect((await consoleLines(page)).at(-1)).toBe('[ERROR] Failed to set locale: Unsupported locale: fr');
    expect(await page.inputValue('#settings-language-selector')).toBe('en');
    expect(await page.textContent('.nav-item[data-tab="tab-contexts"] span')).toBe('Contexts');
    await page.close();
  });
});
