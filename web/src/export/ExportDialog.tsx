// Placeholder: the export dialog.
import { Modal } from '../common/Modal';

export interface ExportDialogProps {
  onClose: () => void;
}

export function ExportDialog({ onClose }: ExportDialogProps) {
  return (
    <Modal label="Export Book">
      <button type="button" onClick={onClose}>
        Close
      </button>
    </Modal>
  );
}
