// The formatting bar below the header: history, headings, character styles,
// alignment, blocks and comments, each run on the manuscript editor.
import { useCallback, useEffect, useRef, useState } from 'react';
import { redoDepth, undoDepth } from '@tiptap/pm/history';
import { useEditorState, type ChainedCommands, type Editor } from '@tiptap/react';
import {
  AlignCenter,
  AlignJustify,
  AlignLeft,
  AlignRight,
  Bold,
  Eye,
  EyeOff,
  Heading1,
  Heading2,
  Heading3,
  Italic,
  List,
  ListOrdered,
  MessageSquarePlus,
  Minus,
  Quote,
  Redo,
  Strikethrough,
  Type,
  Underline,
  Undo,
} from 'lucide-react';
import { useAppStore } from '../store/appStore';
import { CommentPopover, type CommentPopoverMode } from './CommentPopover';
import { useManuscriptEditor, useUnreadableSection } from './editorContext';
import { ToolbarButton, ToolbarDivider } from './ToolbarButton';

type Alignment = 'left' | 'center' | 'right' | 'justify';

// Read after every keystroke, before the frame: the history's depth is
// what an undo or a redo would take back, and reading it costs nothing,
// where asking the commands whether they can run builds a whole dry-run chain.
function readToolbarState(editor: Editor | null) {
  if (!editor) return null;
  const align = (value: Alignment) => editor.isActive({ textAlign: value });
  return {
    canUndo: undoDepth(editor.state) > 0,
    canRedo: redoDepth(editor.state) > 0,
    heading1: editor.isActive('heading', { level: 1 }),
    heading2: editor.isActive('heading', { level: 2 }),
    heading3: editor.isActive('heading', { level: 3 }),
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    left: align('left'),
    center: align('center'),
    right: align('right'),
    justify: align('justify'),
    bulletList: editor.isActive('bulletList'),
    orderedList: editor.isActive('orderedList'),
    blockquote: editor.isActive('blockquote'),
    comment: editor.isActive('inlineComment'),
  };
}

/** The popover mode that the comment button asks for: the comment at the
 *  selection is shown; a selection without one gets a new one; otherwise none. */
function commentModeFor(editor: Editor): CommentPopoverMode | null {
  if (editor.isActive('inlineComment')) return 'view';
  return editor.state.selection.empty ? null : 'add';
}

