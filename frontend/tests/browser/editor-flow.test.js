import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { consoleLines, useBrowser } from './page-harness.js';
import {
  activeStepIndex,
  contextCard,
  openForEdit,
  openNewEditor,
  ruleTitles,
  savedDocument,
  stepCard,
  stepTitles,
} from './editor-driver.js';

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

describe('creating a context', () => {
  it('saves a context with two steps and a teardown rule and lists it as a card', async () => {
    await openNewEditor(page);
    await page.fill('#ws-input-id', 'My Flow-2');
    await expect(page.inputValue('#ws-input-id')).resolves.toBe('myflow2');
    await page.fill('#ws-input-name', 'Morning <Focus>');
    await page.fill('#ws-input-hotkey', 'Ctrl+Alt+M');

    await page.click('#btn-editor-add-step');
    await page.selectOption('#step-input-type', 'application');
    await page.fill('#step-input-exec', 'C:\\Apps\\Editor\\code.exe');
    await page.click('#btn-editor-add-step');
    await page.fill('#step-input-exec', 'cmd.exe');
    await page.fill('#step-input-args', '/c, echo hi,,x');
    await page.check('#step-input-wait');
    expect(await stepTitles(page)).toEqual(['Step 1: code.exe', 'Step 2: cmd.exe']);

    await page.click('#btn-editor-add-teardown');
    await expect(page.isVisible('#editor-step-fields-container')).resolves.toBe(false);
    await page.fill('#teardown-input-proc', 'code.exe');
    expect(await ruleTitles(page)).toEqual(['code.exe']);

    await page.click('#btn-editor-save');
    await contextCard(page, 'Morning <Focus>').waitFor();
    const lines = await consoleLines(page);
    expect(lines).toContain('[SYSTEM] Serializing and writing workspace "Morning <Focus>" (myflow2)...');
    expect(lines).toContain('[SUCCESS] Workspace flow "Morning <Focus>" successfully compiled and persisted!');

    expect(await savedDocument(page, 'Morning <Focus>')).toEqual({
      workspace_id: 'myflow2',
      name: 'Morning <Focus>',
      hotkey: 'Ctrl+Alt+M',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: 'C:\\Apps\\Editor\\code.exe',
          arguments: [],
          wait_for_completion: false,
          window_rules: { title_match: '', monitor: 1, x: 100, y: 100, width: 900, height: 600 },
        },
        {
          step: 2,
          type: 'background_process',
          executable: 'cmd.exe',
          arguments: ['/c', 'echo hi', '', 'x'],
          wait_for_completion: true,
        },
      ],
      teardown_sequence: [{ type: 'kill_process', process_name: 'code.exe' }],
    });
  });

  it('switches a teardown rule to a command, keeping only the fields of a command', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await page.locator('#editor-teardown-nav-container .step-nav-card').first().click();
    await expect(page.isVisible('#teardown-proc-group')).resolves.toBe(true);
    await page.fill('#teardown-input-proc', '<img src=x onerror=alert(1)>');
    expect(await ruleTitles(page)).toEqual(['<img src=x onerror=alert(1)>']);
    await page.selectOption('#teardown-input-type', 'command');
    await expect(page.inputValue('#teardown-input-proc')).resolves.toBe('');
    await expect(page.isVisible('#teardown-proc-group')).resolves.toBe(false);
    await expect(page.isVisible('#teardown-exec-group')).resolves.toBe(true);
    await page.fill('#teardown-input-exec', 'C:\\Tools\\docker.exe');
    await page.fill('#teardown-input-args', 'compose, down');
    expect(await ruleTitles(page)).toEqual(['docker.exe']);
    await page.click('#btn-editor-save');
    const saved = await savedDocument(page, 'Developer Flow - Notepad Focus');
    expect(saved.teardown_sequence).toEqual([
      { type: 'command', executable: 'C:\\Tools\\docker.exe', arguments: ['compose', 'down'] },
    ]);
  });
});

