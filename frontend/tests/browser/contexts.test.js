import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, texts, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

const card = (page, id) => page.locator('.ws-card', { has: page.locator('.ws-card-id', { hasText: id }) });
const newLines = async (page, before) => (await consoleLines(page)).slice(before);

describe('contexts pane', () => {
  it('switches between work and game contexts and keeps the mode in the settings', async () => {
    const { page, errors } = await session.open();
    const summaries = await texts(page, '.ws-card:first-child .ws-summary');
    expect(summaries).toEqual(['1 GUI Application', '1 Background Process', '0 Browser URLs']);
    expect(await page.locator('#context-list-container .ws-badge').allTextContents()).toEqual([
      'Ctrl+Alt+N',
      'Ctrl+Alt+W',
    ]);

    await page.click('#filter-toggle');
    expect(await page.textContent('#context-mode-label')).toBe('Game Mode');
    expect(await texts(page, '#context-list-container .ws-card-id')).toEqual([
      'steam_descendant',
      'gears_of_war_xbox',
      'battlefield_ea',
      'cold_war_bnet',
    ]);
    const badges = await page.$$eval('#context-list-container .ws-card', (cards) =>
      cards.map((node) => [...node.querySelectorAll('.ws-logo-badge')].map((badge) => badge.className)),
    );
    expect(badges).toEqual([
      ['ws-logo-badge badge-steam'],
      ['ws-logo-badge badge-xbox'],
      ['ws-logo-badge badge-ea'],
      ['ws-logo-badge badge-battlenet'],
    ]);
    expect(await page.locator('#context-list-container .ws-icon-box img').count()).toBe(4);

    // The Templates pane reads the same record: its own filter is untouched.
    await page.click('.nav-item[data-tab="tab-templates"]');
    expect(await page.textContent('#template-mode-label')).toBe('Work Mode');
    await page.click('.nav-item[data-tab="tab-contexts"]');
    expect(await page.isChecked('#filter-contexts-mode')).toBe(true);
    expect(await page.locator('#context-list-container .ws-card').count()).toBe(4);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('activates notepad_dev_flow on the simulated timeline, then tears it down', async () => {
    const { page, errors } = await session.open();
    const before = (await consoleLines(page)).length;

    await card(page, 'notepad_dev_flow').locator('.ws-btn-activate').click();
    expect(await page.textContent('#indicator-text')).toBe('Engine: Activating...');
    expect(await page.getAttribute('#indicator-dot', 'class')).toBe('status-dot loading');
    await page.clock.runFor(0);
    const atStart = await newLines(page, before);
    expect(atStart).toEqual([
      '[SYSTEM] Dispatching activation request for workspace: "notepad_dev_flow"...',
      '[WorkspaceManager] Activating workspace "Developer Flow - Notepad Focus" (notepad_dev_flow)',
      '[WorkspaceManager] Step 1: Executing action (Type: background_process, Command: powershell.exe)',
    ]);

    await page.clock.runFor(1499);
    expect((await newLines(page, before)).some((line) => line.includes('Step 2'))).toBe(false);
    await page.clock.runFor(1);
    const atStep2 = (await newLines(page, before)).slice(atStart.length);
    expect(atStep2[0]).toBe(
      '[WorkspaceManager] Step 2: Executing action (Type: application, Command: notepad.exe)',
    );
    expect(atStep2[1]).toMatch(/^\[WorkspaceManager\] Application spawned successfully\. System Process ID \(PID\): \d{5}$/);
    expect(atStep2[2]).toMatch(/^\[WorkspaceManager\] Async Hook: Polling for window of PID \d{5} \(TitleMatch: "notepad"\)$/);

    await page.clock.runFor(1199);
    expect(await newLines(page, before)).not.toContain('[SUCCESS] Workspace is fully active and aligned!');
    await page.clock.runFor(1);
    const lines = await newLines(page, before);
    expect(lines).toContain('[WorkspaceManager] Async Hook Success: Positioned HWND at (X: 100, Y: 100, W: 960, H: 600)');
    expect(lines.at(-1)).toBe('[SUCCESS] Workspace is fully active and aligned!');
    await page.clock.runFor(0);

    const activeCard = card(page, 'notepad_dev_flow');
    expect(await activeCard.locator('.ws-btn-activate').textContent()).toBe('Active');
    expect(await activeCard.locator('.ws-btn-activate').isDisabled()).toBe(true);
    expect(await activeCard.getAttribute('class')).toContain('active');
    expect(await page.isVisible('#btn-teardown-all')).toBe(true);
    expect(await page.textContent('#indicator-text')).toBe('Engine: Running');
    expect(await page.textContent('#sidebar-active-ws')).toBe('Active: Developer Flow - Notepad Focus');

    const beforeTeardown = (await consoleLines(page)).length;
    await page.click('#btn-teardown-all');
    await page.clock.runFor(300);
    expect(await newLines(page, beforeTeardown)).toEqual([
      '[SYSTEM] Requesting teardown on active workspace: "Developer Flow - Notepad Focus"...',
      '[WorkspaceManager] Starting teardown of workspace "notepad_dev_flow"',
      '[SUCCESS] Teardown execution finalized!',
      '[WorkspaceManager] Teardown Step 1: Executing kill_process',
      '[WorkspaceManager] Forcefully cleaning up spawned process matching "notepad.exe"',
    ]);
    expect(await page.isVisible('#btn-teardown-all')).toBe(false);
    expect(await card(page, 'notepad_dev_flow').locator('.ws-btn-activate').textContent()).toBe('Activate');
    expect(await page.textContent('#indicator-text')).toBe('Engine: Ready');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('shows a steam activation without a process number', async () => {
    const { page } = await session.open();
    await page.click('#filter-toggle');
    const before = (await consoleLines(page)).length;
    await card(page, 'steam_descendant').locator('.ws-btn-activate').click();
    await page.clock.runFor(600);
    expect((await newLines(page, before)).slice(2, 6)).toEqual([
      '[WorkspaceManager] Step 1: Executing action (Type: steam_game, Command: 2074920)',
      '[WorkspaceManager] Launching Steam game via URL protocol: steam://rungameid/2074920',
      '[WorkspaceManager] Async Hook: Polling for window by TitleMatch: "The First Descendant"',
      expect.stringMatching(/^\[WorkspaceManager\] Async Hook: Target HWND \d{6} found\. Applying styles and positions\.$/),
    ]);
    await page.close();
  });
});
