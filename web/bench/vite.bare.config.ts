// Builds the bare editor page of the end-to-end benchmark (bench/editor_e2e.mjs).
import { defineConfig } from 'vite';
import tailwindcss from '@tailwindcss/vite';

export default defineConfig({
  root: import.meta.dirname,
  base: './',
  plugins: [tailwindcss()],
  build: {
    target: 'es2022',
    emptyOutDir: true,
    rollupOptions: { input: 'bare-editor.html' },
  },
});
