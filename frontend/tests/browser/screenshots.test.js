import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { useBrowser } from './page-harness.js';

// Pictures of every pane for a person to look at; the test itself only checks that each pane
// is the one shown.
const SHOTS = resolve(import.meta.dirname, 'screenshots');
const session = useBrowser({ beforeAll, afterAll });

const settle = (page) => page.waitForTimeout(450);

async function shoot(page, name) {
  await settle(page);
  await page.mouse.move(800, 990);
  await page.screenshot({ path: resolve(SHOTS, `${name}.png`) });
}

async function showPane(page, tab) {
  await page.click(`.nav-item[data-tab="${tab}"]`);
  expect(await page.getAttribute(`#${tab}`, 'class')).toContain('active');
}

describe('pane screenshots', () => {
  it('takes a picture of each pane and the preview dialog', { timeout: 120000 }, async () => {
    mkdirSync(SHOTS, { recursive: true });
    const { page, errors } = await session.open();
    await page.clock.runFor(2000);
    await shoot(page, 'contexts');
    await page.click('#filter-toggle');
    await shoot(page, 'contexts-games');
    await page.click('#filter-toggle');

    await showPane(page, 'tab-editor');
    await shoot(page, 'editor');

    await showPane(page, 'tab-automation');
    await page.click('#btn-add-automation-rule');
    await page.fill('.automation-input', 'code.exe');
    await shoot(page, 'automation');

    await showPane(page, 'tab-templates');
    await page.locator('.template-card').first().waitFor();
    await shoot(page, 'templates');
    await page.locator('.tpl-btn-show').first().click();
    await shoot(page, 'preview');
    await page.click('#btn-template-modal-close');

    await showPane(page, 'tab-settings');
    await shoot(page, 'settings');
    await page.selectOption('#settings-language-selector', 'de');
    await page.locator('.nav-item[data-tab="tab-contexts"] span', { hasText: 'Kontexte' }).waitFor();
    await shoot(page, 'settings-de');

    await showPane(page, 'tab-contexts');
    await page.locator('.ws-card .ws-btn-activate').first().click();
    await page.clock.runFor(3000);
    await shoot(page, 'contexts-active-de');
    expect(errors).toEqual([]);
    await page.close();
  });
});
