import { defineConfig } from 'vitest/config';

// The page in Chromium, driven by playwright-core against the built files.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['tests/browser/**/*.test.js'],
    testTimeout: 90000,
    hookTimeout: 120000,
    fileParallelism: false,
    globalSetup: ['tests/browser/global-setup.js'],
  },
});
