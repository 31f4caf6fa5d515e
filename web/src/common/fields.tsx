// The labelled form fields of the page's dialogs (new project, rename, note
// editor, snippet form): one look and one behaviour, so the forms cannot
// drift apart.
import { ChevronDown } from 'lucide-react';
import { useRef, type InputHTMLAttributes, type ReactNode, type Ref, type SelectHTMLAttributes, type TextareaHTMLAttributes } from 'react';
import { hasLongLine, MisspellingBackdrop } from './MisspellingBackdrop';

const inputLook =
  'rounded-md border border-korvi-200 bg-white px-2.5 py-1.5 text-sm text-korvi-900 placeholder:text-korvi-400 focus:border-korvi-500 focus:ring-1 focus:ring-korvi-500 focus:outline-none';

/** The caption above a field. */
export function FieldLabel({ children }: { children: ReactNode }) {
  return <span className="mb-1 block text-xs font-medium text-korvi-700">{children}</span>;
}

/** A small note under a field. */
export function FieldHint({ children }: { children: ReactNode }) {
  return <span className="mt-1 block text-xs text-korvi-400">{children}</span>;
}

type InputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange' | 'value'> & {
  value: string;
  onValueChange: (value: string) => void;
  ref?: Ref<HTMLInputElement>;
};

/** A one-line text input with the fields' look; it fills its row unless
 *  `className` sizes it. With spelling checked, the misspelt words of the
 *  text as it stands are marked beneath it. */
export function TextInput({ value, onValueChange, className = 'w-full', autoFocus, ...rest }: InputProps) {
  const own = useRef<HTMLInputElement>(null);
  const input = (
    <input
      type="text"
      {...rest}
      ref={rest.spellCheck ? own : rest.ref}
      spellCheck={rest.spellCheck && !hasLongLine(value)}
      autoFocus={autoFocus}
      data-autofocus={autoFocus ? '' : undefined}
      value={value}
      onChange={(event) => onValueChange(event.target.value)}
      className={rest.spellCheck ? `${inputLook} relative z-[1] block w-full` : `${inputLook} ${className}`}
      // The marks beneath show through.
      style={rest.spellCheck ? { ...rest.style, backgroundColor: 'transparent' } : rest.style}
    />
  );
  if (!rest.spellCheck) return input;
  // The box around both takes the input's place in its row.
  return (
    <span className={`relative block ${className}`}>
      {input}
      <MisspellingBackdrop field={own} text={value} className={inputLook} singleLine />
    </span>
  );
}

interface Labelled {
  label: ReactNode;
  /** Classes of the label element that wraps caption and control. */
  className?: string;
  hint?: ReactNode;
}

/** A caption and a one-line text input. */
export function TextField({ label, className = 'block', hint, ...input }: Labelled & Omit<InputProps, 'className'>) {
  return (
    <label className={className}>
      <FieldLabel>{label}</FieldLabel>
      <TextInput {...input} />
      {hint && <FieldHint>{hint}</FieldHint>}
    </label>
  );
}

type SelectProps = Omit<SelectHTMLAttributes<HTMLSelectElement>, 'onChange' | 'value'> & {
  value: string;
  onValueChange: (value: string) => void;
  options: readonly { value: string; label: string }[];
};

/** A caption and a select of fixed choices. */
export function SelectField({ label, className = 'block', hint, value, onValueChange, options, ...rest }: Labelled & SelectProps) {
  return (
    <label className={className}>
      <FieldLabel>{label}</FieldLabel>
      {/* Drawn as the text fields are: the web view's own select button
          (a raised, shaded box of another height) would stand out. */}
      <span className="relative block">
        <select
          {...rest}
          value={value}
          onChange={(event) => onValueChange(event.target.value)}
          className={`${inputLook} w-full appearance-none pr-8`}
        >
          {options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
        <ChevronDown
          className="pointer-events-none absolute top-1/2 right-2.5 h-4 w-4 -translate-y-1/2 text-korvi-500"
          aria-hidden="true"
        />
      </span>
      {hint && <FieldHint>{hint}</FieldHint>}
    </label>
  );
}

type TextAreaProps = Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, 'onChange' | 'value'> & {
  value: string;
  onValueChange: (value: string) => void;
  /** Classes added to the text area (font, resizing). */
  areaClassName?: string;
};

/** A text area with the fields' look; `className` places it in its row.
 *  With spelling checked, the misspelt words of the text as it stands are
 *  marked beneath it. */
export function TextArea({
  value,
  onValueChange,
  className = 'block',
  areaClassName = '',
  ...rest
}: TextAreaProps & { className?: string }) {
  const area = useRef<HTMLTextAreaElement>(null);
  const look = `${inputLook} w-full ${areaClassName}`;
  const textArea = (
    <textarea
      {...rest}
      ref={area}
      spellCheck={rest.spellCheck && !hasLongLine(value)}
      value={value}
      onChange={(event) => onValueChange(event.target.value)}
      className={rest.spellCheck ? `${look} relative z-[1] block` : `${look} ${className}`}
      // The marks beneath show through.
      style={rest.spellCheck ? { ...rest.style, backgroundColor: 'transparent' } : rest.style}
    />
  );
  if (!rest.spellCheck) return textArea;
  return (
    <span className={`relative ${className}`}>
      {textArea}
      <MisspellingBackdrop field={area} text={value} className={look} />
    </span>
  );
}

/** A caption and a text area of several lines. */
export function TextAreaField({ label, className = 'block', hint, ...area }: Labelled & TextAreaProps) {
  return (
    <label className={className}>
      <FieldLabel>{label}</FieldLabel>
      <TextArea {...area} />
      {hint && <FieldHint>{hint}</FieldHint>}
    </label>
  );
}
