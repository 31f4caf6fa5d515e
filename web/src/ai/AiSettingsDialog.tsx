// The AI settings: provider, API key, model and, for a custom server, its
// address. The stored key never reaches the page: the native side answers a
// mask in its place and keeps the stored key when it receives that mask back.
import { CircleAlert, CircleCheck, Eye, EyeOff, Save } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Dialog, DialogBody, DialogButton, DialogFooter, DialogHeader } from '../common/Dialog';
import { FieldHint, FieldLabel, SelectField, TextField, TextInput } from '../common/fields';
import type { LlmConfig, LlmProvider } from '../types';
import { DEFAULT_LLM_CONFIG, loadLlmConfig, pageAiDeps, saveLlmConfig, type AiDeps } from './aiActions';

export const PROVIDER_OPTIONS: readonly { value: LlmProvider; label: string; description: string }[] = [
  { value: 'openai', label: 'OpenAI', description: 'GPT-4o, GPT-4o Mini, and other OpenAI models' },
  { value: 'anthropic', label: 'Anthropic', description: 'Claude Sonnet, Claude Haiku' },
  { value: 'custom', label: 'Custom / Local', description: 'Ollama, LM Studio, or any OpenAI-compatible endpoint' },
];

export const MODEL_PRESETS: Record<LlmProvider, readonly { value: string; label: string }[]> = {
  openai: [
    { value: 'gpt-4o', label: 'GPT-4o' },
    { value: 'gpt-4o-mini', label: 'GPT-4o Mini' },
    { value: 'gpt-4.1', label: 'GPT-4.1' },
    { value: 'gpt-4.1-mini', label: 'GPT-4.1 Mini' },
    { value: 'gpt-4.1-nano', label: 'GPT-4.1 Nano' },
  ],
  anthropic: [
    { value: 'claude-sonnet-4-5-20250514', label: 'Claude Sonnet 4.5' },
    { value: 'claude-haiku-4-5-20251001', label: 'Claude Haiku 4.5' },
  ],
  custom: [],
};

const KEY_PLACEHOLDER: Record<LlmProvider, string> = {
  openai: 'sk-...',
  anthropic: 'sk-ant-...',
  custom: 'Optional for local models',
};

/** The model choices of a provider; a stored model that is not a preset is
 *  offered as itself first, so the select shows what is really stored. */
export function modelOptions(provider: LlmProvider, model: string) {
  const presets = MODEL_PRESETS[provider] ?? [];
  if (presets.some((p) => p.value === model)) return presets;
  return [{ value: model, label: model === '' ? 'No model chosen' : model }, ...presets];
}

/** The key after an edit of the field. While it still holds the mask, the
 *  mask's characters are never taken for typed ones: typing replaces it and
 *  deleting from it empties the field. */
export function editedKey(previous: string, next: string, mask: string | null): string {
  if (mask === null || mask === '' || previous !== mask) return next;
  if (next.startsWith(mask)) return next.slice(mask.length);
  if (mask.startsWith(next)) return '';
  return next;
}

type Status = 'idle' | 'saved' | 'error';

