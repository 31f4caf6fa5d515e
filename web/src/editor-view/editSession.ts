// Saving and switching of the entry shown in the editor: the autosave two
// seconds after the last change, the save before every switch, export or
// return to the library, and the loading of another entry.
//
// What is saved is always the document the editor reported, to the entry
// and project that were active when it was reported. The section counts as
// saved only when the saved document is still what the editor holds.
import { commands as defaultCommands, type CommandClient } from '../commands/client';
import { errorText } from '../common/errorText';
import type { SaveHold } from '../spine/saveHold';
import { useAppStore } from '../store/appStore';
import type { DocumentNode, SpineEntry } from '../types';

export const AUTOSAVE_DELAY_MS = 2000;
/** Wait before a failed autosave is tried again while the section stays unsaved. */
export const AUTOSAVE_RETRY_MS = 5000;

type SessionCommands = Pick<CommandClient, 'saveChapter' | 'loadChapter'>;
type Store = typeof useAppStore;

interface PendingSave {
  projectPath: string;
  entry: SpineEntry;
  content: DocumentNode;
  /** Number of the change that produced this document. */
  change: number;
}

export class EditSession {
  private pending: PendingSave | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private inFlight: Promise<void> | null = null;
  private changeCount = 0;
  /** Changes up to this number were let go by the author: never retried. */
  private discardedUpTo = 0;
  private selectionCount = 0;
  /** Files whose saves are held back: being deleted, or deleted. */
  private held = new Map<string, 'deleting' | 'deleted'>();
  private disposed = false;
  /** Hands over a change the editor has not reported yet (it reports after
   *  the frame is painted); set by the editor screen. */
  flushEditor: (() => void) | null = null;

  constructor(
    private readonly commands: SessionCommands = defaultCommands,
    private readonly store: Store = useAppStore,
  ) {}

  /** The editor's text changed; its document follows after the frame. */
  edited(): void {
    if (this.disposed) return;
    const state = this.store.getState();
    if (!state.isDirty) state.markDirty();
  }

  /** The editor reported a changed document. */
  change(content: DocumentNode): void {
    if (this.disposed) return;
    const state = this.store.getState();
    state.setActiveContent(content);
    state.markDirty();
    this.changeCount += 1;
    const { projectPath, activeEntry } = state;
    if (!projectPath || !activeEntry || this.held.has(activeEntry.file)) {
      this.pending = null;
      this.clearTimer();
      return;
    }
    this.pending = { projectPath, entry: activeEntry, content, change: this.changeCount };
    this.schedule(AUTOSAVE_DELAY_MS);
  }

  /** Writes every unsaved change before the caller goes on; rejects with the
   *  save's error, leaving the edits unsaved (and queued for a retry). */
  async saveFirst(): Promise<void> {
    this.flushEditor?.();
    for (;;) {
      if (this.pending) {
        await this.writePending();
        continue;
      }
      if (this.inFlight) {
        try {
          await this.inFlight;
        } catch {
          // A failed save puts its document back as pending; the loop writes it.
        }
        continue;
      }
      return;
    }
  }

