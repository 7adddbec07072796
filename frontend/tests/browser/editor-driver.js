// Drives the context editor of the page in simulator mode: opening it, reading its navigators
// and reading back what was saved through the context cards' preview.
export const stepTitles = (page) =>
  page.$$eval('#editor-steps-nav-container .step-nav-card .nav-card-title', (nodes) => nodes.map((node) => node.textContent));

export const ruleTitles = (page) =>
  page.$$eval('#editor-teardown-nav-container .step-nav-card .nav-card-title', (nodes) =>
    nodes.map((node) => node.textContent),
  );

export const activeStepIndex = (page) =>
  page.$$eval('#editor-steps-nav-container .step-nav-card', (nodes) => nodes.findIndex((node) => node.classList.contains('active')));

export const stepCard = (page, index) => page.locator('#editor-steps-nav-container .step-nav-card').nth(index);

export async function openNewEditor(page) {
  await page.click('#nav-btn-create');
  await page.locator('#tab-editor.active').waitFor();
}

export function contextCard(page, name) {
  return page.locator('#context-list-container .ws-card', { has: page.locator('.ws-card-title', { hasText: name }) });
}

export async function openForEdit(page, name) {
  await page.click('.nav-item[data-tab="tab-contexts"]');
  await contextCard(page, name).locator('.ws-btn-edit').click();
  await page.locator('#tab-editor.active').waitFor();
}

// The stored document of a context card, as the card's preview shows it.
export async function savedDocument(page, name) {
  await contextCard(page, name).locator('.ws-btn-show').click();
  const text = await page.textContent('#template-code-preview');
  await page.click('#btn-template-modal-close');
  // The page's clock is stopped in these tests: let the dialog's removal timer run.
  await page.clock.runFor(200);
  return JSON.parse(text);
}

// Answers every browser alert and records its text.
export function recordAlerts(page) {
  const alerts = [];
  page.on('dialog', async (dialog) => {
    alerts.push(dialog.message());
    await dialog.accept();
  });
  return alerts;
}
