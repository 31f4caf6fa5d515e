// The one modal dialog of the page: a dimmed page under a box that always
// fits the window (its body scrolls instead), takes the keyboard focus when
// it opens, keeps Tab inside itself, closes on Escape and gives the focus
// back to where it was when it closes. Every dialog of the page is built on
// it, so none of them can forget one of these. A dialog holding what the
// author typed answers Escape with a question instead (useDiscardQuestion).
import { X, type LucideIcon } from 'lucide-react';
import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ButtonHTMLAttributes,
  type KeyboardEvent as ReactKeyboardEvent,
  type MouseEvent as ReactMouseEvent,
  type ReactNode,
  type RefObject,
} from 'react';

export interface DialogProps {
  /** The dialog's accessible name (usually its heading). */
  label: string;
  /** The close button of `DialogHeader`, Escape (unless `onEscape` says
   *  otherwise) and, where allowed, a click beside the box call it. */
  onClose: () => void;
  /** What Escape does instead of closing: null leaves the dialog open (it
   *  closes only by its own buttons). */
  onEscape?: (() => void) | null;
  /** Where the focus goes when the dialog closes, instead of back to the
   *  control that had it when the dialog opened. */
  returnFocus?: () => HTMLElement | null | undefined;
  /** "alertdialog" for questions that need an answer. */
  role?: 'dialog' | 'alertdialog';
  /** Width classes of the box (it never grows beyond the window). */
  className?: string;
  /** The colour over the page beside the box. */
  backdropClassName?: string;
  /** A click on the dimmed page beside the box closes the dialog. Off by
   *  default, so that a stray click never throws away what is being typed. */
  closeOnBackdrop?: boolean;
  /** Takes the focus on opening; otherwise the control that took it itself
   *  (autoFocus), one marked `data-autofocus`, the first control of the
   *  dialog, or the box itself. */
  initialFocus?: RefObject<HTMLElement | null>;
  'data-testid'?: string;
  children: ReactNode;
}

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable]:not([contenteditable="false"])',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

/** The controls of `root` that Tab reaches, in document order. */
export function focusableIn(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) => !el.closest('[hidden],[inert]') && (typeof el.checkVisibility !== 'function' || el.checkVisibility()),
  );
}

// Open dialogs, the newest last: only the newest answers Escape and holds
// the focus, so a dialog opened from a dialog behaves.
const stack: HTMLElement[] = [];

const isTop = (box: HTMLElement | null) => box !== null && stack[stack.length - 1] === box;

function answerEscape(onEscape: DialogProps['onEscape'], onClose: () => void) {
  if (onEscape === undefined) onClose();
  else onEscape?.();
}

export function Dialog({
  label,
  onClose,
  onEscape,
  returnFocus,
  role = 'dialog',
  className = 'w-80',
  closeOnBackdrop = false,
  backdropClassName = 'bg-black/40',
  initialFocus,
  'data-testid': testId,
  children,
}: DialogProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  // Read while rendering, before a child marked autoFocus moves the focus.
  const [opener] = useState(() => (typeof document === 'undefined' ? null : document.activeElement));
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const escapeRef = useRef(onEscape);
  escapeRef.current = onEscape;
  const returnRef = useRef(returnFocus);
  returnRef.current = returnFocus;

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    stack.push(box);
    if (!box.contains(document.activeElement)) {
      const target = initialFocus?.current ?? box.querySelector<HTMLElement>('[data-autofocus]') ?? focusableIn(box)[0] ?? box;
      target.focus();
    }
    return () => {
      // A dialog opened inside this one goes with it: it must not pull the
      // focus back in while the focus is given back below.
      for (let at = stack.length - 1; at >= 0; at -= 1) if (box.contains(stack[at])) stack.splice(at, 1);
      // Only a focus that was inside the dialog (or was lost with it) goes
      // back; a focus the author has put elsewhere stays there.
      const now = document.activeElement;
      const lost = now === null || now === document.body || box.contains(now);
      const back = returnRef.current?.() ?? opener;
      if (!lost) return;
      if (back instanceof HTMLElement && back !== document.body && back.isConnected) back.focus();
      // Opened while the keyboard was nowhere: it goes to the dialog below,
      // if any, rather than to the page behind it.
      else if (stack.length > 0) (focusableIn(stack[stack.length - 1])[0] ?? stack[stack.length - 1]).focus();
    };
    // The opener and the first focus belong to the opening only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The focus never leaves the newest dialog, and Escape closes it wherever
  // the focus is (also when nothing inside has it).
  useEffect(() => {
    const onFocusIn = (event: FocusEvent) => {
      const box = boxRef.current;
      if (!box || !isTop(box) || !(event.target instanceof Node) || box.contains(event.target)) return;
      (focusableIn(box)[0] ?? box).focus();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      const box = boxRef.current;
      if (event.key !== 'Escape' || event.defaultPrevented || !isTop(box)) return;
      if (event.target instanceof Node && box!.contains(event.target)) return; // the box's own handler
      event.preventDefault();
      event.stopPropagation();
      answerEscape(escapeRef.current, closeRef.current);
    };
    document.addEventListener('focusin', onFocusIn);
    document.addEventListener('keydown', onKeyDown, true);
    return () => {
      document.removeEventListener('focusin', onFocusIn);
      document.removeEventListener('keydown', onKeyDown, true);
    };
  }, []);

  const onKeyDown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    const box = boxRef.current;
    if (!box || !isTop(box)) return;
    if (event.key === 'Escape') {
      // A control that uses Escape itself (an open list, a field that
      // throws its edit away) marks it handled first.
      if (event.defaultPrevented) return;
      event.preventDefault();
      event.stopPropagation();
      answerEscape(escapeRef.current, closeRef.current);
      return;
    }
    if (event.key !== 'Tab') return;
    const controls = focusableIn(box);
    if (controls.length === 0) {
      event.preventDefault();
      box.focus();
      return;
    }
    const first = controls[0];
    const last = controls[controls.length - 1];
    const at = document.activeElement;
    if (event.shiftKey && (at === first || at === box)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (at === last || at === box)) {
      event.preventDefault();
      first.focus();
    }
  };

  // The box never outgrows the window; a width or height cap of the
  // dialog's own replaces the window's (two caps would fight).
  const caps = [/\bmax-w-/.test(className) ? '' : 'max-w-full', /\bmax-h-/.test(className) ? '' : 'max-h-full'].join(' ');

  const onBackdropMouseDown = (event: ReactMouseEvent<HTMLDivElement>) => {
    // A press beside the box must not take the focus out of it.
    if (event.target === event.currentTarget) event.preventDefault();
  };
  const onBackdropClick = (event: ReactMouseEvent<HTMLDivElement>) => {
    if (closeOnBackdrop && event.target === event.currentTarget) closeRef.current();
  };

  // The dimmed page and the box are layers of their own, which the window
  // puts together without painting the page again: without a graphics card,
  // opening a dialog over the page, and every key typed in it, would
  // otherwise repaint the whole window beneath. The box is raised by its
  // opacity, not by a transform, which would trap a dialog opened from it
  // inside its box.
  return (
    <div
      className={`fixed inset-0 z-50 flex items-center justify-center p-4 will-change-transform ${backdropClassName}`}
      data-testid={testId}
      onMouseDown={onBackdropMouseDown}
      onClick={onBackdropClick}
    >
      <div
        ref={boxRef}
        role={role}
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        onKeyDown={onKeyDown}
        className={`flex min-w-0 flex-col overflow-y-auto rounded-lg bg-white shadow-xl will-change-[opacity] focus:outline-none ${caps} ${className}`}
      >
        {children}
      </div>
    </div>
  );
}

