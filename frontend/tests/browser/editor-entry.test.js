import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { consoleLines, useBrowser } from './page-harness.js';
import { activeStepIndex, openForEdit, openNewEditor, recordAlerts, stepCard, stepTitles } from './editor-driver.js';

const SHOTS = resolve(import.meta.dirname, 'screenshots');
const SCREENSHOT = resolve(SHOTS, 'editor-step-open.png');

const session = useBrowser({ beforeAll, afterAll });
let page;
let errors;

beforeEach(async () => {
  ({ page, errors } = await session.open());
});

afterEach(async () => {
  expect(errors).toEqual([]);
  await page.close();
});

describe('saving without id or name', () => {
  it('alerts and focuses the missing field, sending nothing', async () => {
    const alerts = recordAlerts(page);
    await openNewEditor(page);
    const focused = () => page.evaluate(() => document.activeElement?.id);

    await page.click('#btn-editor-save');
    await page.fill('#ws-input-id', '---');
    await expect(page.inputValue('#ws-input-id')).resolves.toBe('');
    await page.click('#btn-editor-save');
    expect(await focused()).toBe('ws-input-id');

    await page.fill('#ws-input-id', 'flow');
    await page.fill('#ws-input-name', '   ');
    await page.click('#btn-editor-save');
    expect(await focused()).toBe('ws-input-name');

    const idAlert = 'Please specify a unique Context ID (lowercase letters, numbers, and underscores).';
    expect(alerts).toEqual([idAlert, idAlert, 'Please specify a Context display Name.']);
    expect((await consoleLines(page)).some((line) => line.includes('Serializing'))).toBe(false);
    await expect(page.isVisible('#tab-editor')).resolves.toBe(true);
  });
});

describe('entry states and cloning', () => {
  it('clones a context without its id and hotkey, and returns the select to its empty option', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await expect(page.isVisible('#clone-context-container')).resolves.toBe(false);
    await expect(page.textContent('#editor-title')).resolves.toBe('Edit Context: Developer Flow - Notepad Focus');

    await openNewEditor(page);
    await expect(page.textContent('#editor-title')).resolves.toBe('Create Context');
    await expect(page.isVisible('#btn-editor-delete-ws')).resolves.toBe(false);
    await expect(page.inputValue('#ws-input-hotkey')).resolves.toBe('Ctrl+Alt+S');
    const choices = await page.$$eval('#clone-context-select option', (options) => options.map((option) => option.textContent));
    expect(choices).toEqual([
      'Select a context...',
      'Battlefield 6 (EA Game)',
      'Call of Duty: Cold War (Battle.net)',
      'Creative Studio - Web Design',
      'Developer Flow - Notepad Focus',
      'Gears of War Reloaded (Xbox Game)',
      'The First Descendant (Steam Game)',
    ]);

    await page.selectOption('#clone-context-select', 'web_design_flow');
    await expect(page.inputValue('#clone-context-select')).resolves.toBe('');
    await expect(page.inputValue('#ws-input-id')).resolves.toBe('');
    await expect(page.inputValue('#ws-input-hotkey')).resolves.toBe('');
    await expect(page.inputValue('#ws-input-name')).resolves.toBe('Creative Studio - Web Design');
    await expect(page.$eval('#ws-input-id', (input) => input.readOnly)).resolves.toBe(false);
    await expect(page.isVisible('#btn-editor-delete-ws')).resolves.toBe(false);
    expect(await stepTitles(page)).toEqual(['Step 1: chrome.exe', 'Step 2: notepad.exe']);
    expect(await consoleLines(page)).toContain(
      '[SYSTEM] Cloned configuration from "Creative Studio - Web Design". Context ID and Hotkey have been left blank.',
    );

    await page.fill('#ws-input-id', 'web_copy');
    await page.fill('#ws-input-name', 'Web Copy');
    await page.click('#btn-editor-save');
    await page.locator('#context-list-container .ws-card-title', { hasText: 'Web Copy' }).waitFor();
    await expect(page.locator('#context-list-container .ws-card-title', { hasText: 'Creative Studio' }).count()).resolves.toBe(1);
  });
});

describe('capturing open windows', () => {
  it('adds one application step per window after the existing steps and opens the first', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await page.click('#btn-editor-capture-layout');
    await page.locator('#editor-step-fields-container').waitFor({ state: 'visible' });
    expect(await stepTitles(page)).toEqual([
      'Step 1: powershell.exe',
      'Step 2: notepad.exe',
      'Step 3: Code.exe',
      'Step 4: chrome.exe',
    ]);
    expect(await activeStepIndex(page)).toBe(2);
    await expect(page.inputValue('#step-input-type')).resolves.toBe('application');
    await expect(page.inputValue('#win-input-title')).resolves.toBe('Visual Studio Code');
    const lines = await consoleLines(page);
    expect(lines).toContain('[SYSTEM] Capturing active desktop application windows...');
    expect(lines).toContain('[SUCCESS] Captured 2 active window layouts successfully into steps!');
  });
});

describe('the step panel', () => {
  it('looks right with a window-placing step open', async () => {
    await openForEdit(page, 'Creative Studio - Web Design');
    await page.click('#btn-editor-add-teardown');
    await page.fill('#teardown-input-proc', 'notepad.exe');
    await stepCard(page, 0).click();
    await page.locator('#editor-quadrant-helper [data-preset="left-half"]').click();
    await expect(page.isVisible('#editor-teardown-fields-container')).resolves.toBe(false);
    await expect(page.textContent('#step-fields-header')).resolves.toBe('Edit Launch Step #1');
    await expect(page.inputValue('#step-input-args')).resolves.toContain('--new-window, ');
    await page.mouse.move(0, 0);
    // Tall enough to show the whole panel above the console.
    mkdirSync(SHOTS, { recursive: true });
    await page.setViewportSize({ width: 1600, height: 1450 });
    await page.screenshot({ path: SCREENSHOT });
  });
});
