// The slot of the help chat, loaded lazily by the header. It only frames the
// dialog and closes; the chat with the support service takes its place.
import { X } from 'lucide-react';

export interface HelpChatProps {
  onClose: () => void;
}

export default function HelpChat({ onClose }: HelpChatProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div role="dialog" aria-label="Help & Support" className="w-96 rounded-lg bg-white p-4 shadow-xl">
        <div className="flex items-center justify-between">
          <h2 className="text-sm font-semibold text-korvi-900">Help &amp; Support</h2>
          <button type="button" title="Close" aria-label="Close" onClick={onClose} className="rounded p-1 text-korvi-600 hover:bg-korvi-100">
            <X className="h-4 w-4" />
          </button>
        </div>
      </div>
    </div>
  );
}
