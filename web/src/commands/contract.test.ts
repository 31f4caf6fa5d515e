// The page's half of the command contract, checked against the native
// command table (commandTable.json, written by `korvi-invoke --describe`; a
// native test fails while the committed copy is stale). Every function of the
// client is called through a recording invoke, once with only the values it
// needs and once with every optional value too, and each call must fit its
// command: a known name, required keys present, no key the command does not
// read, absent optionals left out, and every value of the type the native
// reader takes (records field by field, enumerations by their values).
import table from './commandTable.json';
import { createCommandClient, type CommandClient } from './client';

interface ArgDescription {
  key: string;
  type: string;
  required: boolean;
  /** Sent as null, never left out, when the page has no value. */
  nullWhenUnset: boolean;
}
interface FieldDescription {
  key: string;
  type: string;
  required: boolean;
  nullable: boolean;
  leftOutWhenNone: boolean;
}
interface Description {
  commands: { name: string; runs: string; args: ArgDescription[]; answer: { type: string; nullable: boolean } }[];
  records: { name: string; use: string; fields: FieldDescription[] }[];
  enums: { name: string; values: string[] }[];
}

const described = table as Description;
const commandsByName = new Map(described.commands.map((c) => [c.name, c]));
const recordsByName = new Map(described.records.map((r) => [r.name, r]));
const enumsByName = new Map(described.enums.map((e) => [e.name, e]));

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The faults of `value` as a value of the native type `type`. */
function typeFaults(value: unknown, type: string, path: string): string[] {
  if (value === undefined) return [`${path} is undefined`];
  const list = /^list<(.+)>$/.exec(type);
  if (list) {
    if (!Array.isArray(value)) return [`${path} is not a list`];
    return value.flatMap((item, i) => typeFaults(item, list[1], `${path}[${i}]`));
  }
  switch (type) {
    case 'any':
      return [];
    case 'string':
      return typeof value === 'string' ? [] : [`${path} is not a string`];
    case 'boolean':
      return typeof value === 'boolean' ? [] : [`${path} is not a boolean`];
    case 'u32':
    case 'u64':
      return Number.isInteger(value) && (value as number) >= 0 ? [] : [`${path} is not an unsigned integer`];
    case 'i32':
      return Number.isInteger(value) ? [] : [`${path} is not an integer`];
    case 'f64':
      return typeof value === 'number' ? [] : [`${path} is not a number`];
  }
  const enumeration = enumsByName.get(type);
  if (enumeration) {
    return enumeration.values.includes(value as string) ? [] : [`${path} is no ${type}: ${String(value)}`];
  }
  const record = recordsByName.get(type);
  if (!record) return [`${path}: the table names no type ${type}`];
  if (!isPlainObject(value)) return [`${path} is not a ${type} object`];
  const faults: string[] = [];
  for (const [key, member] of Object.entries(value)) {
    const field = record.fields.find((f) => f.key === key);
    if (!field) faults.push(`${path}.${key} is no field of ${type}`);
    else if (member === null) {
      if (!field.nullable && field.type !== 'any') faults.push(`${path}.${key} may not be null`);
    } else faults.push(...typeFaults(member, field.type, `${path}.${key}`));
  }
  for (const field of record.fields) {
    if (field.required && !(field.key in value)) faults.push(`${path}.${field.key} (required) is missing`);
  }
  return faults;
}

/** The faults of one recorded call against its row of the table. */
function callFaults(cmd: string, args: Record<string, unknown> | undefined, optionalsGiven: boolean): string[] {
  const command = commandsByName.get(cmd);
  if (!command) return [`${cmd} is no command of the table`];
  const sent = args ?? {};
  const faults: string[] = [];
  for (const key of Object.keys(sent)) {
    if (!command.args.some((a) => a.key === key)) faults.push(`${cmd} sends ${key}, which it does not read`);
  }
  for (const arg of command.args) {
    const present = arg.key in sent;
    const value = sent[arg.key];
    const where = `${cmd}.${arg.key}`;
    if (arg.required) {
      if (!present) faults.push(`${where} (required) is missing`);
      else faults.push(...typeFaults(value, arg.type, where));
      continue;
    }
    if (!optionalsGiven) {
      if (arg.nullWhenUnset) {
        if (value !== null) faults.push(`${where} must be null when unset`);
      } else if (present) faults.push(`${where} is unset but sent (${JSON.stringify(value)})`);
    } else if (!present) faults.push(`${where} was given but not sent`);
    else if (value !== null) faults.push(...typeFaults(value, arg.type, where));
  }
  return faults;
}

