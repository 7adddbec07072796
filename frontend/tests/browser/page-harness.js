// Opens the built page in the run's shared Chromium and gives tests a few readers.
import { chromium } from 'playwright-core';
import { inject } from 'vitest';
import { CHROMIUM_ARGS } from './page-server.js';

// A fresh browser context (own storage, downloads allowed, no motion) on the shared Chromium.
export async function connectBrowser(endpoint) {
  const browser = await chromium.connect(endpoint);
  const context = await browser.newContext({
    acceptDownloads: true,
    viewport: { width: 1600, height: 1000 },
    reducedMotion: 'reduce',
  });
  return {
    context,
    async close() {
      await context.close();
      await browser.close();
    },
  };
}

const SIMULATOR_READY = 'Running in browser simulator mode';
const BRIDGE_READY = 'Dynamic IPC Event Hook active';

// Opens the page with a stopped clock (timers fire only when a test runs it forward) and waits
// for the end of its start-up; collects console messages, errors and page errors. `bridge` is a script
// that injects a host binding first.
export async function openPage(context, url, { bridge } = {}) {
  const page = await context.newPage();
  const errors = [];
  const messages = [];
  page.on('console', (message) => {
    messages.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  const start = new Date('2026-05-25T11:50:00Z').getTime();
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start + 1000);
  if (bridge) await page.addInitScript(bridge);
  await page.goto(url);
  const ready = bridge ? BRIDGE_READY : SIMULATOR_READY;
  await page.locator('.log-entry', { hasText: ready }).waitFor();
  return { page, errors, messages };
}

export const consoleLines = (page) =>
  page.$$eval('#terminal-body .log-entry .log-msg', (nodes) => nodes.map((node) => node.textContent));

export const texts = (page, selector) =>
  page.$$eval(selector, (nodes) => nodes.map((node) => node.textContent.trim()));

// Connects a test file to the run's shared Chromium and page server (see global-setup.js).
export function useBrowser(hooks) {
  const session = {};
  hooks.beforeAll(async () => {
    session.url = inject('pageUrl');
    session.browser = await connectBrowser(inject('browserEndpoint'));
  });
  hooks.afterAll(async () => {
    await session.browser?.close();
  });
  session.open = (options) => openPage(session.browser.context, session.url, options);
  return session;
}

// The text of a finished download (read as a stream: the browser runs in another process).
export async function downloadedText(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks).toString('utf8');
}
