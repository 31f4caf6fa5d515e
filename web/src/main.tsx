import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import App from './App';
import { connectCloseRequests } from './app/closeRequests';
import { commands, connectCommandClient } from './commands/client';
import { startListingProjects } from './library/libraryActions';
import { invoke } from './shell/core';
import { onCloseRequested } from './shell/window';
import { useAppStore } from './store/appStore';
import './fonts';
import './index.css';

connectCommandClient(invoke);
connectCloseRequests(onCloseRequested);
// The library's books are asked for before the first screen is drawn, and
// the first screen waits a moment for them: drawn with them, the library is
// complete in its first frame (no "No projects yet" before the cards, and no
// second frame, which without a GPU is slow to come). A long library is
// drawn without them and fills in when they arrive.
const FIRST_LISTING_WAIT_MS = 150;
await Promise.race([
  startListingProjects({ commands, store: useAppStore }),
  new Promise((resolve) => setTimeout(resolve, FIRST_LISTING_WAIT_MS)),
]);

const root = document.getElementById('root');
if (root) {
  // The first screen is rendered in one go: rendered in slices, the web view
  // would draw and composite a frame of the half-built page between them,
  // which without a GPU costs as much as the library's own frame.
  const reactRoot = createRoot(root);
  flushSync(() =>
    reactRoot.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );
}