  /** Opens another entry: saves first, loads it, and shows it; answers
   *  whether it is shown. A failed save rejects (nothing changes); a failed
   *  load is logged, said in the store's `loadError`, and the previous entry
   *  stays. When several selections overlap, the last one wins. With
   *  `discardUnsaved` the author has chosen to go on without the edits that
   *  could not be saved: they are dropped instead of written first. */
  async select(entry: SpineEntry, { discardUnsaved = false } = {}): Promise<boolean> {
    const selection = ++this.selectionCount;
    if (discardUnsaved) this.discardUnsaved();
    const { projectPath, activeEntry } = this.store.getState();
    const saved = this.saveFirst();
    // Another entry's load goes out right behind the save, not after its
    // answer: the native side runs commands one at a time in the order they
    // were sent, and the load's answer is used only once the save has
    // succeeded. The shown entry itself is read only after its save is done.
    const other = activeEntry === null || activeEntry.file !== entry.file || activeEntry.type !== entry.type;
    const early = projectPath && other && !this.disposed ? this.commands.loadChapter(projectPath, entry.type, entry.file) : null;
    // A failed save makes the early load's answer moot.
    early?.catch(() => {});
    await saved;
    if (!projectPath || this.disposed || this.store.getState().projectPath !== projectPath) return false;
    let content: DocumentNode;
    try {
      content = await (early ?? this.commands.loadChapter(projectPath, entry.type, entry.file));
    } catch (error) {
      console.error('Failed to load chapter:', error);
      if (selection === this.selectionCount && !this.disposed)
        this.store.getState().setLoadError(`Failed to load chapter: ${errorText(error)}`);
      return false;
    }
    if (selection !== this.selectionCount || this.disposed) return false;
    // Edits typed into the shown entry while the other one was loading belong
    // to the shown entry: write them before it is replaced.
    await this.saveFirst();
    if (selection !== this.selectionCount || this.disposed) return false;
    for (const [file, stage] of this.held) {
      if (stage === 'deleted') this.held.delete(file);
    }
    const state = this.store.getState();
    if (state.loadError !== null) state.setLoadError(null);
    state.setActiveEntry(entry, content);
    return true;
  }

  /** Drops the edits not saved yet, with their retry, and a failing save
   *  still under way is not queued again. */
  private discardUnsaved(): void {
    this.flushEditor?.();
    this.pending = null;
    this.clearTimer();
    this.discardedUpTo = this.changeCount;
  }

  /** Holds back every save of a file while it is being deleted, so that a
   *  deleted section is never written back. */
  hold(file: string): SaveHold {
    let kept: PendingSave | null = null;
    if (this.pending?.entry.file === file) {
      kept = this.pending;
      this.pending = null;
      this.clearTimer();
    }
    this.held.set(file, 'deleting');
    return {
      release: () => {
        this.held.delete(file);
        if (kept && !this.pending && kept.change === this.changeCount && !this.disposed) {
          this.pending = kept;
          this.schedule(AUTOSAVE_DELAY_MS);
        }
        kept = null;
      },
      drop: () => {
        kept = null;
        if (this.held.get(file) === 'deleting') this.held.set(file, 'deleted');
      },
    };
  }

  /** The screen is (again) on the page. */
  attach(): void {
    this.disposed = false;
  }

  /** The screen goes away: no timer survives it. */
  dispose(): void {
    this.disposed = true;
    this.clearTimer();
    this.pending = null;
  }

  private schedule(delay: number): void {
    this.clearTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.writePending().catch((error: unknown) => {
        console.error('Auto-save failed:', error);
      });
    }, delay);
  }

  private clearTimer(): void {
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
  }

  private async writePending(): Promise<void> {
    const save = this.pending;
    if (!save) return;
    this.pending = null;
    this.clearTimer();
    const run = this.write(save);
    this.inFlight = run;
    try {
      await run;
    } finally {
      if (this.inFlight === run) this.inFlight = null;
    }
  }

  private async write(save: PendingSave): Promise<void> {
    try {
      await this.commands.saveChapter(save.projectPath, save.entry.type, save.entry.file, save.content);
    } catch (error) {
      // The header tells the author at once, while the retry goes on.
      if (!this.disposed) this.store.getState().setSaveError(errorText(error));
      // Unless a newer change has replaced it, the author has let it go or
      // the file is being deleted, the document stays queued and is tried
      // again.
      const kept = save.change === this.changeCount && save.change > this.discardedUpTo;
      if (!this.disposed && !this.pending && kept && !this.held.has(save.entry.file)) {
        this.pending = save;
        this.schedule(AUTOSAVE_RETRY_MS);
      }
      throw error;
    }
    // A change the editor has not reported yet keeps the section unsaved.
    this.flushEditor?.();
    const state = this.store.getState();
    const stillShown =
      state.activeContent === save.content && state.activeEntry?.file === save.entry.file && state.activeEntry.type === save.entry.type;
    if (save.change !== this.changeCount) return;
    if (state.saveError !== null) state.setSaveError(null);
    if (stillShown) state.markClean();
  }
}