describe('editing the launch steps', () => {
  it('reorders by the arrow buttons, the position field and drag and drop, renumbering each time', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await expect(page.isVisible('#btn-editor-delete-ws')).resolves.toBe(true);
    await expect(page.$eval('#ws-input-id', (input) => input.readOnly)).resolves.toBe(true);
    await page.click('#btn-editor-add-step');
    expect(await stepTitles(page)).toEqual(['Step 1: powershell.exe', 'Step 2: notepad.exe', 'Step 3: Empty']);
    await expect(stepCard(page, 0).locator('.nav-card-up').isDisabled()).resolves.toBe(true);
    await expect(stepCard(page, 2).locator('.nav-card-down').isDisabled()).resolves.toBe(true);

    await stepCard(page, 1).locator('.nav-card-up').click();
    expect(await stepTitles(page)).toEqual(['Step 1: notepad.exe', 'Step 2: powershell.exe', 'Step 3: Empty']);
    expect(await activeStepIndex(page)).toBe(0);
    await expect(page.isDisabled('#btn-step-move-up')).resolves.toBe(true);

    await page.fill('#step-input-position', '99');
    await page.dispatchEvent('#step-input-position', 'change');
    expect(await stepTitles(page)).toEqual(['Step 1: powershell.exe', 'Step 2: Empty', 'Step 3: notepad.exe']);
    await expect(page.inputValue('#step-input-position')).resolves.toBe('3');

    await stepCard(page, 0).dragTo(stepCard(page, 2));
    expect(await stepTitles(page)).toEqual(['Step 1: Empty', 'Step 2: notepad.exe', 'Step 3: powershell.exe']);
    expect(await activeStepIndex(page)).toBe(2);
    await expect(page.textContent('#step-fields-header')).resolves.toBe('Edit Launch Step #3');
    await expect(page.textContent('#step-position-total')).resolves.toBe('of 3');
  });

  it('shows the fields of the chosen type and fills defaults on a type change', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await stepCard(page, 0).click();
    const visible = (id) => page.isVisible(id);
    expect(await visible('#step-wait-container')).toBe(true);
    expect(await visible('#step-window-rules-container')).toBe(false);
    await expect(page.textContent('#step-exec-label')).resolves.toBe('Executable Path');

    await page.selectOption('#step-input-type', 'application');
    expect(await visible('#step-wait-container')).toBe(false);
    expect(await visible('#step-window-rules-container')).toBe(true);
    expect(await visible('#step-args-container')).toBe(true);
    const windowFields = () =>
      page.$$eval('#win-input-monitor, #win-input-x, #win-input-y, #win-input-w, #win-input-h', (inputs) =>
        inputs.map((input) => input.value),
      );
    expect(await windowFields()).toEqual(['1', '100', '100', '900', '600']);
    expect(await stepTitles(page)).toEqual(['Step 1: powershell.exe', 'Step 2: notepad.exe']);
    await expect(stepCard(page, 0).locator('.nav-card-tag').textContent()).resolves.toBe('APP');

    await page.selectOption('#step-input-type', 'steam_game');
    expect(await visible('#step-args-container')).toBe(false);
    await expect(page.textContent('#step-exec-label')).resolves.toBe('Steam App ID');

    await page.selectOption('#step-input-type', 'health_check');
    expect(await visible('#step-window-rules-container')).toBe(false);
    expect(await visible('#step-timeout-container')).toBe(true);
    await expect(page.textContent('#step-exec-label')).resolves.toBe('Web Address');

    await page.selectOption('#step-input-type', 'close_application');
    await expect(page.textContent('#step-exec-label')).resolves.toBe('Process Name');
    await expect(page.getAttribute('#step-input-exec', 'placeholder')).resolves.toBe('e.g. WhatsApp.exe or Discord.exe');

    await page.fill('#step-input-exec', '');
    await page.selectOption('#step-input-type', 'system_theme');
    await expect(page.inputValue('#step-input-exec')).resolves.toBe('dark');
    await expect(stepCard(page, 0).locator('.nav-card-title').textContent()).resolves.toBe('Step 1: dark');

    await page.click('#btn-editor-save');
    const [step] = (await savedDocument(page, 'Developer Flow - Notepad Focus')).launch_sequence;
    // Values of hidden groups stay in the document.
    expect(step).toMatchObject({
      type: 'system_theme',
      executable: 'dark',
      timeout_seconds: 15,
      wait_for_completion: true,
      window_rules: { title_match: '', monitor: 1, x: 100, y: 100, width: 900, height: 600 },
    });
  });

  it('applies the half-screen presets from the monitor layout', async () => {
    await openForEdit(page, 'Developer Flow - Notepad Focus');
    await stepCard(page, 1).click();
    const preset = (name) => page.locator(`#editor-quadrant-helper [data-preset="${name}"]`);
    const geometry = () =>
      page.$$eval('#win-input-x, #win-input-y, #win-input-w, #win-input-h', (inputs) => inputs.map((input) => input.value));

    await preset('right-half').click();
    expect(await geometry()).toEqual(['1720', '0', '1720', '1440']);
    await expect(preset('right-half').getAttribute('class')).resolves.toContain('selected');

    await page.fill('#win-input-monitor', '2');
    await preset('bottom-half').click();
    expect(await geometry()).toEqual(['0', '540', '1920', '540']);
    const selected = await page.$$eval('#editor-quadrant-helper .selected', (boxes) => boxes.map((box) => box.dataset.preset));
    expect(selected).toEqual(['bottom-half']);

    await page.fill('#win-input-monitor', '7');
    await preset('right-half').click();
    expect(await geometry()).toEqual(['960', '0', '960', '1080']);

    await page.fill('#win-input-title', 'Untitled - Notepad');
    await page.click('#btn-editor-save');
    const steps = (await savedDocument(page, 'Developer Flow - Notepad Focus')).launch_sequence;
    expect(steps[1].window_rules).toEqual({ title_match: 'Untitled - Notepad', monitor: 7, x: 960, y: 0, width: 960, height: 1080 });
  });

  it('saves what the placed window becomes as set through its controls, and leaves the defaults out', async () => {
    const name = 'Developer Flow - Notepad Focus';
    const placed = { title_match: 'notepad', monitor: 1, x: 100, y: 100, width: 960, height: 600 };
    const chosen = { virtual_desktop: 2, state: 'minimised', all_desktops: true, always_on_top: true };
    const controls = async () => [
      await page.inputValue('#win-input-vdesktop'),
      await page.inputValue('#win-input-state'),
      await page.isChecked('#win-input-all-desktops'),
      await page.isChecked('#win-input-on-top'),
    ];
    const setControls = async ([desktop, state, allDesktops, onTop]) => {
      await page.fill('#win-input-vdesktop', desktop);
      await page.selectOption('#win-input-state', state);
      await page.setChecked('#win-input-all-desktops', allDesktops);
      await page.setChecked('#win-input-on-top', onTop);
    };
    // Each round reopens the step, which shows what the round before saved.
    let shown = ['', 'normal', false, false];
    for (const [values, saved] of [
      [['2', 'minimised', true, true], { ...placed, ...chosen }],
      [['', 'normal', false, false], placed],
    ]) {
      await openForEdit(page, name);
      await stepCard(page, 1).click();
      expect(await controls()).toEqual(shown);
      await setControls(values);
      await page.click('#btn-editor-save');
      expect((await savedDocument(page, name)).launch_sequence[1].window_rules).toEqual(saved);
      shown = values;
    }
  });

  it('saves a context whose rules name no window outcome as it was, even after its window fields were rewritten', async () => {
    const name = 'Developer Flow - Notepad Focus';
    const before = await savedDocument(page, name);
    await openForEdit(page, name);
    await stepCard(page, 1).click();
    await page.fill('#win-input-title', 'notepad2');
    await page.fill('#win-input-title', 'notepad');
    await page.click('#btn-editor-save');
    expect(await savedDocument(page, name)).toEqual(before);
  });

  it('removes the open step and renumbers the rest', async () => {
    await openForEdit(page, 'Creative Studio - Web Design');
    await page.click('#btn-editor-add-step');
    await stepCard(page, 0).click();
    await page.click('#btn-editor-delete-step');
    await expect(page.isVisible('#editor-step-fields-container')).resolves.toBe(false);
    expect(await stepTitles(page)).toEqual(['Step 1: notepad.exe', 'Step 2: Empty']);
  });
});

