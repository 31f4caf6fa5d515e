import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import { deferred } from '../test/deferred';
import type { AiResults, CostEstimate, ProjectManifest } from '../types';
import { AiToolsPanel } from './AiToolsPanel';
import { fakeAiDeps } from './testDeps';

const PATH = '/home/ana/.korvi/projects/tide';
const estimate = (over: Partial<CostEstimate> = {}): CostEstimate => ({
  inputTokens: 12345,
  outputTokensEstimate: 500,
  totalTokens: 12845,
  llmCalls: 4,
  estimatedCostUsd: 0.01,
  costDisplay: '$0.01',
  explanation: 'Four sections, one call each.',
  needsDigest: false,
  ...over,
});

type Fakes = Parameters<typeof fakeAiDeps>[0];

function mount(over: Fakes = {}, saved: AiResults = {}) {
  const commands = {
    isLlmConfigured: vi.fn(async () => true),
    aiManuscriptStats: vi.fn(async () => ({
      chapters: [{}, {}, {}],
      totalWords: 12500,
      totalTokens: 16250,
      needsDigest: false,
      fullText: '',
    })),
    loadAiResults: vi.fn(async () => saved),
    aiEstimateSensitivity: vi.fn(async () => estimate()),
    aiEstimateBlurb: vi.fn(async () => estimate({ needsDigest: true, llmCalls: 1 })),
    aiEstimateTimeline: vi.fn(async () => estimate({ llmCalls: 0 })),
    ...over,
  };
  const fake = fakeAiDeps(commands as Fakes);
  const view = render(<AiToolsPanel deps={fake.deps} />);
  return { ...fake, commands, view };
}

const card = (id: string) => within(screen.getByTestId(`ai-card-${id}`));
const header = (label: string) => screen.getByRole('button', { name: new RegExp(`^${label}`) });

beforeEach(() => {
  resetAppStore();
  useAppStore.getState().setProject(PATH, { spine: [] } as unknown as ProjectManifest);
  useAppStore.setState({ aiToolsOpen: true });
});

describe('AI panel: configuration, stats and estimates', () => {
  it('offers the settings when AI is not configured and asks again after the dialog closes', async () => {
    const isLlmConfigured = vi.fn().mockResolvedValueOnce(false).mockRejectedValue('broken');
    mount({
      isLlmConfigured,
      getLlmConfig: vi.fn(async () => ({ provider: 'openai', apiKey: '', model: '', baseUrl: '', maxTokens: 2048 })),
    });
    await screen.findByText('Add your API key to enable AI features.');
    await userEvent.click(screen.getByRole('button', { name: 'Open Settings →' }));
    await screen.findByRole('dialog', { name: 'AI Settings' });
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(isLlmConfigured).toHaveBeenCalledTimes(3));
    expect(screen.getByText('Add your API key to enable AI features.')).toBeInTheDocument();
  });

  it('shows the book size with grouping', async () => {
    mount();
    expect(await screen.findByTestId('ai-stats')).toHaveTextContent(
      `${(12500).toLocaleString()} words · ~${(16250).toLocaleString()} tokens · 3 sections`,
    );
  });

  it('asks an estimate once per panel, none for derived cards, and shows its plural and digest line', async () => {
    const { commands } = mount({ aiEstimateKeywords: vi.fn() } as Fakes);
    await userEvent.click(header('Sensitivity Reader'));
    await userEvent.click(header('Sensitivity Reader'));
    await userEvent.click(header('Sensitivity Reader'));
    expect(await card('sensitivity').findByText('Estimated cost: $0.01')).toBeInTheDocument();
    expect(card('sensitivity').getByText(/~12,345 input tokens · 4 API calls/)).toBeInTheDocument();
    expect(commands.aiEstimateSensitivity).toHaveBeenCalledTimes(1);
    await userEvent.click(header('KDP Keywords'));
    await userEvent.click(header('Blurb Generator'));
    expect(await card('blurb').findByText(/1 API call$/)).toBeInTheDocument();
    expect(card('blurb').getByText('Manuscript exceeds context window — will summarise chapters first')).toBeInTheDocument();
  });

  it('shows a failed estimate in the card', async () => {
    mount({ aiEstimateSensitivity: vi.fn(async () => Promise.reject('Failed to read project manifest: no such file')) });
    await userEvent.click(header('Sensitivity Reader'));
    expect(await card('sensitivity').findByRole('alert')).toHaveTextContent('Failed to read project manifest: no such file');
  });
});