export function FormatToolbar() {
  const editor = useManuscriptEditor();
  const readOnly = useUnreadableSection();
  // With no section open there is nothing to format.
  const noSection = useAppStore((s) => s.activeContent === null);
  const commentsVisible = useAppStore((s) => s.commentsVisible);
  const toggleComments = useAppStore((s) => s.toggleComments);
  // Each press opens the popover afresh (`opening` counts them), so that it
  // shows the comment now under the caret and takes the keyboard again.
  const [popover, setPopover] = useState<{ mode: CommentPopoverMode; opening: number } | null>(null);
  const openings = useRef(0);
  const state = useEditorState({ editor, selector: ({ editor: current }) => readToolbarState(current) });

  // Every command runs through the chain and hands the focus back to the editor.
  const run = (command: (chain: ChainedCommands) => ChainedCommands) => () => {
    if (!editor || readOnly || useAppStore.getState().activeContent === null) return;
    command(editor.chain().focus()).run();
  };

  const openComment = useCallback(() => {
    if (!editor || readOnly) return;
    const mode = commentModeFor(editor);
    if (mode) setPopover({ mode, opening: ++openings.current });
  }, [editor, readOnly]);

  // The comment button's shortcut, while the text has the focus.
  useEffect(() => {
    if (!editor) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.shiftKey && event.key.toLowerCase() === 'm' && editor.isFocused) {
        event.preventDefault();
        openComment();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [editor, openComment]);

  const off = !editor || readOnly || noSection;
  const s = state ?? undefined;

  return (
    <div className="flex h-10 shrink-0 items-center gap-0.5 border-b border-korvi-200 bg-white px-3" role="toolbar" aria-label="Formatting">
      <ToolbarButton title="Undo (Ctrl+Z)" icon={Undo} onClick={run((c) => c.undo())} disabled={off || !s?.canUndo} />
      <ToolbarButton title="Redo (Ctrl+Shift+Z)" icon={Redo} onClick={run((c) => c.redo())} disabled={off || !s?.canRedo} />
      <ToolbarDivider />
      <ToolbarButton
        title="Heading 1"
        icon={Heading1}
        onClick={run((c) => c.toggleHeading({ level: 1 }))}
        active={s?.heading1}
        disabled={off}
      />
      <ToolbarButton
        title="Heading 2"
        icon={Heading2}
        onClick={run((c) => c.toggleHeading({ level: 2 }))}
        active={s?.heading2}
        disabled={off}
      />
      <ToolbarButton
        title="Heading 3"
        icon={Heading3}
        onClick={run((c) => c.toggleHeading({ level: 3 }))}
        active={s?.heading3}
        disabled={off}
      />
      <ToolbarDivider />
      <ToolbarButton title="Bold (Ctrl+B)" icon={Bold} onClick={run((c) => c.toggleBold())} active={s?.bold} disabled={off} />
      <ToolbarButton title="Italic (Ctrl+I)" icon={Italic} onClick={run((c) => c.toggleItalic())} active={s?.italic} disabled={off} />
      <ToolbarButton
        title="Underline (Ctrl+U)"
        icon={Underline}
        onClick={run((c) => c.toggleUnderline())}
        active={s?.underline}
        disabled={off}
      />
      <ToolbarButton title="Strikethrough" icon={Strikethrough} onClick={run((c) => c.toggleStrike())} active={s?.strike} disabled={off} />
      <ToolbarDivider />
      <ToolbarButton title="Align Left" icon={AlignLeft} onClick={run((c) => c.setTextAlign('left'))} active={s?.left} disabled={off} />
      <ToolbarButton
        title="Align Center"
        icon={AlignCenter}
        onClick={run((c) => c.setTextAlign('center'))}
        active={s?.center}
        disabled={off}
      />
      <ToolbarButton title="Align Right" icon={AlignRight} onClick={run((c) => c.setTextAlign('right'))} active={s?.right} disabled={off} />
      <ToolbarButton
        title="Justify"
        icon={AlignJustify}
        onClick={run((c) => c.setTextAlign('justify'))}
        active={s?.justify}
        disabled={off}
      />
      <ToolbarDivider />
      <ToolbarButton title="Bullet List" icon={List} onClick={run((c) => c.toggleBulletList())} active={s?.bulletList} disabled={off} />
      <ToolbarButton
        title="Numbered List"
        icon={ListOrdered}
        onClick={run((c) => c.toggleOrderedList())}
        active={s?.orderedList}
        disabled={off}
      />
      <ToolbarButton title="Blockquote" icon={Quote} onClick={run((c) => c.toggleBlockquote())} active={s?.blockquote} disabled={off} />
      <ToolbarButton title="Horizontal Rule" icon={Minus} onClick={run((c) => c.setHorizontalRule())} disabled={off} />
      <ToolbarDivider />
      <div className="relative">
        <ToolbarButton
          title="Add Comment (Ctrl+Shift+M)"
          icon={MessageSquarePlus}
          onClick={openComment}
          active={s?.comment}
          disabled={off}
        />
        {popover && !off && <CommentPopover key={popover.opening} mode={popover.mode} onClose={() => setPopover(null)} />}
      </div>
      <ToolbarButton
        title={commentsVisible ? 'Hide Comments' : 'Show Comments'}
        icon={commentsVisible ? Eye : EyeOff}
        onClick={toggleComments}
        active={commentsVisible}
      />
      <ToolbarButton title="Apply Smart Quotes" icon={Type} onClick={run((c) => c.applySmartQuotes())} disabled={off} />
    </div>
  );
}
