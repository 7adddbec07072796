import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { consoleLines, downloadedText, texts, useBrowser } from './page-harness.js';

const session = useBrowser({ beforeAll, afterAll });

const templateCard = (page, id) =>
  page.locator('.template-card', { has: page.locator('.ws-card-id', { hasText: id }) });

describe('templates pane', () => {
  it('lists work and game templates and installs one as a context', async () => {
    const { page, errors } = await session.open();
    await page.click('.nav-item[data-tab="tab-templates"]');
    await page.locator('.template-card').first().waitFor();
    expect(await texts(page, '#templates-grid-container .ws-card-id')).toEqual([
      'quillpad_docker_flow',
      'vornhall_ide',
      'quillpad_kiro_ide',
      'vmware_workstation_fedora',
      'wsl_go_ubuntu_quillpad',
      'wsl_go_ubuntu_tolv',
      'proj_alpha_backend',
    ]);
    await page.click('.filter-toggle:has(#filter-templates-mode)');
    await page.locator('.template-card .ws-card-id', { hasText: 'cold_war_bnet' }).waitFor();
    expect(await page.locator('.template-card').count()).toBe(4);

    const before = (await consoleLines(page)).length;
    await templateCard(page, 'cold_war_bnet').locator('.tpl-btn-install').click();
    await page.locator('#tab-contexts.active').waitFor();
    expect((await consoleLines(page)).slice(before)).toEqual([
      '[SYSTEM] Initiating installation for workspace template: "cold_war_bnet"...',
      '[SUCCESS] Mock template Call of Duty: Cold War (Battle.net) successfully installed!',
      '[SUCCESS] Workspace template "cold_war_bnet" installed successfully!',
    ]);
    expect(await page.getAttribute('.nav-item[data-tab="tab-contexts"]', 'class')).toContain('active');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('previews a template without its icon and downloads it with the icon', async () => {
    const { page } = await session.open();
    await page.click('.nav-item[data-tab="tab-templates"]');
    await page.click('.filter-toggle:has(#filter-templates-mode)');
    await templateCard(page, 'steam_descendant').locator('.tpl-btn-show').click();
    expect(await page.isVisible('#template-modal')).toBe(true);
    expect(await page.textContent('#template-modal-title')).toBe(
      'Template Preview: The First Descendant (Steam Game)',
    );
    const shown = JSON.parse(await page.textContent('#template-code-preview'));
    expect(shown.workspace_id).toBe('steam_descendant');
    expect(shown).not.toHaveProperty('icon');

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#btn-template-modal-download'),
    ]);
    expect(download.suggestedFilename()).toBe('steam_descendant.json');
    const text = await downloadedText(download);
    expect(JSON.parse(text).icon).toMatch(/^data:image\/svg\+xml,/);
    expect(text.split('\n')[1]).toBe('  "workspace_id": "steam_descendant",');

    await page.click('#template-modal', { position: { x: 5, y: 5 } });
    expect(await page.isVisible('#template-modal')).toBe(false);
    await page.close();
  });
});
