// One Chromium and one static server for the whole browser run: each test file connects to
// them instead of starting its own.
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, serveDist } from './page-server.js';

export default async function setup({ provide }) {
  if (!existsSync(CHROMIUM)) throw new Error(`Chromium not found at ${CHROMIUM}`);
  const served = await serveDist();
  const server = await chromium.launchServer({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
  provide('pageUrl', served.url);
  provide('browserEndpoint', server.wsEndpoint());
  return async () => {
    await server.close();
    served.server.close();
  };
}
