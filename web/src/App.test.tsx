import { act, render, screen } from '@testing-library/react';
import App from './App';
import { resetAppStore, useAppStore } from './store/appStore';
import { fakeBackend, manifestWith } from './test/fakeBackend';

beforeEach(() => resetAppStore());

describe('App', () => {
  it('shows the library, and the editor screen once a project is open', async () => {
    fakeBackend({ list_projects: () => [] });
    const firstFrame = document.body.appendChild(document.createElement('div'));
    firstFrame.id = 'first-frame';
    render(<App />);
    // The static first frame of the page document goes once the page has drawn.
    expect(document.getElementById('first-frame')).toBeNull();
    expect(await screen.findByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
    act(() => useAppStore.getState().setProject('/book', manifestWith([])));
    expect(screen.queryByRole('heading', { name: 'Korvi' })).not.toBeInTheDocument();
    expect(await screen.findByTestId('editor-view', {}, { timeout: 15000 })).toBeInTheDocument();
  });
});

describe('page sources', () => {
  // Nothing from a document, a note or a file may reach the page as HTML.
  const sources = import.meta.glob(['./**/*.{ts,tsx}', '!./**/*.test.{ts,tsx}'], {
    query: '?raw',
    import: 'default',
    eager: true,
  }) as Record<string, string>;

  it('never set raw HTML through React', () => {
    expect(Object.keys(sources).length).toBeGreaterThan(10);
    const offenders = Object.entries(sources)
      .filter(([, text]) => text.includes('dangerouslySetInner' + 'HTML'))
      .map(([file]) => file);
    expect(offenders).toEqual([]);
  });
});