describe('AI panel: runs and progress', () => {
  it('follows progress, disables the button while running, shows the result and clears the progress at the end', async () => {
    const answer = deferred<{ content: string }>();
    const { emit, commands } = mount({ aiSensitivityRead: vi.fn(() => answer.promise) });
    await userEvent.click(header('Sensitivity Reader'));
    await userEvent.click(card('sensitivity').getByRole('button', { name: 'Run Sensitivity Analysis' }));
    expect(card('sensitivity').getByRole('button', { name: 'Processing...' })).toBeDisabled();
    act(() => emit({ step: 2, total: 4, message: 'Reading chapter 2 of 4' }));
    const box = screen.getByTestId('ai-progress');
    expect(box).toHaveTextContent('Reading chapter 2 of 4');
    expect(box).toHaveTextContent('Step 2 of 4');
    expect(box.querySelector('[style]')).toHaveStyle({ width: '50%' });
    act(() => emit({ step: 'x', total: null, message: { text: 1 } }));
    expect(screen.getByTestId('ai-progress')).toHaveTextContent('Step 0 of 0');
    await act(async () => answer.resolve({ content: 'No issues found.\nWell done.' }));
    expect(screen.queryByTestId('ai-progress')).toBeNull();
    expect(card('sensitivity').getByTestId('ai-result')).toHaveTextContent('No issues found.');
    expect(card('sensitivity').getByTestId('ai-result-meta')).toHaveTextContent('Just now');
    expect(commands.aiSensitivityRead).toHaveBeenCalledWith(PATH);
  });

  it('stops following progress when the panel closes', async () => {
    const { view, listeners } = mount();
    await waitFor(() => expect(listeners()).toBe(1));
    view.unmount();
    expect(listeners()).toBe(0);
  });

  it('takes any genre the author gave, blanks too; an empty field keeps the button disabled', async () => {
    const aiGenerateBlurbFromManuscript = vi.fn(async () => ({ content: 'A harbour tale.' }));
    mount({ aiGenerateBlurbFromManuscript });
    await userEvent.click(header('Blurb Generator'));
    const run = card('blurb').getByRole('button', { name: 'Generate Blurb from Manuscript' });
    await userEvent.type(card('blurb').getByLabelText('Genre'), ' ');
    expect(run).toBeEnabled();
    await userEvent.click(run);
    await card('blurb').findByText('A harbour tale.');
    expect(aiGenerateBlurbFromManuscript).toHaveBeenCalledWith(PATH, ' ');
    await userEvent.click(header('KDP Keywords'));
    expect(card('keywords').getByRole('button', { name: 'Generate Keywords' })).toBeEnabled();
    await userEvent.clear(card('keywords').getByLabelText('Genre'));
    expect(card('keywords').getByRole('button', { name: 'Generate Keywords' })).toBeDisabled();
  });

  it('a blurb enables the derived cards and feeds them', async () => {
    const aiGenerateKeywords = vi.fn(async () => ({ content: '["cozy mystery","harbour town"]' }));
    mount({ aiGenerateBlurbFromManuscript: vi.fn(async () => ({ content: 'A harbour tale.' })), aiGenerateKeywords });
    expect(header('KDP Keywords')).toHaveTextContent('Generate a blurb first');
    await userEvent.click(header('Blurb Generator'));
    const run = card('blurb').getByRole('button', { name: 'Generate Blurb from Manuscript' });
    expect(run).toBeDisabled();
    await userEvent.type(card('blurb').getByLabelText('Genre'), 'cozy mystery');
    await userEvent.click(run);
    await card('blurb').findByText('A harbour tale.');
    expect(header('KDP Keywords')).toHaveTextContent('Ready — using generated blurb');
    await userEvent.click(header('KDP Keywords'));
    expect(card('keywords').queryByText(/Generate a blurb first/)).toBeNull();
    await userEvent.click(card('keywords').getByRole('button', { name: 'Generate Keywords' }));
    const items = await card('keywords').findAllByRole('listitem');
    expect(items.map((i) => i.textContent)).toEqual(['1cozy mystery', '2harbour town']);
    expect(aiGenerateKeywords).toHaveBeenCalledWith('A harbour tale.', 'cozy mystery', PATH);
  });

  it('shows a run failure in the card and lets the author run again', async () => {
    mount({ aiRealismCheck: vi.fn(async () => Promise.reject('HTTP 401: invalid key')) });
    await userEvent.click(header('Realism Check'));
    await userEvent.type(card('realism').getByLabelText('Passage'), 'She sutured it.');
    await userEvent.type(card('realism').getByLabelText('Question'), 'Right term?');
    await userEvent.click(card('realism').getByRole('button', { name: 'Generate' }));
    expect(await card('realism').findByRole('alert')).toHaveTextContent('HTTP 401: invalid key');
    expect(card('realism').getByRole('button', { name: 'Generate' })).toBeEnabled();
  });

  it('imports the extracted entries once and reports the count; the button is off while importing', async () => {
    const done = deferred<number>();
    const aiImportBibleEntries = vi.fn(() => done.promise);
    mount({
      aiGenerateBible: vi.fn(async () => ({ entitiesJson: '[]', summary: 'Found 5 entities', entityCount: 5 })),
      aiImportBibleEntries,
      aiEstimateBible: vi.fn(async () => estimate()),
    });
    await userEvent.click(header('Story Bible Generator'));
    await userEvent.click(card('bible').getByRole('button', { name: 'Generate Story Bible' }));
    const importButton = await card('bible').findByRole('button', { name: 'Import 5 Entries to Story Bible' });
    await userEvent.click(importButton);
    expect(importButton).toBeDisabled();
    await act(async () => done.resolve(3));
    expect(card('bible').getByRole('status')).toHaveTextContent('Imported 3 new entries to your Story Bible. (2 already existed)');
    expect(card('bible').queryByRole('button', { name: /^Import/ })).toBeNull();
    expect(aiImportBibleEntries).toHaveBeenCalledWith(PATH, '[]');
    await userEvent.click(card('bible').getByRole('button', { name: 'View Story Bible' }));
    expect(useAppStore.getState()).toMatchObject({ storyBibleOpen: true, aiToolsOpen: false });
  });
});