const doc = { type: 'doc', content: [{ type: 'paragraph' }] };
const spine = [{ type: 'chapter' as const, file: '01-one', title: 'One' }];
const config = { provider: 'anthropic' as const, apiKey: 'k', model: 'm', baseUrl: '', maxTokens: 4096 };
const saved = { content: 'c', generatedAt: 't', model: 'm' };

type Samples = {
  [K in keyof CommandClient]: {
    /** Only the values the call needs; optional parameters left out. */
    minimal: Parameters<CommandClient[K]>;
    /** Every optional value given too, where the function takes any. */
    full?: Parameters<CommandClient[K]>;
  };
};

const samples: Samples = {
  createProject: { minimal: ['T', 'A'], full: ['T', 'A', '/lib/t'] },
  openProject: { minimal: ['/p'] },
  listProjects: { minimal: [] },
  saveChapter: { minimal: ['/p', 'chapter', 'f', doc] },
  loadChapter: { minimal: ['/p', 'chapter', 'f'] },
  createChapter: { minimal: ['/p', 'Two'], full: ['/p', 'Two', 0] },
  createMatterPage: { minimal: ['/p', 'Untitled Page 1', 'front-matter'] },
  deleteChapter: { minimal: ['/p', 'f', 'chapter'] },
  renameSpineEntry: { minimal: ['/p', 'f', 'New'] },
  reorderSpine: { minimal: ['/p', spine] },
  updateProjectMetadata: {
    minimal: [{ projectPath: '/p', title: 'T', subtitle: undefined }],
    full: [
      {
        projectPath: '/p',
        title: 'T',
        subtitle: 'S',
        authorName: 'A',
        authorBio: 'B',
        language: 'de',
        isbn: 'I',
        publisher: 'P',
        theme: 'modern',
        trimSize: 'pocket',
      },
    ],
  },
  getWordCount: { minimal: [doc] },
  setCoverImage: { minimal: ['/p', '/pictures/c.png'] },
  getCoverImage: { minimal: ['/p'] },
  removeCoverImage: { minimal: ['/p'] },
  listNotes: { minimal: ['/p'] },
  getNote: { minimal: ['/p', 'n1'] },
  saveNote: {
    minimal: [
      { projectPath: '/p', id: undefined, title: 'N', category: 'character', color: undefined, tags: undefined, fields: [], content: doc },
    ],
    full: [
      {
        projectPath: '/p',
        id: 'n1',
        title: 'N',
        category: 'location',
        color: '#aabbcc',
        tags: ['t'],
        sortOrder: -2,
        fields: [{ key: 'Role', value: 'Hero' }],
        content: null,
      },
    ],
  },
  deleteNote: { minimal: ['/p', 'n1'] },
  reorderNotes: { minimal: ['/p', ['n2', 'n1']] },
  listSnippets: { minimal: [] },
  getSnippet: { minimal: ['builtin-copyright'] },
  saveSnippet: {
    minimal: [{ title: 'S', category: 'custom', description: '', content: doc, target: 'back-matter' }],
    full: [{ id: 's1', title: 'S', category: 'dedication', description: 'd', content: null, target: 'front-matter' }],
  },
  deleteSnippet: { minimal: ['s1'] },
  insertSnippetIntoProject: { minimal: ['s1', '/p'], full: ['s1', '/p', 2] },
  showInFolder: { minimal: ['/p/exports/book.epub'] },
  exportEpub: { minimal: ['/p'], full: ['/p', '/out/book.epub'] },
  exportPdf: { minimal: ['/p'], full: ['/p', '/out/book.pdf'] },
  getExportFormats: { minimal: [] },
  listExportThemes: { minimal: [] },
  listTrimSizes: { minimal: [] },
  getLlmConfig: { minimal: [] },
  saveLlmConfig: { minimal: [config] },
  isLlmConfigured: { minimal: [] },
  loadAiResults: { minimal: ['/p'] },
  saveAiResultsData: {
    minimal: ['/p', { genre: 'g', themes: undefined }],
    full: [
      '/p',
      {
        blurb: saved,
        keywords: saved,
        categories: saved,
        comps: saved,
        sensitivity: saved,
        consistency: saved,
        bibleDraft: saved,
        timeline: saved,
        genre: 'g',
        themes: 't',
      },
    ],
  },
  aiManuscriptStats: { minimal: ['/p'] },
  aiEstimateBlurb: { minimal: ['/p'] },
  aiEstimateSensitivity: { minimal: ['/p'] },
  aiEstimateConsistency: { minimal: ['/p'] },
  aiEstimateBible: { minimal: ['/p'] },
  aiEstimateTimeline: { minimal: ['/p'] },
  aiEstimateDerived: { minimal: ['keywords'] },
  aiImportBibleEntries: { minimal: ['/p', '[]'] },
  aiRealismCheck: { minimal: ['passage', 'question'] },
  aiGenerateBlurb: { minimal: ['synopsis', 'g'], full: ['synopsis', 'g', '/p'] },
  aiGenerateKeywords: { minimal: ['b', 'g'], full: ['b', 'g', '/p'] },
  aiGenerateCategories: { minimal: ['b', 'g'], full: ['b', 'g', '/p'] },
  aiCompTitles: { minimal: ['b', 'g', 't'], full: ['b', 'g', 't', '/p'] },
  aiGenerateBlurbFromManuscript: { minimal: ['/p', 'g'] },
  aiSensitivityRead: { minimal: ['/p'] },
  aiConsistencyCheck: { minimal: ['/p'] },
  aiGenerateBible: { minimal: ['/p'] },
  aiGenerateTimeline: { minimal: ['/p'] },
};

