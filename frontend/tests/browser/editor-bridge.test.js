import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { consoleLines, useBrowser } from './page-harness.js';
import { fakeBridge } from './fake-bridge.js';
import { openForEdit, recordAlerts, stepCard, stepTitles } from './editor-driver.js';

const session = useBrowser({ beforeAll, afterAll });

const ALPHA = {
  workspace_id: 'alpha',
  name: 'Alpha',
  hotkey: 'Ctrl+Alt+A',
  icon: 'data:image/svg+xml,%3Csvg%2F%3E',
  launch_sequence: [{ step: 1, type: 'application', executable: 'C:\\Apps\\alpha.exe', arguments: ['-x'] }],
  teardown_sequence: [],
};

// The host refuses a document with an empty executable, as its validation does, and refuses
// every delete; every other call goes to the shared fake binding.
const strictHost = `(() => {
  const base = window.vornhall.App;
  const record = (name, args) => window.__calls.push([name, JSON.parse(JSON.stringify(args))]);
  const own = {
    SaveWorkspace: async (document) => {
      record('SaveWorkspace', [document]);
      if (document.launch_sequence.some((step) => !step.executable)) throw new Error('launch step executable cannot be empty');
      return null;
    },
    DeleteWorkspace: async (id) => {
      record('DeleteWorkspace', [id]);
      throw new Error('failed to delete workspace file: busy');
    },
  };
  window.vornhall.App = new Proxy({}, { get: (_, name) => own[name] ?? base[name] });
})();`;

const savedDocuments = (page) =>
  page.evaluate(() => window.__calls.filter(([name]) => name === 'SaveWorkspace').map(([, [document]]) => document));

let page;
let errors;

beforeEach(async () => {
  ({ page, errors } = await session.open({ bridge: fakeBridge({ contexts: [ALPHA] }) + strictHost }));
});

afterEach(async () => {
  // The fake binding has no launcher icon; that start-up message is expected.
  expect(errors.filter((error) => !error.startsWith('[Battle.net]'))).toEqual([]);
  await page.close();
});

describe('the editor against the host', () => {
  it('keeps the editor and the document when the host rejects a save, then saves the whole document', async () => {
    const alerts = recordAlerts(page);
    await openForEdit(page, 'Alpha');
    await page.click('#btn-editor-add-step');
    await page.click('#btn-editor-save');
    expect(alerts).toEqual(['Error saving workspace configuration: launch step executable cannot be empty']);
    expect(await consoleLines(page)).toContain('[ERROR] Save rejected: launch step executable cannot be empty');
    await expect(page.isVisible('#tab-editor')).resolves.toBe(true);
    expect(await stepTitles(page)).toEqual(['Step 1: alpha.exe', 'Step 2: Empty']);

    await page.fill('#step-input-exec', 'powershell.exe');
    await page.click('#btn-editor-save');
    await page.locator('#tab-contexts.active').waitFor();
    const [, saved] = await savedDocuments(page);
    // Loaded without a desktop, it keeps none; the icon and the unopened step travel back unchanged.
    expect(saved).toEqual({
      ...ALPHA,
      launch_sequence: [
        ALPHA.launch_sequence[0],
        { step: 2, type: 'background_process', executable: 'powershell.exe', arguments: [], wait_for_completion: false },
      ],
    });
  });

  it('uses the sample monitor layout for presets when the monitors could not be read', async () => {
    await openForEdit(page, 'Alpha');
    await stepCard(page, 0).click();
    await page.locator('#editor-quadrant-helper [data-preset="right-half"]').click();
    const geometry = await page.$$eval('#win-input-x, #win-input-y, #win-input-w, #win-input-h', (inputs) =>
      inputs.map((input) => input.value),
    );
    expect(geometry).toEqual(['1720', '0', '1720', '1440']);
  });

  it('warns when the capture finds no windows and logs a failed delete without leaving', async () => {
    const alerts = recordAlerts(page);
    await openForEdit(page, 'Alpha');
    await page.click('#btn-editor-capture-layout');
    await expect.poll(() => alerts).toEqual(['No captureable user windows found. Open some apps first!']);
    expect(await consoleLines(page)).toContain('[WARNING] No active user windows detected (system apps are filtered).');
    const warning = page.locator('.log-msg', { hasText: '[WARNING]' });
    await expect(warning.getAttribute('class')).resolves.toBe('log-msg error');
    expect(await stepTitles(page)).toEqual(['Step 1: alpha.exe']);

    await page.click('#btn-editor-delete-ws');
    await page.locator('.confirm-modal-confirm').click();
    await page.clock.runFor(200);
    await page.locator('.log-msg', { hasText: 'Delete failed' }).waitFor();
    expect(await consoleLines(page)).toContain('[ERROR] Delete failed: failed to delete workspace file: busy');
    await expect(page.isVisible('#tab-editor')).resolves.toBe(true);
  });
});
