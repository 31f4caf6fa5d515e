import { StrictMode } from 'react';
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
// The library's books are asked for before the first screen is drawn.
startListingProjects({ commands, store: useAppStore });

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
