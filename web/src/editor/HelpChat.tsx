// The slot of the help chat, loaded lazily by the header. It only frames the
// dialog and closes; the chat with the support service takes its place.
import { CircleHelp } from 'lucide-react';
import { Dialog, DialogHeader } from '../common/Dialog';

export interface HelpChatProps {
  onClose: () => void;
}

export default function HelpChat({ onClose }: HelpChatProps) {
  return (
    <Dialog label="Help & Support" onClose={onClose} className="w-96">
      <DialogHeader title="Help & Support" icon={CircleHelp} onClose={onClose} />
    </Dialog>
  );
}