interface Recorded {
  cmd: string;
  args?: Record<string, unknown>;
}

function recordingClient() {
  const sent: Recorded[] = [];
  const client = createCommandClient(<T>(cmd: string, args?: Record<string, unknown>) => {
    sent.push({ cmd, args });
    return Promise.resolve(null as T);
  });
  return { client, sent };
}

async function record(name: keyof CommandClient, params: unknown[]): Promise<Recorded> {
  const { client, sent } = recordingClient();
  await (client[name] as (...p: unknown[]) => Promise<unknown>)(...params);
  expect(sent).toHaveLength(1);
  return sent[0];
}

const calls = (Object.keys(samples) as (keyof CommandClient)[]).flatMap((name) => {
  const sample = samples[name];
  const rows: [string, keyof CommandClient, unknown[], boolean][] = [[`${name} (minimal)`, name, sample.minimal, false]];
  if (sample.full) rows.push([`${name} (every optional given)`, name, sample.full, true]);
  return rows;
});

describe('command contract with the native table', () => {
  it.each(calls)('%s fits its command', async (_title, name, params, optionalsGiven) => {
    const { cmd, args } = await record(name, params);
    expect(callFaults(cmd, args, optionalsGiven)).toEqual([]);
  });

  it('calls every function of the client, and every function reaches a distinct command', async () => {
    const { client } = recordingClient();
    expect(Object.keys(samples).sort()).toEqual(Object.keys(client).sort());
    const reached = new Set<string>();
    for (const name of Object.keys(samples) as (keyof CommandClient)[]) {
      reached.add((await record(name, samples[name].minimal)).cmd);
    }
    expect(reached.size).toBe(Object.keys(client).length);
    expect([...reached].sort()).toEqual(described.commands.map((c) => c.name).sort());
  });

  it('checks what it claims: faults of a call are found', () => {
    expect(callFaults('get_note', { projectPath: '/p' }, false)).toEqual(['get_note.id (required) is missing']);
    expect(callFaults('get_note', { projectPath: '/p', id: 'x', extra: 1 }, false)).toEqual([
      'get_note sends extra, which it does not read',
    ]);
    expect(callFaults('create_chapter', { projectPath: '/p', title: 'T', afterIndex: null }, false)).toEqual([
      'create_chapter.afterIndex is unset but sent (null)',
    ]);
    expect(callFaults('ai_generate_keywords', { blurb: 'b', genre: 'g' }, false)).toEqual([
      'ai_generate_keywords.projectPath must be null when unset',
    ]);
    expect(
      callFaults('save_note', { args: { projectPath: '/p', title: 'N', category: 'Hero', content: null, colour: 'x' } }, false),
    ).toEqual(['save_note.args.category is no NoteCategory: Hero', 'save_note.args.colour is no field of SaveNoteArgs']);
    expect(callFaults('reorder_spine', { projectPath: '/p', spine: [{ type: 'chapter', file: 'f' }] }, false)).toEqual([
      'reorder_spine.spine[0].title (required) is missing',
    ]);
  });
});
