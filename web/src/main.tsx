import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './App';
import { connectCloseRequests } from './app/closeRequests';
import { connectCommandClient } from './commands/client';
import { invoke } from './shell/core';
import { onCloseRequested } from './shell/window';
import './fonts';
import './index.css';

connectCommandClient(invoke);
connectCloseRequests(onCloseRequested);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
