/// <reference types="vitest/config" />
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The page is embedded in the executable and served from a custom scheme, so
// asset paths are relative and file names stay stable across builds.
// The bundled fonts' style sheets offer each face as WOFF2 and as WOFF; the
// web view always takes WOFF2, so the WOFF copies are left out of the page.
function woff2Only(): Plugin {
  return {
    name: 'korvi-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!id.includes('@fontsource') || !id.endsWith('.css')) return null;
      return code.replace(/,\s*url\([^)]*\.woff\)\s*format\('woff'\)/g, '');
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [react(), tailwindcss(), woff2Only()],
  build: {
    target: 'es2022',
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/[name].js',
        chunkFileNames: 'assets/[name].js',
        assetFileNames: 'assets/[name][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    css: false,
    // A busy 2-core CI machine can take longer than the 5 s default.
    testTimeout: 30000,
  },
});