interface DialogCloseButtonProps {
  onClose: () => void;
  /** Placement classes put in front of the button's own. */
  className?: string;
}

export function DialogCloseButton({ onClose, className }: DialogCloseButtonProps) {
  const own = 'shrink-0 rounded p-1 text-korvi-500 hover:bg-korvi-100 hover:text-korvi-800';
  return (
    <button type="button" aria-label="Close" title="Close" onClick={onClose} className={className ? `${className} ${own}` : own}>
      <X className="h-4 w-4" aria-hidden="true" />
    </button>
  );
}

interface DialogHeaderProps {
  title: string;
  onClose: () => void;
  /** Shown before the title. */
  icon?: LucideIcon;
  /** Buttons between the title and the close button. */
  actions?: ReactNode;
}

/** A header line: icon, title (cut to one line when long), extra buttons
 *  and the close button at the right end. */
export function DialogHeader({ title, onClose, icon: Icon, actions }: DialogHeaderProps) {
  return (
    <header className="flex shrink-0 items-center gap-2 border-b border-korvi-200 px-5 py-3">
      {Icon && <Icon className="h-4 w-4 shrink-0 text-korvi-600" aria-hidden="true" />}
      <h2 className="min-w-0 flex-1 truncate text-base font-semibold text-korvi-900" title={title}>
        {title}
      </h2>
      {actions}
      <DialogCloseButton onClose={onClose} />
    </header>
  );
}

/** A heading of a small dialog; a very long one scrolls after four lines,
 *  so that the dialog's buttons stay in the window and it can still be
 *  read whole. */
export function DialogTitle({ children, className = 'mb-3' }: { children: string; className?: string }) {
  return (
    <h2 className={`max-h-24 shrink-0 overflow-y-auto text-base font-semibold [overflow-wrap:anywhere] text-korvi-900 ${className}`}>
      {children}
    </h2>
  );
}

/** The part of a dialog that scrolls when the window is too small. */
export function DialogBody({ children, className = 'px-5 py-4' }: { children: ReactNode; className?: string }) {
  return <div className={`min-h-0 flex-1 overflow-y-auto ${className}`}>{children}</div>;
}

/** The button row at the bottom; it never scrolls away. */
export function DialogFooter({ children, className = 'border-t border-korvi-200 px-5 py-3' }: { children: ReactNode; className?: string }) {
  return <footer className={`flex shrink-0 items-center justify-end gap-2 ${className}`}>{children}</footer>;
}

/** The error text of a command that the dialog started, shown where the
 *  author is looking. */
export function DialogError({ children }: { children: ReactNode }) {
  if (children === null || children === undefined || children === '') return null;
  return (
    <p
      role="alert"
      className="mt-3 max-h-32 overflow-y-auto rounded-md border border-red-200 bg-red-50 px-3 py-2 text-xs whitespace-pre-wrap [overflow-wrap:anywhere] text-red-700"
    >
      {children}
    </p>
  );
}

type Tone = 'primary' | 'secondary' | 'danger';

const TONES: Record<Tone, string> = {
  primary: 'bg-korvi-800 font-medium text-korvi-50 hover:bg-korvi-900',
  secondary: 'text-korvi-700 hover:bg-korvi-100',
  danger: 'bg-red-600 font-medium text-white hover:bg-red-700',
};

interface DialogButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type'> {
  tone?: Tone;
}

/** A footer button of a dialog. */
export function DialogButton({ tone = 'secondary', className = '', children, ...rest }: DialogButtonProps) {
  return (
    <button
      type="button"
      {...rest}
      className={`flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm disabled:cursor-not-allowed disabled:opacity-50 ${TONES[tone]} ${className}`}
    >
      {children}
    </button>
  );
}
