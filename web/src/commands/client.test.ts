import { createCommandClient, type CommandClient } from './client';
import table from './commandTable.json';

function recordingClient() {
  const sent: { cmd: string; args?: Record<string, unknown> }[] = [];
  const client = createCommandClient(<T>(cmd: string, args?: Record<string, unknown>) => {
    sent.push(args === undefined ? { cmd } : { cmd, args });
    return Promise.resolve(null as T);
  });
  return { client, sent };
}

const docValue = { type: 'doc', content: [] };
const spine = [{ type: 'chapter' as const, file: '01-one', title: 'One' }];

// Each row: how the page calls the client, and the exact call that must reach the bridge.
const cases: [string, (c: CommandClient) => Promise<unknown>, string, Record<string, unknown>?][] = [
  ['create_project leaves out the path', (c) => c.createProject('T', 'A'), 'create_project', { title: 'T', authorName: 'A' }],
  ['create_project with a path', (c) => c.createProject('T', 'A', '/p'), 'create_project', { title: 'T', authorName: 'A', path: '/p' }],
  ['open_project', (c) => c.openProject('/p'), 'open_project', { path: '/p' }],
  ['list_projects sends no object', (c) => c.listProjects(), 'list_projects', undefined],
  [
    'save_chapter',
    (c) => c.saveChapter('/p', 'chapter', 'f', docValue),
    'save_chapter',
    { projectPath: '/p', entryType: 'chapter', fileName: 'f', content: docValue },
  ],
  [
    'save_chapter keeps a null document',
    (c) => c.saveChapter('/p', 'chapter', 'f', null),
    'save_chapter',
    { projectPath: '/p', entryType: 'chapter', fileName: 'f', content: null },
  ],
  [
    'load_chapter',
    (c) => c.loadChapter('/p', 'front-matter', 'f'),
    'load_chapter',
    { projectPath: '/p', entryType: 'front-matter', fileName: 'f' },
  ],
  [
    'create_chapter leaves out afterIndex',
    (c) => c.createChapter('/p', 'Chapter 2'),
    'create_chapter',
    { projectPath: '/p', title: 'Chapter 2' },
  ],
  [
    'create_chapter with afterIndex 0',
    (c) => c.createChapter('/p', 'X', 0),
    'create_chapter',
    { projectPath: '/p', title: 'X', afterIndex: 0 },
  ],
  [
    'create_matter_page',
    (c) => c.createMatterPage('/p', 'Untitled Page 1', 'back-matter'),
    'create_matter_page',
    { projectPath: '/p', title: 'Untitled Page 1', entryType: 'back-matter' },
  ],
  [
    'delete_chapter',
    (c) => c.deleteChapter('/p', 'f', 'chapter'),
    'delete_chapter',
    { projectPath: '/p', fileName: 'f', entryType: 'chapter' },
  ],
  [
    'rename_spine_entry',
    (c) => c.renameSpineEntry('/p', 'f', 'New'),
    'rename_spine_entry',
    { projectPath: '/p', fileName: 'f', newTitle: 'New' },
  ],
  ['reorder_spine', (c) => c.reorderSpine('/p', spine), 'reorder_spine', { projectPath: '/p', spine }],
  [
    'update_project_metadata: only the changed fields inside args',
    (c) => c.updateProjectMetadata({ projectPath: '/p', title: 'T', subtitle: undefined }),
    'update_project_metadata',
    { args: { projectPath: '/p', title: 'T' } },
  ],
  ['get_word_count', (c) => c.getWordCount(docValue), 'get_word_count', { content: docValue }],
  [
    'save_note: a new note without colour or tags',
    (c) =>
      c.saveNote({
        projectPath: '/p',
        id: undefined,
        title: 'N',
        category: 'character',
        color: undefined,
        tags: undefined,
        fields: [],
        content: docValue,
      }),
    'save_note',
    { args: { projectPath: '/p', title: 'N', category: 'character', fields: [], content: docValue } },
  ],
  [
    'save_snippet: a new snippet has no id key, fields at the top level',
    (c) => c.saveSnippet({ title: 'S', category: 'custom', description: '', content: docValue, target: 'front-matter' }),
    'save_snippet',
    { title: 'S', category: 'custom', description: '', content: docValue, target: 'front-matter' },
  ],
  [
    'save_snippet with an id',
    (c) => c.saveSnippet({ id: 'x', title: 'S', category: 'custom', description: 'd', content: null, target: 'back-matter' }),
    'save_snippet',
    { id: 'x', title: 'S', category: 'custom', description: 'd', content: null, target: 'back-matter' },
  ],
  [
    'insert_snippet_into_project leaves out insertAt',
    (c) => c.insertSnippetIntoProject('s', '/p'),
    'insert_snippet_into_project',
    { snippetId: 's', projectPath: '/p' },
  ],
  ['export_epub leaves out outputPath', (c) => c.exportEpub('/p'), 'export_epub', { projectPath: '/p' }],
  ['export_pdf leaves out outputPath', (c) => c.exportPdf('/p'), 'export_pdf', { projectPath: '/p' }],
  [
    'save_llm_config',
    (c) => c.saveLlmConfig({ provider: 'openai', apiKey: 'k', model: 'm', baseUrl: '', maxTokens: 2048 }),
    'save_llm_config',
    { config: { provider: 'openai', apiKey: 'k', model: 'm', baseUrl: '', maxTokens: 2048 } },
  ],
  [
    'save_ai_results_data',
    (c) => c.saveAiResultsData('/p', { genre: 'g', themes: undefined }),
    'save_ai_results_data',
    { projectPath: '/p', data: { genre: 'g' } },
  ],
  [
    'ai_generate_keywords without a project sends null',
    (c) => c.aiGenerateKeywords('b', 'g'),
    'ai_generate_keywords',
    { projectPath: null, blurb: 'b', genre: 'g' },
  ],
  [
    'ai_generate_categories with a project',
    (c) => c.aiGenerateCategories('b', 'g', '/p'),
    'ai_generate_categories',
    { projectPath: '/p', blurb: 'b', genre: 'g' },
  ],
  [
    'ai_comp_titles without a project sends null',
    (c) => c.aiCompTitles('b', 'g', 't', undefined),
    'ai_comp_titles',
    { projectPath: null, blurb: 'b', genre: 'g', themes: 't' },
  ],
  [
    'ai_generate_blurb without a project sends null',
    (c) => c.aiGenerateBlurb('s', 'g', null),
    'ai_generate_blurb',
    { projectPath: null, synopsis: 's', genre: 'g' },
  ],
  ['ai_realism_check', (c) => c.aiRealismCheck('p', 'q'), 'ai_realism_check', { passage: 'p', question: 'q' }],
  [
    'ai_generate_blurb_from_manuscript',
    (c) => c.aiGenerateBlurbFromManuscript('/p', 'g'),
    'ai_generate_blurb_from_manuscript',
    { projectPath: '/p', genre: 'g' },
  ],
  [
    'ai_import_bible_entries',
    (c) => c.aiImportBibleEntries('/p', '[]'),
    'ai_import_bible_entries',
    { projectPath: '/p', entitiesJson: '[]' },
  ],
  ['ai_estimate_derived', (c) => c.aiEstimateDerived('keywords'), 'ai_estimate_derived', { operation: 'keywords' }],
  ['reorder_notes', (c) => c.reorderNotes('/p', ['a', 'b']), 'reorder_notes', { projectPath: '/p', noteIds: ['a', 'b'] }],
];

