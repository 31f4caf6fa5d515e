// The inline comment: a mark that attaches a private note to a stretch of
// text. It lives in the document ({type: "inlineComment", attrs: {commentText,
// commentId}}) and travels with it through saves, loads, undo and redo; the
// export does not render it.
import { Mark, getMarkRange, mergeAttributes } from '@tiptap/core';
import type { Mark as PmMark, MarkType, Node as PmNode } from '@tiptap/pm/model';
import type { EditorState } from '@tiptap/pm/state';
import { new_comment_id } from './commentId';

export interface InlineCommentOptions {
  HTMLAttributes: Record<string, unknown>;
}

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    inlineComment: {
      /** Sets a comment with this text and a new id on the selection. */
      setComment: (commentText: string) => ReturnType;
      /** Removes the comment mark from the selection (or from what is typed next). */
      unsetComment: () => ReturnType;
      /** Unsets the comment when one is active at the selection, sets one otherwise. */
      toggleComment: (commentText: string) => ReturnType;
      /** Gives the whole comment at the selection this text and a new id. */
      updateComment: (commentText: string) => ReturnType;
      /** Removes the whole comment at the selection. */
      removeComment: () => ReturnType;
    };
  }
}

export interface TextRange {
  from: number;
  to: number;
}

/** The comment mark at the selection: the one carried by the cursor, or the
 *  one on the first text of a non-empty selection. */
export function commentAtSelection(state: EditorState, type: MarkType): PmMark | null {
  const { selection } = state;
  if (selection.empty) {
    const marks = state.storedMarks ?? selection.$from.marks();
    return type.isInSet(marks) ?? null;
  }
  let found: PmMark | null = null;
  state.doc.nodesBetween(selection.from, selection.to, (node) => {
    if (found) return false;
    if (node.isText) found = type.isInSet(node.marks) ?? null;
    return !found;
  });
  return found;
}

function mergeAdjacent(ranges: TextRange[]): TextRange[] {
  const merged: TextRange[] = [];
  for (const range of ranges) {
    const last = merged[merged.length - 1];
    if (last && last.to === range.from) last.to = range.to;
    else merged.push({ ...range });
  }
  return merged;
}

/** Every stretch of text that belongs to one comment. A comment is found by
 *  its id wherever it runs (also across paragraphs); a comment without an id
 *  (parsed from HTML) is the unbroken stretch around the selection. */
export function commentRanges(doc: PmNode, state: EditorState, comment: PmMark): TextRange[] {
  const id = comment.attrs.commentId as string | null;
  if (id === null) {
    const range = getMarkRange(state.selection.$from, comment.type, comment.attrs);
    return range ? [range] : [];
  }
  const ranges: TextRange[] = [];
  doc.descendants((node, pos) => {
    if (!node.isText) return true;
    const mark = comment.type.isInSet(node.marks);
    if (mark && mark.attrs.commentId === id) ranges.push({ from: pos, to: pos + node.nodeSize });
    return false;
  });
  return mergeAdjacent(ranges);
}

export const InlineComment = Mark.create<InlineCommentOptions>({
  name: 'inlineComment',

  // A note belongs to the words it was written on: Enter (or a line break)
  // at the end of a commented stretch starts the next text without it.
  keepOnSplit: false,

  addOptions() {
    return { HTMLAttributes: {} };
  },

  addAttributes() {
    return {
      commentText: {
        default: '',
        parseHTML: (element) => element.getAttribute('data-comment') ?? '',
        renderHTML: (attributes) => ({ 'data-comment': attributes.commentText }),
      },
      commentId: {
        default: null,
        parseHTML: (element) => element.getAttribute('data-comment-id'),
        renderHTML: (attributes) => (attributes.commentId ? { 'data-comment-id': attributes.commentId } : {}),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'span[data-comment]' }];
  },

  renderHTML({ HTMLAttributes }) {
    return ['span', mergeAttributes(this.options.HTMLAttributes, HTMLAttributes, { class: 'inline-comment' }), 0];
  },

  addCommands() {
    return {
      setComment:
        (commentText) =>
        ({ commands }) =>
          commands.setMark(this.name, { commentText, commentId: new_comment_id() }),

      unsetComment:
        () =>
        ({ commands }) =>
          commands.unsetMark(this.name, { extendEmptyMarkRange: false }),

      toggleComment:
        (commentText) =>
        ({ editor, commands }) =>
          editor.isActive(this.name) ? commands.unsetComment() : commands.setComment(commentText),

      updateComment:
        (commentText) =>
        ({ state, tr, dispatch }) => {
          const comment = commentAtSelection(state, this.type);
          if (!comment) return false;
          if (dispatch) {
            const replacement = this.type.create({ commentText, commentId: new_comment_id() });
            for (const { from, to } of commentRanges(tr.doc, state, comment)) {
              tr.removeMark(from, to, this.type).addMark(from, to, replacement);
            }
            if (tr.storedMarks && this.type.isInSet(tr.storedMarks)) tr.addStoredMark(replacement);
          }
          return true;
        },

      removeComment:
        () =>
        ({ state, tr, dispatch }) => {
          const comment = commentAtSelection(state, this.type);
          if (!comment) return false;
          if (dispatch) {
            for (const { from, to } of commentRanges(tr.doc, state, comment)) {
              tr.removeMark(from, to, this.type);
            }
            tr.removeStoredMark(this.type);
          }
          return true;
        },
    };
  },
});
