import { act, fireEvent, render, screen } from '@testing-library/react';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { ProjectManifest } from '../types';
import { EditorHeader } from './EditorHeader';

const manifest = { title: 'The Long Road Home', spine: [] } as unknown as ProjectManifest;

function renderHeader() {
  const onExport = vi.fn();
  const onLeave = vi.fn();
  render(<EditorHeader onExport={onExport} onLeave={onLeave} onShowWaitingPanel={() => {}} />);
  return { onExport, onLeave };
}

beforeEach(() => {
  resetAppStore();
  useAppStore.setState({ manifest, view: 'editor', projectPath: '/books/p' });
});

describe('EditorHeader', () => {
  it('shows the book title and "Saving..." while there are unsaved changes, "Saved" after', () => {
    renderHeader();
    expect(screen.getByText('The Long Road Home')).toBeInTheDocument();
    expect(screen.getByText('Saved')).toBeInTheDocument();
    act(() => useAppStore.getState().markDirty());
    expect(screen.getByText('Saving...')).toBeInTheDocument();
    act(() => useAppStore.getState().markClean());
    expect(screen.getByText('Saved')).toBeInTheDocument();
  });

  it('after a failed save shows "Not saved: " with the reason until a save succeeds', () => {
    renderHeader();
    act(() => {
      useAppStore.getState().markDirty();
      useAppStore.getState().setSaveError('Failed to write chapter: No such file or directory');
    });
    expect(screen.getByTestId('save-state')).toHaveTextContent('Not saved: Failed to write chapter: No such file or directory');
    act(() => {
      useAppStore.getState().setSaveError(null);
      useAppStore.getState().markClean();
    });
    expect(screen.getByTestId('save-state')).toHaveTextContent('Saved');
  });

  it.each([
    ['Toggle Sidebar', 'sidebarOpen', true],
    ['Toggle Inspector', 'inspectorOpen', true],
    ['Toggle Story Bible', 'storyBibleOpen', false],
    ['Toggle AI Tools', 'aiToolsOpen', false],
  ] as const)('%s flips %s and is drawn active while it is open', (title, key, initially) => {
    renderHeader();
    expect(screen.getByTitle(title)).toHaveAttribute('aria-pressed', String(initially));
    fireEvent.click(screen.getByTitle(title));
    expect(useAppStore.getState()[key]).toBe(!initially);
    expect(screen.getByTitle(title)).toHaveAttribute('aria-pressed', String(!initially));
  });

  it('each panel switch flips its own panel only; one whose panel waits for room stays on, says so, and asks for it', () => {
    const show = vi.fn();
    const { rerender } = render(
      <EditorHeader onExport={() => {}} onLeave={() => {}} panelsWithoutRoom={['inspector']} onShowWaitingPanel={show} />,
    );
    const inspector = screen.getByRole('button', { name: 'Toggle Inspector' });
    expect(inspector).toHaveAttribute('aria-pressed', 'true');
    expect(inspector).toHaveAttribute('title', 'Toggle Inspector (hidden while the window is too narrow)');
    expect(screen.getByRole('button', { name: 'Toggle Sidebar' })).toHaveAttribute('title', 'Toggle Sidebar');
    fireEvent.click(screen.getByRole('button', { name: 'Toggle AI Tools' }));
    expect(useAppStore.getState()).toMatchObject({ sidebarOpen: true, inspectorOpen: true, storyBibleOpen: false, aiToolsOpen: true });
    // The waiting panel's switch shows it and changes no switch.
    fireEvent.click(inspector);
    expect(show).toHaveBeenCalledWith('inspector');
    expect(useAppStore.getState()).toMatchObject({ sidebarOpen: true, inspectorOpen: true, storyBibleOpen: false, aiToolsOpen: true });
    // Once it is shown, its switch turns it off.
    rerender(<EditorHeader onExport={() => {}} onLeave={() => {}} panelsWithoutRoom={['spine']} onShowWaitingPanel={show} />);
    fireEvent.click(inspector);
    expect(useAppStore.getState()).toMatchObject({ sidebarOpen: true, inspectorOpen: false, storyBibleOpen: false, aiToolsOpen: true });
    // A switch that is off shows no waiting panel.
    expect(inspector).toHaveAttribute('title', 'Toggle Inspector');
    expect(show).toHaveBeenCalledTimes(1);
  });

  it('enters focus mode, which closes the side panels', () => {
    renderHeader();
    fireEvent.click(screen.getByTitle('Focus Mode'));
    const s = useAppStore.getState();
    expect([s.focusMode, s.sidebarOpen, s.inspectorOpen]).toEqual([true, false, false]);
  });

  it('hands "Back to Library" and "Export" to the screen', () => {
    const { onExport, onLeave } = renderHeader();
    fireEvent.click(screen.getByTitle('Back to Library'));
    fireEvent.click(screen.getByRole('button', { name: 'Export' }));
    expect(onLeave).toHaveBeenCalledTimes(1);
    expect(onExport).toHaveBeenCalledTimes(1);
  });

  it('opens the help chat when asked and closes it again', async () => {
    renderHeader();
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByTitle('Help & Support'));
    // The chat's code is loaded on first opening, which takes a while on a busy machine.
    const dialog = await screen.findByRole('dialog', { name: 'Help & Support' }, { timeout: 10_000 });
    fireEvent.click(dialog.querySelector('button[title="Close"]') as HTMLButtonElement);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
