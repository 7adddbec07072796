// Opens the Windows program's page in Debian's Chromium and reports, as one JSON line, what a
// user's page would see: whether it runs in bridge mode, its console's first lines, and the
// answers of calls made from the page. Usage: node page_in_chromium.mjs <page address>
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../../frontend/package.json'));
const { chromium } = require('playwright-core');

const address = process.argv[2];
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  const page = await browser.newPage();
  await page.goto(address, { waitUntil: 'load', timeout: 60000 });
  // The page says which mode it started in, in its console.
  await page.waitForFunction(
    () => /Dynamic IPC Event Hook active|browser simulator mode/.test(
      document.getElementById('terminal-body')?.textContent ?? ''),
    null, { timeout: 60000 });
  const report = await page.evaluate(async () => {
    const call = (operation, ...args) => window.vornhall.App[operation](...args).then(
      (result) => ['ok', result], (error) => ['error', String(error?.message ?? error)]);
    return {
      console: document.getElementById('terminal-body').textContent,
      bridge: typeof window.vornhall?.App?.GetAppInfo === 'function',
      appInfo: await call('GetAppInfo'),
      setLocale: await call('SetLocale', 'de'),
      refused: await call('SetLocale', 'xx'),
    };
  });
  console.log(JSON.stringify(report));
} finally {
  await browser.close();
}