export function AiSettingsDialog({ onClose, deps = pageAiDeps() }: { onClose: () => void; deps?: AiDeps }) {
  const [config, setConfig] = useState<LlmConfig>(DEFAULT_LLM_CONFIG);
  // The stored key's mask as answered; the field holds it until the author types.
  const [mask, setMask] = useState<string | null>(null);
  // The saved key is sealed under a key this machine no longer has: no mask stands for it.
  const [keyUnreadable, setKeyUnreadable] = useState(false);
  const [keyVisible, setKeyVisible] = useState(false);
  const [saving, setSaving] = useState(false);
  const [status, setStatus] = useState<Status>('idle');
  const [error, setError] = useState<string | null>(null);
  // Fields the author changed: a late answer of the settings leaves them.
  const touched = useRef(new Set<keyof LlmConfig>());
  const depsRef = useRef(deps);

  useEffect(() => {
    let live = true;
    loadLlmConfig(depsRef.current).then(
      (loaded) => {
        if (!live) return;
        setKeyUnreadable(loaded.apiKeyUnreadable === true);
        if (!touched.current.has('apiKey')) setMask(loaded.apiKey);
        setConfig((now) => {
          const merged = { ...now };
          for (const key of Object.keys(DEFAULT_LLM_CONFIG) as (keyof LlmConfig)[]) {
            if (!touched.current.has(key) && loaded[key] !== undefined) (merged as Record<string, unknown>)[key] = loaded[key];
          }
          return merged;
        });
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  const change = (patch: Partial<LlmConfig>) => {
    for (const key of Object.keys(patch) as (keyof LlmConfig)[]) touched.current.add(key);
    setConfig((now) => ({ ...now, ...patch }));
    setStatus('idle');
    setError(null);
  };

  const chooseProvider = (provider: LlmProvider) => change({ provider, model: MODEL_PRESETS[provider][0]?.value ?? '' });

  // Saving keeps the keyboard on Save: a disabled button would drop the focus
  // out of the dialog, so a second press is ignored instead.
  const savingNow = useRef(false);
  const save = async () => {
    if (savingNow.current) return;
    savingNow.current = true;
    const sent = config;
    setSaving(true);
    setError(null);
    try {
      await saveLlmConfig(sent, deps);
      setStatus('saved');
      await showStoredKey(sent.apiKey);
    } catch (failure) {
      setError(String(failure));
      setStatus('error');
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  };

  // After a save the field holds the stored key's mask, as on opening: the
  // typed key is never shown again. (A failed read leaves the field hidden.)
  const showStoredKey = async (sentKey: string) => {
    setKeyVisible(false);
    const stored = await loadLlmConfig(deps).catch(() => null);
    if (stored === null) return;
    setKeyUnreadable(stored.apiKeyUnreadable === true);
    touched.current.delete('apiKey');
    setMask(stored.apiKey);
    setConfig((now) => (now.apiKey === sentKey ? { ...now, apiKey: stored.apiKey } : now));
  };

  const presets = MODEL_PRESETS[config.provider] ?? [];
  const showingMask = mask !== null && mask !== '' && config.apiKey === mask;
  const showUnreadable = keyUnreadable && config.apiKey === '';

  return (
    <Dialog
      label="AI Settings"
      onClose={onClose}
      onEscape={null}
      backdropClassName="bg-black/50"
      className="w-[30rem]"
      data-testid="ai-settings"
    >
      <DialogHeader title="AI Settings" onClose={onClose} />
      <DialogBody className="space-y-5 px-5 py-4">
        <fieldset>
          <legend className="mb-1 block text-xs font-medium text-korvi-700">Provider</legend>
          <div role="radiogroup" aria-label="Provider" className="space-y-1.5">
            {PROVIDER_OPTIONS.map((option) => {
              const chosen = config.provider === option.value;
              return (
                <label
                  key={option.value}
                  className={`flex cursor-pointer items-start gap-2 rounded-md border px-3 py-2 ${
                    chosen ? 'border-korvi-500 bg-korvi-50' : 'border-korvi-200 hover:bg-korvi-50'
                  }`}
                >
                  <input
                    type="radio"
                    name="llm-provider"
                    value={option.value}
                    checked={chosen}
                    onChange={() => chooseProvider(option.value)}
                    className="mt-0.5 accent-korvi-700"
                  />
                  <span className="min-w-0">
                    <span className="block text-sm font-medium text-korvi-900">{option.label}</span>
                    <span className="block text-xs text-korvi-600">{option.description}</span>
                  </span>
                </label>
              );
            })}
          </div>
        </fieldset>

        <div>
          <FieldLabel>API Key</FieldLabel>
          <span className="relative block">
            <TextInput
              type={keyVisible ? 'text' : 'password'}
              aria-label="API Key"
              value={config.apiKey}
              onValueChange={(next) => change({ apiKey: editedKey(config.apiKey, next, mask) })}
              placeholder={KEY_PLACEHOLDER[config.provider]}
              autoComplete="off"
              spellCheck={false}
              autoCorrect="off"
              autoCapitalize="off"
              data-stored-key={showingMask ? '' : undefined}
              aria-describedby={showUnreadable ? 'ai-key-unreadable' : undefined}
              className="w-full pr-9 font-mono"
            />
            <button
              type="button"
              onClick={() => setKeyVisible((v) => !v)}
              // The stored key never reaches the page: its mask has nothing to show.
              disabled={showingMask}
              aria-label={keyVisible ? 'Hide key' : 'Show key'}
              title={keyVisible ? 'Hide key' : 'Show key'}
              className="absolute inset-y-0 right-0 flex items-center px-2.5 text-korvi-500 hover:text-korvi-800 disabled:cursor-not-allowed disabled:opacity-40"
            >
              {keyVisible ? <EyeOff className="h-4 w-4" aria-hidden="true" /> : <Eye className="h-4 w-4" aria-hidden="true" />}
            </button>
          </span>
          <FieldHint>Stored locally on your machine. Never sent anywhere except the provider above.</FieldHint>
          {showUnreadable && (
            <p id="ai-key-unreadable" className="mt-1 flex items-start gap-1.5 text-xs text-amber-800">
              <CircleAlert className="mt-px h-3.5 w-3.5 shrink-0" aria-hidden="true" />
              The saved API key can no longer be read and must be entered again.
            </p>
          )}
        </div>

        {presets.length > 0 ? (
          <SelectField
            label="Model"
            value={config.model}
            onValueChange={(model) => change({ model })}
            options={modelOptions(config.provider, config.model)}
          />
        ) : (
          <TextField
            label="Model"
            value={config.model}
            onValueChange={(model) => change({ model })}
            placeholder="e.g. llama3, mistral, gemma2"
            spellCheck={false}
          />
        )}

        {config.provider === 'custom' && (
          <TextField
            label="Base URL"
            value={config.baseUrl}
            onValueChange={(baseUrl) => change({ baseUrl })}
            placeholder="http://localhost:11434"
            spellCheck={false}
            autoComplete="off"
            hint="With a key, a plain http address is accepted only on this machine (localhost, 127.0.0.1 or ::1)."
          />
        )}

        {status === 'saved' && (
          <p role="status" className="flex items-center gap-1.5 text-sm text-emerald-700">
            <CircleCheck className="h-4 w-4" aria-hidden="true" />
            Settings saved
          </p>
        )}
        {status === 'error' && error && (
          <p role="alert" className="flex items-start gap-1.5 text-sm whitespace-pre-wrap [overflow-wrap:anywhere] text-red-700">
            <CircleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
            {error}
          </p>
        )}
      </DialogBody>
      <DialogFooter>
        <DialogButton onClick={onClose}>Cancel</DialogButton>
        <DialogButton
          tone="primary"
          onClick={() => void save()}
          aria-disabled={saving}
          className="aria-disabled:cursor-not-allowed aria-disabled:opacity-50"
        >
          <Save className="h-4 w-4" aria-hidden="true" />
          {saving ? 'Saving...' : 'Save'}
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
