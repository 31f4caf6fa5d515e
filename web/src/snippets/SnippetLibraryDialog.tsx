// Placeholder: the snippet library dialog.
import { Modal } from '../common/Modal';
import type { MatterType, SpineEntry } from '../types';

export interface SnippetLibraryDialogProps {
  /** The section whose menu opened the library: the default section of a new snippet. */
  target: MatterType;
  onClose: () => void;
  /** Called with the spine entry of a page inserted into the book. */
  onInserted: (entry: SpineEntry) => void;
}

export function SnippetLibraryDialog({ onClose }: SnippetLibraryDialogProps) {
  return (
    <Modal label="Snippet Library">
      <button type="button" onClick={onClose}>
        Close
      </button>
    </Modal>
  );
}
