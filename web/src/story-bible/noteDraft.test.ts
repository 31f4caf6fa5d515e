import type { Note } from '../types';
import { addTag, buildSaveNoteArgs, draftFromNote, newNoteDraft, templateFields } from './noteDraft';
import { NOTE_FIELD_TEMPLATES, noteFieldTemplate, safeNoteColor } from './noteCategories';

const richContent = {
  type: 'doc',
  content: [
    { type: 'paragraph', content: [{ type: 'text', text: 'Born at sea.', marks: [{ type: 'italic' }] }] },
    { type: 'bulletList', content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'scar' }] }] }] },
    { type: 'blockquote', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Never again.' }] }] },
  ],
};

const stored: Note = {
  id: 'n-1',
  title: 'Elara',
  category: 'character',
  color: '#2563eb',
  tags: ['captain'],
  sortOrder: 3,
  fields: [{ key: 'Role', value: 'Captain' }],
  content: richContent,
  created: '2026-01-01T00:00:00+00:00',
  modified: '2026-01-01T00:00:00+00:00',
};

describe('field templates', () => {
  it.each(Object.entries(NOTE_FIELD_TEMPLATES))('a new %s note starts with its keys, all empty', (category, keys) => {
    const draft = newNoteDraft(category as Note['category']);
    expect(draft.fields).toEqual(keys.map((key) => ({ key, value: '' })));
  });

  it('a new character note has the five character rows', () => {
    expect(newNoteDraft('character').fields.map((f) => f.key)).toEqual(['Role', 'Age', 'Appearance', 'Motivation', 'Arc']);
  });

  it('changing the category keeps rows already there', () => {
    const rows = newNoteDraft('character').fields;
    expect(templateFields(rows, 'scene')).toBe(rows);
  });

  it('changing from an empty template fills the new one', () => {
    expect(templateFields([], 'theme')).toEqual([
      { key: 'Motif', value: '' },
      { key: 'Symbolism', value: '' },
    ]);
  });

  it('an unknown category has no template', () => {
    expect(noteFieldTemplate('constructor')).toEqual([]);
    expect(noteFieldTemplate('nonsense')).toEqual([]);
  });
});

describe('addTag', () => {
  it.each<[string, string[], string, string[]]>([
    ['appends a trimmed tag', ['a'], '  b ', ['a', 'b']],
    ['ignores blanks', ['a'], '   ', ['a']],
    ['ignores an exact repeat', ['a', 'b'], 'b', ['a', 'b']],
    ['keeps a repeat that differs in case', ['Pilot'], 'pilot', ['Pilot', 'pilot']],
  ])('%s', (_name, tags, typed, expected) => {
    expect(addTag(tags, typed)).toEqual(expected);
  });
});

describe('buildSaveNoteArgs', () => {
  it('a new untouched character note saves the five keys, no id, colour or tags', () => {
    const args = buildSaveNoteArgs('/p', undefined, { ...newNoteDraft('character'), title: '  Bren  ' });
    expect(args).toEqual({
      projectPath: '/p',
      title: 'Bren',
      category: 'character',
      fields: ['Role', 'Age', 'Appearance', 'Motivation', 'Arc'].map((key) => ({ key, value: '' })),
      content: { type: 'doc', content: [{ type: 'paragraph' }] },
    });
    expect(['id', 'color', 'tags', 'sortOrder'].filter((key) => key in args)).toEqual([]);
  });

  it('drops rows whose key is blank and keeps other keys as typed', () => {
    const draft = {
      ...newNoteDraft('custom'),
      title: 'x',
      fields: [
        { key: '   ', value: 'lost' },
        { key: ' Eye colour ', value: ' grey ' },
        { key: '', value: '' },
      ],
    };
    expect(buildSaveNoteArgs('/p', undefined, draft).fields).toEqual([{ key: ' Eye colour ', value: ' grey ' }]);
  });

  it('sends colour and tags only when there are some', () => {
    const args = buildSaveNoteArgs('/p', 'n-1', { ...newNoteDraft('item'), title: 'Key', color: '#059669', tags: ['a', 'b'] });
    expect(args).toMatchObject({ id: 'n-1', color: '#059669', tags: ['a', 'b'] });
  });

  it('removing colour and every tag of a stored note leaves both keys out', () => {
    const draft = { ...draftFromNote(stored), color: '', tags: [] };
    const args = buildSaveNoteArgs('/p', stored.id, draft);
    expect('color' in args).toBe(false);
    expect('tags' in args).toBe(false);
  });

  it('keeps the stored body whole when only the title changed', () => {
    const draft = { ...draftFromNote(stored), title: 'Elara Voss' };
    expect(draft.body).toBe('Born at sea.\nscar\nNever again.');
    const args = buildSaveNoteArgs('/p', stored.id, draft);
    expect(args.content).toBe(richContent);
    expect(args.title).toBe('Elara Voss');
  });

  it('keeps a stored null body when the body was not touched', () => {
    const args = buildSaveNoteArgs('/p', stored.id, draftFromNote({ ...stored, content: null }));
    expect(args.content).toBeNull();
  });

  it('a body the text cannot show is read-only and saved back as stored, whatever the text', () => {
    const draft = draftFromNote(stored);
    expect(draft.loaded?.readOnly).toBe(true);
    expect(draft.body).toBe('Born at sea.\nscar\nNever again.');
    expect(buildSaveNoteArgs('/p', stored.id, { ...draft, body: 'typed over' }).content).toBe(richContent);
  });

  it('rebuilds the body from the text once it was edited', () => {
    const plain = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Born at sea.' }] }] };
    const draft = { ...draftFromNote({ ...stored, content: plain }), body: 'Born at sea.\nRaised in Port Vell.' };
    expect(draft.loaded?.readOnly).toBe(false);
    expect(buildSaveNoteArgs('/p', stored.id, draft).content).toEqual({
      type: 'doc',
      content: [
        { type: 'paragraph', content: [{ type: 'text', text: 'Born at sea.' }] },
        { type: 'paragraph', content: [{ type: 'text', text: 'Raised in Port Vell.' }] },
      ],
    });
  });

  it('does not share the draft lists with the record', () => {
    const draft = { ...newNoteDraft('custom'), title: 't', tags: ['a'] };
    const args = buildSaveNoteArgs('/p', undefined, draft);
    draft.tags.push('b');
    expect(args.tags).toEqual(['a']);
  });
});

describe('safeNoteColor', () => {
  it.each<[unknown, string | null]>([
    ['#fff', '#fff'],
    ['#FFFA', '#FFFA'],
    ['#7c3aed', '#7c3aed'],
    ['#7c3aed80', '#7c3aed80'],
    ['', null],
    ['#12', null],
    ['#12345', null],
    ['#1234567', null],
    ['#123456789', null],
    ['#ggg', null],
    ['red', null],
    ['rgb(0,0,0)', null],
    ['#fff; background: url(x)', null],
    ['#fff\n', null],
    [' #fff', null],
    [null, null],
    [42, null],
  ])('%j gives %j', (color, expected) => {
    expect(safeNoteColor(color)).toBe(expected);
  });
});
