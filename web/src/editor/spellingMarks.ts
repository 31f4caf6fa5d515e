// Marks the misspelt words of the text as it stands, not only where the
// author types: a section, note or snippet shows its misspellings as soon as
// it is opened. The window's checker marks what is typed; this checks every
// text block of the document a part at a time after the frame is painted,
// then only the blocks that a change touched. Answers come from the window's
// own dictionary (shell/spellCheck.ts).
import { Extension } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type EditorState, type Transaction } from '@tiptap/pm/state';
import type { Mappable } from '@tiptap/pm/transform';
import { Decoration, DecorationSet, type EditorView } from '@tiptap/pm/view';
import { spelling, wordsOf, type SpellingCache } from '../shell/spellCheck';
import { afterSpellingPaint, type CancelIdle } from '../common/afterPaint';

export const SPELLING_ERROR_CLASS = 'spelling-error';
/** How long one part of the check may hold the page. */
const PART_BUDGET_MS = 6;
/** The longest stretch that a change checks at once (a few paragraphs). */
const AT_ONCE_LIMIT = 4000;

interface Stretch {
  from: number;
  to: number;
}

interface SpellingState {
  marks: DecorationSet;
  /** Stretches still to check, in order and apart. */
  unchecked: Stretch[];
  /** Stretches that held a word whose answer had not come yet. */
  waiting: Stretch[];
  /** The caret after typing: the word there is not marked until it leaves. */
  typingAt: number | null;
}

type SpellingMeta = { kind: 'checked'; stretch: Stretch; marks: Decoration[]; waiting: boolean } | { kind: 'answered' } | { kind: 'reset' };

export const spellingKey = new PluginKey<SpellingState>('spellingMarks');

function addStretch(list: Stretch[], add: Stretch): Stretch[] {
  const out: Stretch[] = [];
  let merged = { ...add };
  for (const s of list) {
    if (s.to < merged.from) out.push(s);
    else if (s.from > merged.to) {
      out.push(merged);
      merged = s;
    } else merged = { from: Math.min(s.from, merged.from), to: Math.max(s.to, merged.to) };
  }
  out.push(merged);
  return out;
}

function removeStretch(list: Stretch[], cut: Stretch): Stretch[] {
  const out: Stretch[] = [];
  for (const s of list) {
    if (s.to < cut.from || s.from > cut.to) out.push(s);
    else {
      if (s.from < cut.from) out.push({ from: s.from, to: cut.from });
      if (s.to > cut.to) out.push({ from: cut.to, to: s.to });
    }
  }
  return out;
}

function mapStretches(list: Stretch[], mapping: Mappable): Stretch[] {
  let out: Stretch[] = [];
  for (const s of list) out = addStretch(out, { from: mapping.map(s.from, -1), to: mapping.map(s.to, 1) });
  return out;
}

function wholeDocument(doc: PmNode): Stretch[] {
  return [{ from: 0, to: doc.content.size }];
}

function freshState(doc: PmNode): SpellingState {
  return { marks: DecorationSet.empty, unchecked: wholeDocument(doc), waiting: [], typingAt: null };
}

/** The stretches of the new document that a transaction wrote. */
function changedStretches(tr: Transaction): Stretch[] {
  let out: Stretch[] = [];
  tr.mapping.maps.forEach((map, i) => {
    const after = tr.mapping.slice(i + 1);
    map.forEach((_from, _to, newFrom, newTo) => {
      out = addStretch(out, { from: after.map(newFrom, -1), to: after.map(newTo, 1) });
    });
  });
  return out;
}

function applyMeta(state: SpellingState, meta: SpellingMeta, doc: PmNode): SpellingState {
  if (meta.kind === 'reset') return freshState(doc);
  if (meta.kind === 'answered') {
    let unchecked = state.unchecked;
    for (const s of state.waiting) unchecked = addStretch(unchecked, s);
    return { ...state, unchecked, waiting: [] };
  }
  const { stretch } = meta;
  const marks = state.marks.remove(state.marks.find(stretch.from, stretch.to)).add(doc, meta.marks);
  return {
    ...state,
    marks,
    unchecked: removeStretch(state.unchecked, stretch),
    waiting: meta.waiting ? addStretch(state.waiting, stretch) : state.waiting,
  };
}

/** Checks at once, inside the change itself, the small stretches it leaves
 *  unchecked (the block the author types in), so that typing costs no second
 *  update of the view; a long stretch waits for the checks after the frame. */
function checkAtOnce(state: SpellingState, doc: PmNode, touched: Stretch[], cache: SpellingCache): SpellingState {
  for (const s of touched) {
    const covering = state.unchecked.find((u) => u.from <= s.to && u.to >= s.from);
    if (!covering || covering.to - covering.from > AT_ONCE_LIMIT) continue;
    state = applyMeta(state, checkStretch(doc, covering, state.typingAt, cache, Infinity), doc);
  }
  return state;
}

