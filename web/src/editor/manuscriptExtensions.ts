// The fixed set of extensions of the manuscript editor.
import type { AnyExtension } from '@tiptap/core';
import StarterKit from '@tiptap/starter-kit';
import TextAlign from '@tiptap/extension-text-align';
import Typography from '@tiptap/extension-typography';
import { CharacterCount, Placeholder } from '@tiptap/extensions';
import { is_allowed_link } from './cleanPastedHtml';
import { InlineComment } from './inlineComment';
import { SmartQuotes } from './smartQuotes';
import { SpellingMarks } from './spellingMarks';

export const EDITOR_PLACEHOLDER = 'Start writing...';

export function manuscriptExtensions(): AnyExtension[] {
  return [
    StarterKit.configure({
      // Each block finds its own direction from its first strong letter, so
      // Hebrew and Arabic paragraphs read right to left; nothing is stored.
      heading: { levels: [1, 2, 3], HTMLAttributes: { dir: 'auto' } },
      paragraph: { HTMLAttributes: { dir: 'auto' } },
      // A link is never followed from inside the window, and only web and
      // mail addresses can become links (no javascript:, data: or file:).
      link: {
        openOnClick: false,
        isAllowedUri: (url) => is_allowed_link(url),
      },
    }),
    TextAlign.configure({
      types: ['heading', 'paragraph'],
      alignments: ['left', 'center', 'right', 'justify'],
      defaultAlignment: null,
    }),
    Typography,
    CharacterCount,
    Placeholder.configure({ placeholder: EDITOR_PLACEHOLDER }),
    InlineComment,
    SmartQuotes,
    SpellingMarks,
  ];
}