describe('AI panel: saved results', () => {
  const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();
  const saved: AiResults = {
    blurb: { content: 'A harbour tale.', generatedAt: hoursAgo(3), model: 'gpt-4o-mini' },
    comps: {
      content: JSON.stringify([{ title: { x: 1 }, author: 'Ann Lee', year: 2019, reason: 'Same sea.' }]),
      generatedAt: 'garbage',
      model: 'm1',
    },
    categories: {
      content: JSON.stringify([{ category: 'Fiction > Mystery', bisac: 'FIC022000', reason: null }]),
      generatedAt: hoursAgo(1),
      model: '',
    },
    consistency: { content: JSON.stringify([{ issue: 'Eye colour', where: [1, 2] }]), generatedAt: hoursAgo(1), model: '' },
    timeline: {
      content: JSON.stringify([
        { event: 'Storm', chapterIndex: 2, narrativeOrder: 0, chapterTitle: 'Three', significance: 'high', storyTime: 'Day 3' },
        { event: 'Arrival', chapterIndex: 0, narrativeOrder: 0, chapterTitle: 'One', significance: 'low', storyTime: 'Day 1' },
      ]),
      generatedAt: hoursAgo(1),
      model: 'm',
    },
    genre: 'cozy mystery',
  };

  it('restores results with their times and models, renders every value as text and an invalid time as none', async () => {
    mount({}, saved);
    await waitFor(() => expect(header('KDP Keywords')).toHaveTextContent('Ready — using generated blurb'));
    expect(within(header('Blurb Generator')).getByTitle('Result saved')).toBeInTheDocument();
    await userEvent.click(header('Blurb Generator'));
    expect(card('blurb').getByLabelText('Genre')).toHaveValue('cozy mystery');
    expect(card('blurb').getByTestId('ai-result-meta')).toHaveTextContent('3h ago');
    expect(card('blurb').getByTestId('ai-result-meta')).toHaveTextContent('gpt-4o-mini');
    await userEvent.click(header('Comp Titles'));
    const comps = card('comps').getByTestId('ai-result');
    expect(comps).toHaveTextContent('{"x":1} (2019)');
    expect(comps).toHaveTextContent('Ann Lee');
    expect(card('comps').getByTestId('ai-result-meta').textContent).toBe('m1');
    expect(comps).not.toHaveTextContent('Invalid Date');
    await userEvent.click(header('Amazon Categories'));
    expect(card('categories').getByTestId('ai-result')).toHaveTextContent('Fiction > MysteryFIC022000');
    await userEvent.click(header('Consistency Checker'));
    expect(card('consistency').getByTestId('ai-result')).toHaveTextContent('issueEye colourwhere[1,2]');
  });

  it('opens the restored timeline with the chapters it names', async () => {
    mount({}, saved);
    await userEvent.click(header('Timeline Tracker'));
    expect(await card('timeline').findByText(/0 API call$/)).toBeInTheDocument();
    await userEvent.click(await card('timeline').findByRole('button', { name: 'View Visual Timeline (2 events)' }));
    const dialog = await screen.findByRole('dialog', { name: 'Story Timeline' });
    expect(within(dialog).getByTestId('timeline-summary')).toHaveTextContent('2 events across 2 chapters · 1 key moment');
    expect(
      within(dialog)
        .getAllByTestId('timeline-group')
        .map((g) => g.firstElementChild!.textContent),
    ).toEqual(['Ch. 1 — One', 'Ch. 3 — Three']);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Medium' }));
    expect(within(dialog).getByText('No events match the current filter.')).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole('button', { name: 'High' }));
    await userEvent.click(within(dialog).getByRole('button', { name: 'Chronological' }));
    await userEvent.click(within(dialog).getByText('Storm'));
    expect(within(dialog).getByText('high significance')).toBeInTheDocument();
    expect(within(dialog).getByText('Ch. 3 — Three')).toBeInTheDocument();
    expect(within(dialog).getByText('Events sorted by when they happen in the story world')).toBeInTheDocument();
    await userEvent.click(within(dialog).getAllByRole('button', { name: 'Close' }).at(-1)!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['no list of events', '{"events":"oops"}'],
    ['no JSON at all', 'The storm came on day three.'],
  ])('keeps a saved timeline that is %s as the saved result, without a message', async (_name, content) => {
    mount({}, { timeline: { content, generatedAt: '', model: '' }, blurb: saved.blurb });
    await waitFor(() => expect(within(header('Timeline Tracker')).getByTitle('Result saved')).toBeInTheDocument());
    await userEvent.click(header('Timeline Tracker'));
    expect(await card('timeline').findByText(/0 API call$/)).toBeInTheDocument();
    expect(card('timeline').queryByRole('alert')).toBeNull();
    expect(card('timeline').queryByRole('button', { name: /View Visual Timeline/ })).toBeNull();
    expect(card('timeline').getByRole('button', { name: 'Generate Timeline' })).toBeEnabled();
    expect(header('Blurb Generator')).toBeInTheDocument();
  });
});
