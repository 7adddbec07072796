// Serves the built page from dist/ on a loopback port and opens it in Debian's Chromium.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';

// The built page: dist/ unless PAGE_DIR names another build.
const DIST = resolve(process.env.PAGE_DIR || resolve(import.meta.dirname, '../../dist'));
export const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.svg': 'image/svg+xml',
};

export function serveDist() {
  if (!existsSync(join(DIST, 'index.html'))) throw new Error(`no built page in ${DIST}: run npm run build`);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(DIST, path === '/' ? 'index.html' : path));
    if (!file.startsWith(DIST)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  return new Promise((resolveServer) => {
    server.listen(0, '127.0.0.1', () => {
      resolveServer({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

export async function launchBrowser() {
  if (!existsSync(CHROMIUM)) throw new Error(`Chromium not found at ${CHROMIUM}`);
  const profile = mkdtempSync(join(tmpdir(), 'vornhall-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1600, height: 1000 },
    reducedMotion: 'reduce',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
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

// Opens a shared browser for a test file and serves the built page.
export function useBrowser(hooks) {
  const session = {};
  hooks.beforeAll(async () => {
    const served = await serveDist();
    session.server = served.server;
    session.url = served.url;
    session.browser = await launchBrowser();
  });
  hooks.afterAll(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  session.open = (options) => openPage(session.browser.context, session.url, options);
  return session;
}
