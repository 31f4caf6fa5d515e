import { render, screen, waitFor } from '@testing-library/react';
import App from './App';
import { fakeBackend, deferred } from './test/fakeBackend';
import { resetAppStore } from './store/appStore';
import type { ProjectListEntry } from './types';

// The editor screen's code is large; reading it while a long library is
// still on its way would hold the cards back.
const editorCodeRead = vi.hoisted(() => vi.fn());
vi.mock('./editor-view/EditorView', () => {
  editorCodeRead();
  return { EditorView: () => null };
});

describe('App at start-up', () => {
  let frames: FrameRequestCallback[];
  const paintFrame = () => frames.splice(0).forEach((frame) => frame(performance.now()));

  beforeEach(() => {
    resetAppStore();
    frames = [];
    vi.stubGlobal('requestAnimationFrame', (frame: FrameRequestCallback) => frames.push(frame));
  });
  afterEach(() => vi.unstubAllGlobals());

  it("reads the editor's code only once the library's books are painted", async () => {
    const listing = deferred<ProjectListEntry[]>();
    fakeBackend({ list_projects: () => listing.promise });
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
    // Frames go by while the list is on its way: the editor's code waits.
    paintFrame();
    paintFrame();
    await new Promise((r) => setTimeout(r, 20));
    expect(editorCodeRead).not.toHaveBeenCalled();

    listing.resolve([]);
    expect(await screen.findByText('No projects yet')).toBeInTheDocument();
    await new Promise((r) => setTimeout(r, 20));
    expect(editorCodeRead).not.toHaveBeenCalled();
    // The frame that shows the answered list is painted: now it is read.
    paintFrame();
    await waitFor(() => expect(editorCodeRead).toHaveBeenCalledTimes(1));
    expect(performance.getEntriesByName('korvi-library-painted')).toHaveLength(1);
  });
});
