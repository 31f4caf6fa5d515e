// "Apply Smart Quotes": converts quotes, "..." and "--" in text that already
// exists, in the selection or, with nothing selected, in the whole document.
import { Extension } from '@tiptap/core';
import { closeHistory } from '@tiptap/pm/history';
import type { Mark } from '@tiptap/pm/model';
import { smart_quote_text } from './smartQuoteText';

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    smartQuotes: {
      /** Converts the selection (or the whole document); true when something changed. */
      applySmartQuotes: () => ReturnType;
    };
  }
}

interface Replacement {
  from: number;
  to: number;
  text: string;
  marks: readonly Mark[];
}

export const SmartQuotes = Extension.create({
  name: 'smartQuotes',

  addCommands() {
    return {
      applySmartQuotes:
        () =>
        ({ tr, dispatch }) => {
          const { doc, selection } = tr;
          const from = selection.empty ? 0 : selection.from;
          const to = selection.empty ? doc.content.size : selection.to;

          // Each text node (a run with the same marks) is converted by itself,
          // so a quote that begins a bold run counts as standing at a start.
          const replacements: Replacement[] = [];
          doc.nodesBetween(from, to, (node, pos) => {
            if (!node.isText || node.text === undefined) return true;
            const start = Math.max(from, pos);
            const end = Math.min(to, pos + node.nodeSize);
            const part = node.text.slice(start - pos, end - pos);
            const converted = smart_quote_text(part);
            if (converted !== part) replacements.push({ from: start, to: end, text: converted, marks: node.marks });
            return false;
          });
          if (replacements.length === 0) return false;

          if (dispatch) {
            // Last first, so that earlier positions stay valid; each new text
            // keeps the marks of the text it replaces.
            for (const { from: start, to: end, text, marks } of replacements.reverse()) {
              tr.replaceWith(start, end, doc.type.schema.text(text, marks));
            }
            // Its own undo step, even right after typing.
            closeHistory(tr);
          }
          return true;
        },
    };
  },
});
