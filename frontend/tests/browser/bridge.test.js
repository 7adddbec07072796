import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, openPage, useBrowser } from './page-harness.js';
import { fakeBridge } from './fake-bridge.js';

const session = useBrowser({ beforeAll, afterAll });

const CONTEXTS = [
  { workspace_id: 'alpha', name: 'Alpha <b>bold</b>', hotkey: '', launch_sequence: [] },
  { workspace_id: 'beta', name: 'Beta', hotkey: 'Ctrl+Alt+B', launch_sequence: [] },
];

const calls = (page, name) =>
  page.evaluate((wanted) => window.__calls.filter(([called]) => called === wanted).map(([, args]) => args), name);

describe('bridge mode', () => {
  it('uses the host, streams its log lines and follows open_settings', async () => {
    const { page, errors } = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS }) });
    const lines = await consoleLines(page);
    expect(lines).toContain('[ERROR] Failed to query monitors: no display');
    expect(lines.at(-1)).toBe('[SYSTEM] Dynamic IPC Event Hook active. Logs from engine will stream live!');
    expect(lines.join('\n')).not.toContain('simulator');
    expect(await page.textContent('#brand-version')).toBe('v1.2.2 ( test )');
    expect(await page.locator('.ws-card-title').first().textContent()).toBe('Alpha <b>bold</b>');
    expect(await page.locator('.ws-badge').first().textContent()).toBe('No Hotkey');

    await page.evaluate(() => {
      window.__emit('backend_log', '[WorkspaceManager] Step 2 [ERROR] failed <script>');
      window.__emit('backend_log', '[WorkspaceManager] Step 2: Executing action');
    });
    const entries = await page.$$eval('.log-msg', (nodes) => nodes.slice(-2).map((node) => [node.className, node.textContent]));
    expect(entries).toEqual([
      ['log-msg error', '[WorkspaceManager] Step 2 [ERROR] failed <script>'],
      ['log-msg', '[WorkspaceManager] Step 2: Executing action'],
    ]);

    await page.evaluate(() => window.__emit('open_settings'));
    expect(await page.getAttribute('#tab-settings', 'class')).toContain('active');

    await page.click('#btn-minimize');
    await page.click('#btn-close');
    expect(await calls(page, 'minimise')).toHaveLength(1);
    expect(await calls(page, 'quit')).toHaveLength(1);

    await page.clock.runFor(2000);
    expect(await page.textContent('#cpu-percent-text')).toBe('13%');
    expect(await page.textContent('#mem-details-text')).toBe('7.7 / 15.9 GB');
    expect(await page.textContent('#net-down-text')).toBe('1.5 KB/s');
    expect(await page.textContent('#net-up-text')).toBe('0 B/s');
    expect(await page.$eval('#net-up-bar', (bar) => bar.style.width)).toBe('0%');
    expect(await page.$eval('#docker-indicator-dot', (dot) => dot.style.backgroundColor)).toBe(
      'var(--color-emerald)',
    );
    expect(errors.filter((error) => !error.includes('[Battle.net]'))).toEqual([]);
    await page.close();
  });

  it('leaves the window buttons and dragging to a frame that has its own title bar', async () => {
    const header = (page) =>
      page.evaluate(() => ({
        buttons: getComputedStyle(document.querySelector('.window-controls')).display,
        region: getComputedStyle(document.querySelector('#app-header')).getPropertyValue('-webkit-app-region'),
      }));
    const framed = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS, appInfo: { window_title_bar: true } }) });
    await framed.page.waitForFunction(() => document.body.classList.contains('window-title-bar'));
    expect(await header(framed.page)).toEqual({ buttons: 'none', region: 'no-drag' });
    await framed.page.mouse.move(100, 20);
    await framed.page.mouse.down();
    await framed.page.mouse.up();
    expect(await calls(framed.page, 'startDrag')).toEqual([]);
    await framed.page.close();

    const frameless = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS }) });
    await frameless.page.waitForFunction(() => window.__calls.some(([name]) => name === 'GetAppInfo'));
    expect(await header(frameless.page)).toEqual({ buttons: 'flex', region: 'drag' });
    await frameless.page.mouse.move(100, 20);
    await frameless.page.mouse.down();
    await frameless.page.mouse.up();
    expect(await calls(frameless.page, 'startDrag')).toHaveLength(1);
    await frameless.page.close();
  });

  it('starts on Settings when the tray opens the window on #settings, and drops the mark', async () => {
    const opened = await openPage(session.browser.context, `${session.url}#settings`, {
      bridge: fakeBridge({ contexts: CONTEXTS }),
    });
    expect(await opened.page.getAttribute('#tab-settings', 'class')).toContain('active');
    expect(await opened.page.getAttribute('#tab-contexts', 'class')).not.toContain('active');
    expect(opened.page.url()).toBe(session.url);
    await opened.page.close();

    const plain = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS }) });
    expect(await plain.page.getAttribute('#tab-settings', 'class')).not.toContain('active');
    await plain.page.close();
  });

  it('builds the cards and rule rows only once both the settings and the contexts have arrived', async () => {
    const contexts = [...CONTEXTS, { workspace_id: 'game', name: 'Game', launch_sequence: [{ type: 'xbox_game' }] }];
    const page = await session.browser.context.newPage();
    await page.addInitScript(fakeBridge({ contexts, holdSettings: true, viewMode: 'game' }));
    await page.goto(session.url);
    await page.waitForFunction(() => window.__calls.some(([name]) => name === 'GetWorkspaces'));
    await page.waitForFunction(() => window.__calls.some(([name]) => name === 'GetAppInfo'));
    expect(await page.locator('#context-list-container > *').count()).toBe(0);
    expect(await page.locator('#automations-rules-container > *').count()).toBe(0);

    await page.evaluate(() => window.__releaseSettings());
    await page.locator('#context-list-container .ws-card').first().waitFor();
    expect(await page.locator('#context-list-container .ws-card-id').allTextContents()).toEqual(['game']);
    expect(await page.textContent('#context-mode-label')).toBe('Game Mode');
    expect(await page.locator('#automations-rules-container .automation-empty').count()).toBe(1);
    await page.close();
  });

  it('shows an English page for a locale the page does not support', async () => {
    const { page, messages } = await session.open({ bridge: fakeBridge({ locale: 'fr', contexts: CONTEXTS }) });
    expect(await page.textContent('.nav-item[data-tab="tab-contexts"] span')).toBe('Contexts');
    expect(messages).toContain('[i18n] Unsupported locale "fr", falling back to "en".');
    await page.close();
  });

  it('saves the whole settings record on every keystroke of a trigger rule', async () => {
    const { page } = await session.open({ bridge: fakeBridge({ contexts: CONTEXTS }) });
    await page.click('.nav-item[data-tab="tab-automation"]');
    expect(await page.textContent('.automation-empty')).toBe(
      'No trigger rules defined yet. Add one below to enable auto-switching.',
    );
    await page.click('#btn-add-automation-rule');
    expect(await page.$$eval('.automation-select option', (options) => options.map((option) => option.value))).toEqual([
      'alpha',
      'beta',
    ]);
    await page.locator('.automation-input').pressSequentially('Notepad.EXE ');
    await page.selectOption('.automation-select', 'beta');

    const saves = await calls(page, 'SaveSettings');
    expect(saves).toHaveLength(1 + 'Notepad.EXE '.length + 1);
    expect(saves[0][0].trigger_rules).toEqual([{ process_name: '', workspace_id: 'alpha' }]);
    expect(saves.at(-1)[0]).toEqual({
      auto_start_docker: false,
      auto_start_app: false,
      trigger_rules: [{ process_name: 'notepad.exe', workspace_id: 'beta' }],
      locale: 'en',
    });
    expect(await page.inputValue('.automation-input')).toBe('Notepad.EXE ');

    // A later save carries the language chosen in the selector, so the next start keeps it.
    await page.click('.nav-item[data-tab="tab-settings"]');
    await page.selectOption('#settings-language-selector', 'de');
    await page.locator('.nav-item[data-tab="tab-contexts"] span', { hasText: 'Kontexte' }).waitFor();
    expect(await calls(page, 'SetLocale')).toEqual([['de']]);
    await page.click('.switch:has(#settings-auto-start-app)');
    const afterSwitch = (await calls(page, 'SaveSettings')).at(-1)[0];
    expect([afterSwitch.locale, afterSwitch.auto_start_app]).toEqual(['de', true]);
    expect((await page.$$eval('.log-msg', (nodes) => nodes.map((node) => node.textContent))).slice(-2)).toEqual([
      '[SYSTEM] Saving settings... Auto-Start Vornhall: ON',
      '[SUCCESS] Settings saved successfully.',
    ]);
    // Notifications are on while the stored settings say nothing of them; turning them off
    // stores it.
    expect(await page.isChecked('#settings-notifications')).toBe(true);
    await page.click('.switch:has(#settings-notifications)');
    expect((await calls(page, 'SaveSettings')).at(-1)[0].notifications).toBe(false);
    expect((await page.$$eval('.log-msg', (nodes) => nodes.map((node) => node.textContent))).slice(-2)).toEqual([
      '[SYSTEM] Saving settings... Desktop Notifications: OFF',
      '[SUCCESS] Settings saved successfully.',
    ]);

    await page.click('.nav-item[data-tab="tab-automation"]');
    await page.click('.automation-rule-row .btn-trash');
    expect(await page.locator('.automation-rule-row').count()).toBe(0);
    expect((await calls(page, 'SaveSettings')).at(-1)[0].trigger_rules).toEqual([]);
    await page.close();
  });
});