describe('deleting a context', () => {
  it('asks first: Escape and a click outside cancel, a click inside the card does not', async () => {
    await openForEdit(page, 'Creative Studio - Web Design');
    await page.click('#btn-editor-delete-ws');
    const dialog = page.locator('.confirm-modal-overlay');
    await expect(dialog.locator('.confirm-modal-name').textContent()).resolves.toBe('"Creative Studio - Web Design"');
    await dialog.locator('.confirm-modal-title').click();
    await page.clock.runFor(500);
    await expect(dialog.count()).resolves.toBe(1);
    await page.keyboard.press('Escape');
    await page.clock.runFor(200);
    await dialog.waitFor({ state: 'detached' });

    await page.click('#btn-editor-delete-ws');
    await dialog.click({ position: { x: 5, y: 5 } });
    await page.clock.runFor(200);
    await dialog.waitFor({ state: 'detached' });
    await expect(page.isVisible('#tab-editor')).resolves.toBe(true);
    expect((await consoleLines(page)).some((line) => line.includes('Terminating'))).toBe(false);
  });

  it('deletes after the dialog has left, 180 ms after the confirming click', async () => {
    await openForEdit(page, 'Creative Studio - Web Design');
    await page.click('#btn-editor-delete-ws');
    const dialog = page.locator('.confirm-modal-overlay');
    await dialog.locator('.confirm-modal-confirm').click();
    await page.clock.runFor(179);
    await expect(dialog.count()).resolves.toBe(1);
    expect((await consoleLines(page)).some((line) => line.includes('Terminating'))).toBe(false);
    await page.clock.runFor(1);
    await dialog.waitFor({ state: 'detached' });

    await page.locator('#tab-contexts.active').waitFor();
    await page.locator('#context-list-container .ws-card').first().waitFor();
    await expect(contextCard(page, 'Creative Studio - Web Design').count()).resolves.toBe(0);
    const lines = await consoleLines(page);
    expect(lines).toContain('[SYSTEM] Terminating and deleting configuration: "web_design_flow"...');
    expect(lines).toContain('[SUCCESS] Configuration for ID "web_design_flow" permanently deleted from disk.');
  });
});
