// Documents built to attack the page: every text a workspace or template carries (name, id,
// hotkey, step commands, arguments, window titles, teardown rules, icon) holds markup that runs
// script if the page ever inserts it as HTML. Each place the page shows them must show the
// markup as text: cards, console, editor, preview, templates and automation rules.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fakeBridge } from './fake-bridge.js';
import { consoleLines, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

// Markup that records its place in window.__pwned if it ever becomes elements.
const attack = (place) =>
  `<img src=x data-attack="${place}" onerror="window.__pwned.push('${place}')">` +
  `<script>window.__pwned.push('${place}-script')</script>` +
  `"><svg data-attack="${place}-svg" onload="window.__pwned.push('${place}-svg')">`;

const hostileDocument = (prefix) => ({
  workspace_id: `${prefix}-id-<b data-attack="${prefix}-id">x</b>`,
  name: `${prefix} ${attack(`${prefix}-name`)}`,
  hotkey: attack(`${prefix}-hotkey`),
  icon: `x" onerror="window.__pwned.push('${prefix}-icon')`,
  launch_sequence: [
    {
      step: 1,
      type: 'application',
      executable: attack(`${prefix}-executable`),
      arguments: [attack(`${prefix}-argument`)],
      window_rules: { title_match: attack(`${prefix}-title`), monitor: 1, x: 0, y: 0, width: 800, height: 600 },
    },
    { step: 2, type: 'url', executable: `javascript:window.__pwned.push('${prefix}-url')`, arguments: [] },
  ],
  teardown_sequence: [{ type: 'kill_process', process_name: attack(`${prefix}-process`) }],
});

const contextDocument = hostileDocument('ctx');
const template = {
  id: `tpl-<i data-attack="tpl-id">x</i>`,
  name: `Template ${attack('tpl-name')}`,
  description: attack('tpl-description'),
  content: JSON.stringify(hostileDocument('tpl')),
};

// Nothing was turned into elements and no script ran.
async function expectInert(page, where) {
  expect(await page.evaluate(() => window.__pwned), where).toEqual([]);
  expect(await page.locator('[data-attack]').count(), where).toBe(0);
}

describe('hostile workspace and template documents', () => {
  it('show their markup as text in every place the page shows them', async () => {
    const bridge = `window.__pwned = [];\n${fakeBridge({ contexts: [contextDocument], templates: [template] })}`;
    const { page } = await session.open({ bridge });
    const card = page.locator('#context-list-container .ws-card').first();
    await card.waitFor();
    await expectInert(page, 'cards');
    expect(await card.textContent()).toContain(attack('ctx-name'));

    // Console: a host line, and the page's own lines about the workspace.
    await page.evaluate((line) => window.__emit('backend_log', line), `[ERROR] ${attack('log')}`);
    await card.locator('.ws-btn-activate').click();
    await page.clock.runFor(100);
    const lines = await consoleLines(page);
    expect(lines).toContain(`[ERROR] ${attack('log')}`);
    expect(lines.some((line) => line.includes(contextDocument.workspace_id))).toBe(true);
    await expectInert(page, 'console');

    // Preview of the stored document.
    await card.locator('.ws-btn-show').click();
    expect(JSON.parse(await page.textContent('#template-code-preview')).name).toBe(contextDocument.name);
    await expectInert(page, 'context preview');
    await page.click('#btn-template-modal-close');
    await page.clock.runFor(200);

    // Editor: identity fields, the step and rule navigators, and the step panel.
    await card.locator('.ws-btn-edit').click();
    await page.locator('#tab-editor.active').waitFor();
    expect(await page.inputValue('#ws-input-name')).toBe(contextDocument.name);
    expect(await page.inputValue('#ws-input-id')).toBe(contextDocument.workspace_id);
    for (const selector of ['#editor-steps-nav-container .step-nav-card', '#editor-teardown-nav-container .step-nav-card']) {
      const cards = page.locator(selector);
      for (let i = 0; i < (await cards.count()); i += 1) {
        await cards.nth(i).click();
        await page.clock.runFor(50);
      }
    }
    const editorText = await page.textContent('#tab-editor');
    const editorValues = await page.$$eval('#tab-editor input, #tab-editor textarea', (nodes) => nodes.map((node) => node.value));
    expect(editorText + editorValues.join('\n')).toContain(attack('ctx-process'));
    await expectInert(page, 'editor');

    // Templates: cards, preview and installation lines.
    await page.click('.nav-item[data-tab="tab-templates"]');
    const templateCard = page.locator('.template-card').first();
    await templateCard.waitFor();
    expect(await templateCard.textContent()).toContain(attack('tpl-description'));
    await templateCard.locator('.tpl-btn-show').click();
    expect(JSON.parse(await page.textContent('#template-code-preview')).name).toBe(hostileDocument('tpl').name);
    await page.click('#btn-template-modal-close');
    await page.clock.runFor(200);
    await templateCard.locator('.tpl-btn-install').click();
    await page.clock.runFor(100);
    await expectInert(page, 'templates');

    // Automation: a rule naming the workspace lists it among the choices.
    await page.click('.nav-item[data-tab="tab-automation"]');
    await page.clock.runFor(50);
    const addRule = page.locator('#btn-add-automation-rule');
    if (await addRule.count()) await addRule.click();
    await page.clock.runFor(50);
    await expectInert(page, 'automation');
    await page.close();
  });
});