describe('command client', () => {
  it.each(cases)('%s', async (_name, run, cmd, args) => {
    const { client, sent } = recordingClient();
    await run(client);
    expect(sent).toEqual([args === undefined ? { cmd } : { cmd, args }]);
    // Absent means absent: no key holds undefined.
    if (args) expect(Object.values(sent[0].args ?? {})).not.toContain(undefined);
  });

  it('has one function per command, each reaching a distinct command name', async () => {
    const { client, sent } = recordingClient();
    const fns = Object.values(client) as ((...a: unknown[]) => Promise<unknown>)[];
    expect(fns).toHaveLength(table.commands.length);
    for (const fn of fns) await fn('x', 'y', 'z', {});
    expect(new Set(sent.map((s) => s.cmd)).size).toBe(table.commands.length);
  });

  it('passes an answer and a rejection on unchanged', async () => {
    const answer = { path: '/p' };
    const ok = createCommandClient(<T>() => Promise.resolve(answer as T));
    await expect(ok.openProject('/p')).resolves.toBe(answer);
    const failing = createCommandClient(() => Promise.reject('Failed to read project manifest: gone'));
    await expect(failing.openProject('/p')).rejects.toBe('Failed to read project manifest: gone');
  });

  it('does not clean inside documents', async () => {
    const { client, sent } = recordingClient();
    const content = { type: 'doc', attrs: { x: undefined } };
    await client.saveChapter('/p', 'chapter', 'f', content);
    expect(sent[0].args?.content).toBe(content);
  });
});