function applyTransaction(tr: Transaction, old: SpellingState, next: EditorState, cache: SpellingCache): SpellingState {
  let state = old;
  let touched: Stretch[] = [];
  if (tr.docChanged) {
    const changed = changedStretches(tr);
    touched = changed;
    let unchecked = mapStretches(old.unchecked, tr.mapping);
    for (const s of changed) unchecked = addStretch(unchecked, s);
    // Typing leaves the caret at the end of what it wrote; a change elsewhere
    // (a trailing paragraph added by the editor) is no typing.
    const head = next.selection.head;
    const typed = next.selection.empty && changed.some((s) => s.from <= head && head <= s.to);
    state = {
      marks: old.marks.map(tr.mapping, tr.doc),
      unchecked,
      waiting: mapStretches(old.waiting, tr.mapping),
      typingAt: typed ? head : null,
    };
  } else if (old.typingAt !== null && tr.selectionSet && next.selection.head !== old.typingAt) {
    // The caret left the word being typed: its block is checked again.
    touched = [{ from: old.typingAt, to: old.typingAt }];
    state = { ...old, unchecked: addStretch(old.unchecked, touched[0]), typingAt: null };
  }
  const meta = tr.getMeta(spellingKey) as SpellingMeta | undefined;
  if (meta) return applyMeta(state, meta, tr.doc);
  return touched.length > 0 ? checkAtOnce(state, tr.doc, touched, cache) : state;
}

/** Checks the text blocks of a stretch, as many as fit in the time budget
 *  (at least one). */
function checkStretch(doc: PmNode, first: Stretch, typingAt: number | null, cache: SpellingCache, budgetMs: number): SpellingMeta {
  const from = Math.min(first.from, doc.content.size);
  const to = Math.min(Math.max(first.to, from + 1), doc.content.size);
  const started = performance.now();
  const marks: Decoration[] = [];
  let waiting = false;
  let checkedFrom = from;
  let checkedTo = to;
  let stopped = false;
  let seenBlock = false;
  doc.nodesBetween(from, to, (node, pos) => {
    if (stopped) return false;
    if (!node.isTextblock) return true;
    if (!seenBlock) checkedFrom = Math.min(from, pos);
    seenBlock = true;
    if (!node.type.spec.code) {
      const text = node.textBetween(0, node.content.size, undefined, '\uFFFC');
      for (const w of wordsOf(text)) {
        const start = pos + 1 + w.start;
        const end = pos + 1 + w.end;
        if (typingAt !== null && start <= typingAt && typingAt <= end) continue;
        const verdict = cache.verdict(w.word);
        if (verdict === 'misspelt') marks.push(Decoration.inline(start, end, { class: SPELLING_ERROR_CLASS }));
        else if (verdict === 'unknown') waiting = true;
      }
    }
    checkedTo = Math.max(to, pos + node.nodeSize);
    if (performance.now() - started > budgetMs && pos + node.nodeSize < to) {
      checkedTo = pos + node.nodeSize;
      stopped = true;
    }
    return false;
  });
  if (!seenBlock) return { kind: 'checked', stretch: { from: first.from, to: first.to }, marks, waiting };
  return { kind: 'checked', stretch: { from: checkedFrom, to: stopped ? checkedTo : Math.max(checkedTo, first.to) }, marks, waiting };
}

class SpellingView {
  private cancel: CancelIdle | null = null;
  private readonly stopListening: () => void;

  constructor(
    private readonly view: EditorView,
    private readonly cache: SpellingCache,
  ) {
    this.stopListening = cache.listen((event) => this.send(event === 'reset' ? { kind: 'reset' } : { kind: 'answered' }));
    this.schedule();
  }

  update(): void {
    this.schedule();
  }

  destroy(): void {
    this.cancel?.();
    this.cancel = null;
    this.stopListening();
  }

  private send(meta: SpellingMeta): void {
    if (this.view.isDestroyed) return;
    const state = spellingKey.getState(this.view.state);
    if (meta.kind === 'answered' && (!state || state.waiting.length === 0)) return;
    this.view.dispatch(this.view.state.tr.setMeta(spellingKey, meta).setMeta('addToHistory', false));
  }

  private schedule(): void {
    if (this.cancel) return;
    const state = spellingKey.getState(this.view.state);
    if (!state || state.unchecked.length === 0) return;
    this.cancel = afterSpellingPaint(() => {
      this.cancel = null;
      if (this.view.isDestroyed) return;
      const now = spellingKey.getState(this.view.state);
      if (!now || now.unchecked.length === 0) return;
      this.send(checkStretch(this.view.state.doc, now.unchecked[0], now.typingAt, this.cache, PART_BUDGET_MS));
    });
  }
}

export function spellingPlugin(cache: SpellingCache): Plugin<SpellingState> {
  return new Plugin<SpellingState>({
    key: spellingKey,
    state: {
      init: (_config, state) => freshState(state.doc),
      apply: (tr, old, _oldState, next) => applyTransaction(tr, old, next, cache),
    },
    props: {
      decorations: (state) => spellingKey.getState(state)?.marks,
    },
    view: (view) => new SpellingView(view, cache),
  });
}

export const SpellingMarks = Extension.create<{ cache: SpellingCache }>({
  name: 'spellingMarks',
  addOptions() {
    return { cache: spelling };
  },
  addProseMirrorPlugins() {
    return [spellingPlugin(this.options.cache)];
  },
});
