// A modal box over a dimmed page.
import type { ReactNode } from 'react';

interface ModalProps {
  /** Accessible name of the dialog. */
  label: string;
  /** Width class of the box (20rem unless given). */
  widthClass?: string;
  children: ReactNode;
}

export function Modal({ label, widthClass = 'w-80', children }: ModalProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`${widthClass} rounded-lg bg-white p-5 shadow-xl`}
      >
        {children}
      </div>
    </div>
  );
}
