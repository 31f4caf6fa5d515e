import type { CommandClient } from '../commands/client';
import { canRun, estimateTool, runTool } from './aiActions';
import { AI_TOOLS, type ToolId, type ToolInputs } from './aiTools';

const PATH = '/books/tide';
const inputs: ToolInputs = {
  projectPath: PATH,
  blurb: 'A harbour tale.',
  genre: 'cozy mystery',
  themes: 'found family',
  passage: 'She sutured it.',
  question: 'Right term?',
};

/** A client whose every command answers as the tools expect and records its calls. */
function recordingClient() {
  const calls: [string, unknown[]][] = [];
  const answers: Record<string, unknown> = {
    aiGenerateBible: { entitiesJson: '[]', summary: 'Found 2 entities', entityCount: 2 },
    aiGenerateTimeline: { events: [{ event: 'Storm', chapterIndex: 0 }], chapterTitles: ['One', 'Two'] },
  };
  const commands = new Proxy({} as CommandClient, {
    get:
      (_target, name: string) =>
      async (...args: unknown[]) => {
        calls.push([name, args]);
        return answers[name] ?? { content: 'answer' };
      },
  });
  return { commands, calls };
}

describe('AI tools', () => {
  it.each<[ToolId, string, unknown[], string]>([
    ['blurb', 'aiGenerateBlurbFromManuscript', [PATH, 'cozy mystery'], 'answer'],
    ['keywords', 'aiGenerateKeywords', ['A harbour tale.', 'cozy mystery', PATH], 'answer'],
    ['categories', 'aiGenerateCategories', ['A harbour tale.', 'cozy mystery', PATH], 'answer'],
    ['comps', 'aiCompTitles', ['A harbour tale.', 'cozy mystery', 'found family', PATH], 'answer'],
    ['sensitivity', 'aiSensitivityRead', [PATH], 'answer'],
    ['consistency', 'aiConsistencyCheck', [PATH], 'answer'],
    ['bible', 'aiGenerateBible', [PATH], 'Found 2 entities'],
    ['timeline', 'aiGenerateTimeline', [PATH], '1 events extracted across 2 chapters'],
    ['realism', 'aiRealismCheck', ['She sutured it.', 'Right term?'], 'answer'],
  ])('%s runs %s and shows its answer', async (id, command, args, result) => {
    const { commands, calls } = recordingClient();
    const outcome = await runTool(id, inputs, { commands });
    expect(calls).toEqual([[command, args]]);
    expect(outcome.result).toBe(result);
    // Only saved results carry the time they were made.
    expect(outcome.generatedAt !== undefined).toBe(id !== 'realism');
  });

  it.each<[ToolId, string | null]>([
    ['blurb', 'aiEstimateBlurb'],
    ['keywords', null],
    ['comps', null],
    ['sensitivity', 'aiEstimateSensitivity'],
    ['consistency', 'aiEstimateConsistency'],
    ['bible', 'aiEstimateBible'],
    ['timeline', 'aiEstimateTimeline'],
    ['realism', null],
  ])('the estimate of %s is %s', async (id, command) => {
    const { commands, calls } = recordingClient();
    const asked = estimateTool(id, PATH, { commands });
    if (command === null) await expect(asked).rejects.toMatch(/has no cost estimate/);
    else await asked;
    expect(calls).toEqual(command === null ? [] : [[command, [PATH]]]);
  });

  it.each<[string, ToolId, Partial<ToolInputs>, boolean]>([
    ['a blank genre counts', 'blurb', { genre: ' ' }, true],
    ['an empty genre does not', 'keywords', { genre: '' }, false],
    ['the blurb needs an open project', 'blurb', { projectPath: null }, false],
    ['a derived card needs a blurb', 'categories', { blurb: null }, false],
    ['a derived card runs without a project', 'keywords', { projectPath: null }, true],
    ['comp titles need themes that are not blank', 'comps', { themes: '  ' }, false],
    ['a whole-book run needs an open project', 'timeline', { projectPath: null }, false],
    ['the realism check needs a passage that is not blank', 'realism', { passage: '\n' }, false],
    ['the realism check needs no project', 'realism', { projectPath: null, blurb: null, genre: '' }, true],
  ])('%s', (_name, id, over, ready) => {
    expect(canRun(id, true, { ...inputs, ...over })).toBe(ready);
  });

  it('lets no tool run before AI is configured', () => {
    expect(AI_TOOLS.filter((tool) => canRun(tool.id, false, inputs))).toEqual([]);
  });
});
