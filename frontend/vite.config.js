import { copyFileSync, mkdirSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig } from 'vite';

// The catalogues are fetched at run time from /src/locales/<code>.json (the host reads the same
// files for its tray texts), so they are copied as they are rather than bundled.
function copyCatalogues() {
  return {
    name: 'copy-catalogues',
    apply: 'build',
    writeBundle(options) {
      const from = resolve(__dirname, 'src/locales');
      const to = resolve(options.dir, 'src/locales');
      mkdirSync(to, { recursive: true });
      for (const file of readdirSync(from).filter((name) => name.endsWith('.json'))) {
        copyFileSync(resolve(from, file), resolve(to, file));
      }
    },
  };
}

export default defineConfig({
  base: '/',
  plugins: [copyCatalogues()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'happy-dom',
    include: ['tests/unit/**/*.test.js'],
  },
});
