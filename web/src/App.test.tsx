import { act, fireEvent, render, screen } from '@testing-library/react';
import App from './App';
import { resetAppStore, useAppStore } from './store/appStore';
import { fakeBackend, manifestWith } from './test/fakeBackend';

// Faults to set off in the library and in the update notice.
const fault = vi.hoisted(() => ({ library: false, update: false }));
vi.mock('./library/LibraryView', async (original) => {
  const { LibraryView } = await original<typeof import('./library/LibraryView')>();
  return {
    LibraryView: () => {
      if (fault.library) throw new Error('library broke');
      return <LibraryView />;
    },
  };
});
vi.mock('./update/UpdateNotification', () => ({
  default: () => {
    if (fault.update) throw new Error('update notice broke');
    return null;
  },
}));

beforeEach(() => {
  resetAppStore();
  fault.library = false;
  fault.update = false;
});

describe('App', () => {
  it('shows the library, and the editor screen once a project is open', async () => {
    fakeBackend({ list_projects: () => [] });
    // The page document's static first frame lies in the root, as in index.html:
    // the page's first drawing replaces it.
    const root = document.body.appendChild(document.createElement('div'));
    root.innerHTML = '<div id="first-frame"></div>';
    render(<App />, { container: root });
    expect(document.getElementById('first-frame')).toBeNull();
    expect(await screen.findByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
    act(() => useAppStore.getState().setProject('/book', manifestWith([])));
    expect(screen.queryByRole('heading', { name: 'Korvi' })).not.toBeInTheDocument();
    expect(await screen.findByTestId('editor-view', {}, { timeout: 15000 })).toBeInTheDocument();
  });
});

describe('a part of the page that fails', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('the library says so and comes back on "Try again"', async () => {
    fakeBackend({ list_projects: () => [] });
    fault.library = true;
    render(<App />);
    expect(await screen.findByRole('alert')).toHaveTextContent('The library could not be shown.');
    fault.library = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
  });

  it('the update notice says so and leaves the library working', async () => {
    fakeBackend({ list_projects: () => [] });
    fault.update = true;
    render(<App />);
    expect(await screen.findByText('The update notice could not be shown.')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'New Project' })).toBeEnabled();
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
