// What the spine needs of the editor while it deletes an entry: the saves of
// that entry's file held back, so a deleted section is never written back.
export interface SaveHold {
  /** The deletion failed: the held edits are queued for saving again. */
  release: () => void;
  /** The deletion succeeded: the held edits are dropped for good. */
  drop: () => void;
}

export type HoldSaves = (file: string) => SaveHold;
