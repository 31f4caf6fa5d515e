// One square icon button of the editor's bars.
import type { ComponentType, MouseEventHandler } from 'react';

export interface ToolbarButtonProps {
  title: string;
  icon: ComponentType<{ className?: string }>;
  onClick: MouseEventHandler<HTMLButtonElement>;
  active?: boolean;
  /** Why the panel this switch has turned on is not on screen just now; the
   *  switch stays on and looks it (a dashed outline). */
  notShown?: string;
  disabled?: boolean;
  /** Tint of the active state; the AI tools switch is indigo. */
  tint?: 'neutral' | 'indigo';
}

export function ToolbarButton({
  title,
  icon: Icon,
  onClick,
  active = false,
  notShown,
  disabled = false,
  tint = 'neutral',
}: ToolbarButtonProps) {
  const waiting = active && notShown !== undefined;
  const activeClass = waiting
    ? 'bg-korvi-50 text-korvi-600 outline-1 -outline-offset-1 outline-dashed outline-korvi-500 hover:bg-korvi-100'
    : tint === 'indigo'
      ? 'bg-indigo-100 text-indigo-700'
      : 'bg-korvi-200 text-korvi-950';
  return (
    <button
      type="button"
      title={waiting ? `${title} (${notShown})` : title}
      aria-label={title}
      aria-description={waiting ? notShown : undefined}
      data-no-room={waiting || undefined}
      aria-pressed={active}
      disabled={disabled}
      onClick={onClick}
      // Pressing a button leaves the focus and the selection in the text.
      onMouseDown={(event) => event.preventDefault()}
      className={`flex h-8 w-8 items-center justify-center rounded-md transition-colors ${
        active ? activeClass : 'text-korvi-600 hover:bg-korvi-100'
      } disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:bg-transparent`}
    >
      <Icon className="h-4 w-4" />
    </button>
  );
}

export function ToolbarDivider() {
  return <div className="mx-1 h-5 w-px bg-korvi-200" aria-hidden="true" />;
}
