import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { deferred } from '../test/deferred';
import type { LlmConfig, LlmConfigForPage } from '../types';
import { AiSettingsDialog } from './AiSettingsDialog';
import { fakeAiDeps } from './testDeps';

const MASK = '••••••••7f3a';
const stored: LlmConfig = { provider: 'openai', apiKey: MASK, model: 'gpt-4o', baseUrl: 'http://localhost:1234', maxTokens: 4096 };

function open(config: Promise<LlmConfigForPage> | LlmConfigForPage = stored, save: (c: LlmConfig) => unknown = () => null) {
  const saveLlmConfig = vi.fn(async (c: LlmConfig) => save(c));
  const { deps } = fakeAiDeps({ getLlmConfig: vi.fn(async () => config), saveLlmConfig });
  const onClose = vi.fn();
  render(<AiSettingsDialog onClose={onClose} deps={deps} />);
  return { saveLlmConfig, onClose };
}

const keyField = () => screen.getByLabelText('API Key') as HTMLInputElement;
const saved = (spy: ReturnType<typeof vi.fn>) => spy.mock.calls.at(-1)![0] as LlmConfig;

describe('AI settings: the key', () => {
  it('shows the mask, never reveals more, turns off autocomplete and spelling, and saves the untouched mask back', async () => {
    const { saveLlmConfig } = open();
    await waitFor(() => expect(keyField().value).toBe(MASK));
    expect(keyField()).toHaveAttribute('type', 'password');
    expect(keyField()).toHaveAttribute('autocomplete', 'off');
    expect(keyField()).toHaveAttribute('spellcheck', 'false');
    // The mask hides nothing the page holds: there is no key to show.
    expect(screen.getByRole('button', { name: 'Show key' })).toBeDisabled();
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await screen.findByText('Settings saved');
    expect(saved(saveLlmConfig)).toEqual(stored);
  });

  it.each([
    ['typing after the mask keeps only what was typed', 'sk-new', 'sk-new'],
    ['deleting from the mask clears the key', '{Backspace}', ''],
  ])('%s', async (_name, keys, expected) => {
    const { saveLlmConfig } = open();
    await waitFor(() => expect(keyField().value).toBe(MASK));
    await userEvent.type(keyField(), keys);
    expect(keyField().value).toBe(expected);
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await waitFor(() => expect(saveLlmConfig).toHaveBeenCalled());
    expect(saved(saveLlmConfig).apiKey).toBe(expected);
  });
});

describe('AI settings: after Save', () => {
  it.each([
    ['replaces a stored key', MASK],
    ['is the first key', ''],
  ])('the field shows the stored mask in place of a typed key that %s, hidden, and Show key has nothing to show', async (_name, before) => {
    const typed = 'sk-typed-secret';
    const newMask = '••••••••cret';
    const getLlmConfig = vi
      .fn()
      .mockResolvedValueOnce({ ...stored, apiKey: before })
      .mockResolvedValue({ ...stored, apiKey: newMask });
    const { deps } = fakeAiDeps({ getLlmConfig, saveLlmConfig: vi.fn(async () => null) });
    render(<AiSettingsDialog onClose={() => {}} deps={deps} />);
    await waitFor(() => expect(getLlmConfig).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(keyField().value).toBe(before));
    await userEvent.type(keyField(), typed);
    await userEvent.click(screen.getByRole('button', { name: 'Show key' }));
    expect(keyField().value).toBe(typed);
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await screen.findByText('Settings saved');
    await waitFor(() => expect(keyField().value).toBe(newMask));
    expect(keyField()).toHaveAttribute('type', 'password');
    expect(screen.getByRole('button', { name: 'Show key' })).toBeDisabled();
    expect(document.body.innerHTML).not.toContain(typed);
  });

  it('keeps the typed key, hidden, when the stored settings cannot be read back', async () => {
    const spy = vi.spyOn(console, 'error').mockImplementation(() => {});
    const getLlmConfig = vi.fn().mockResolvedValueOnce(stored).mockRejectedValue('Failed to read llm.json');
    const saveLlmConfig = vi.fn(async () => null);
    const { deps } = fakeAiDeps({ getLlmConfig, saveLlmConfig });
    render(<AiSettingsDialog onClose={() => {}} deps={deps} />);
    await waitFor(() => expect(keyField().value).toBe(MASK));
    await userEvent.type(keyField(), 'sk-typed');
    await userEvent.click(screen.getByRole('button', { name: 'Show key' }));
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await screen.findByText('Settings saved');
    await waitFor(() => expect(getLlmConfig).toHaveBeenCalledTimes(2));
    expect(keyField()).toHaveAttribute('type', 'password');
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await waitFor(() => expect(saveLlmConfig).toHaveBeenCalledTimes(2));
    expect(saved(saveLlmConfig).apiKey).toBe('sk-typed');
    spy.mockRestore();
  });
});

