// The frame shared by the larger dialogs: a dimmed page under the box and a
// header with a title and a close button.
import { X, type LucideIcon } from 'lucide-react';
import type { MouseEventHandler, ReactNode } from 'react';

interface DialogBackdropProps {
  children: ReactNode;
  /** Left out where a click beside the dialog must do nothing, so what is
   *  being written is never thrown away by a stray click. */
  onClick?: MouseEventHandler<HTMLDivElement>;
  'data-testid'?: string;
}

export function DialogBackdrop({ children, onClick, 'data-testid': testId }: DialogBackdropProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4" data-testid={testId} onClick={onClick}>
      {children}
    </div>
  );
}

interface DialogCloseButtonProps {
  onClose: () => void;
  /** Placement classes put in front of the button's own. */
  className?: string;
}

export function DialogCloseButton({ onClose, className }: DialogCloseButtonProps) {
  const own = 'rounded p-1 text-korvi-500 hover:bg-korvi-100 hover:text-korvi-800';
  return (
    <button type="button" aria-label="Close" onClick={onClose} className={className ? `${className} ${own}` : own}>
      <X className="h-4 w-4" aria-hidden="true" />
    </button>
  );
}

interface DialogHeaderProps {
  title: string;
  onClose: () => void;
  /** Shown before the title; without one, title and close button sit at
   *  the two ends of the header. */
  icon?: LucideIcon;
  /** Buttons between the title and the close button; the first of them
   *  carries `ml-auto` itself to push the group to the right. */
  actions?: ReactNode;
}

export function DialogHeader({ title, onClose, icon: Icon, actions }: DialogHeaderProps) {
  const layout = Icon ? 'gap-2' : 'justify-between';
  return (
    <header className={`flex items-center ${layout} border-b border-korvi-200 px-5 py-3`}>
      {Icon && <Icon className="h-4 w-4 text-korvi-600" aria-hidden="true" />}
      <h2 className="text-base font-semibold text-korvi-900">{title}</h2>
      {actions}
      <DialogCloseButton onClose={onClose} className={Icon && !actions ? 'ml-auto' : undefined} />
    </header>
  );
}