describe('AI settings: a saved key that can no longer be read', () => {
  const UNREADABLE = 'The saved API key can no longer be read and must be entered again.';

  it('says so under the empty field until a key is typed, and saves the other fields without a key', async () => {
    const { saveLlmConfig } = open({ ...stored, apiKey: '', apiKeyUnreadable: true });
    const note = await screen.findByText(UNREADABLE);
    expect(keyField().value).toBe('');
    expect(keyField()).toHaveAttribute('aria-describedby', note.id);
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await screen.findByText('Settings saved');
    expect(saved(saveLlmConfig)).toEqual({ ...stored, apiKey: '' });
    await userEvent.type(keyField(), 'sk-again');
    expect(screen.queryByText(UNREADABLE)).toBeNull();
    expect(keyField()).not.toHaveAttribute('aria-describedby');
  });

  it('says nothing of the kind for a readable key or for none', async () => {
    open({ ...stored, apiKey: '' });
    await waitFor(() => expect((screen.getByLabelText('Model') as HTMLSelectElement).value).toBe('gpt-4o'));
    expect(screen.queryByText(UNREADABLE)).toBeNull();
  });
});

describe('AI settings: fields', () => {
  it('shows a stored model that is no preset as itself and saves it untouched, with maxTokens', async () => {
    const { saveLlmConfig } = open({ ...stored, model: 'gpt-4o-2024-08-06' });
    await waitFor(() => expect((screen.getByLabelText('Model') as HTMLSelectElement).value).toBe('gpt-4o-2024-08-06'));
    expect(screen.getByRole('option', { name: 'gpt-4o-2024-08-06' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await waitFor(() => expect(saved(saveLlmConfig)).toMatchObject({ model: 'gpt-4o-2024-08-06', maxTokens: 4096 }));
  });

  it('switches providers: custom empties the model and shows the base URL; OpenAI again picks gpt-4o; the typed key stays', async () => {
    open({ ...stored, apiKey: '', model: 'gpt-4.1' });
    await waitFor(() => expect((screen.getByLabelText('Model') as HTMLSelectElement).value).toBe('gpt-4.1'));
    await userEvent.type(keyField(), 'sk-typed');
    await userEvent.click(screen.getByRole('radio', { name: /Custom \/ Local/ }));
    expect((screen.getByLabelText('Model') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText(/Base URL/) as HTMLInputElement).value).toBe('http://localhost:1234');
    expect(keyField()).toHaveAttribute('placeholder', 'Optional for local models');
    await userEvent.click(screen.getByRole('radio', { name: /^OpenAI/ }));
    expect((screen.getByLabelText('Model') as HTMLSelectElement).value).toBe('gpt-4o');
    expect(keyField().value).toBe('sk-typed');
    expect(screen.queryByLabelText(/Base URL/)).toBeNull();
  });

  it('keeps what the author typed when the settings answer late', async () => {
    const late = deferred<LlmConfig>();
    const { saveLlmConfig } = open(late.promise);
    await userEvent.click(screen.getByRole('radio', { name: /Custom \/ Local/ }));
    await userEvent.type(screen.getByLabelText('Model'), 'llama3');
    await act(async () => late.resolve(stored));
    expect((screen.getByLabelText('Model') as HTMLInputElement).value).toBe('llama3');
    expect(keyField().value).toBe(MASK);
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    await waitFor(() => expect(saved(saveLlmConfig)).toEqual({ ...stored, provider: 'custom', model: 'llama3' }));
  });

  it('keeps the defaults when the settings cannot be read', async () => {
    const spy = vi.spyOn(console, 'error').mockImplementation(() => {});
    open(Promise.reject('Failed to read llm.json'));
    await waitFor(() => expect(spy).toHaveBeenCalled());
    expect((screen.getByLabelText('Model') as HTMLSelectElement).value).toBe('gpt-4o-mini');
    spy.mockRestore();
  });
});

describe('AI settings: saving', () => {
  it('shows the refusal of the native side, keeps the edit, and hides it on typing', async () => {
    const refusal = 'A plain http address is only allowed for this machine';
    const gate = deferred<null>();
    const { saveLlmConfig } = open({ ...stored, provider: 'custom', model: 'x' }, () => gate.promise);
    await waitFor(() => expect((screen.getByLabelText(/Base URL/) as HTMLInputElement).value).toBe('http://localhost:1234'));
    await userEvent.clear(screen.getByLabelText(/Base URL/));
    await userEvent.type(screen.getByLabelText(/Base URL/), 'http://example.org');
    await userEvent.click(screen.getByRole('button', { name: /^Save/ }));
    // While it saves, Save refuses a second press but keeps the keyboard.
    const busy = screen.getByRole('button', { name: /Saving\.\.\./ });
    expect(busy).toHaveAttribute('aria-disabled', 'true');
    expect(busy).toHaveFocus();
    await userEvent.click(busy);
    expect(saveLlmConfig).toHaveBeenCalledTimes(1);
    await act(async () => gate.reject(refusal));
    expect(await screen.findByRole('alert')).toHaveTextContent(refusal);
    expect(saved(saveLlmConfig).baseUrl).toBe('http://example.org');
    await userEvent.type(screen.getByLabelText('Model'), 'y');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('Cancel closes without saving', async () => {
    const { saveLlmConfig, onClose } = open();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalled();
    expect(saveLlmConfig).not.toHaveBeenCalled();
  });
});
