// The maker's support service, called by the page with its own fetch. Its
// address is a setting of the native build, which hands it to the page with
// the command bridge; a build without one has no service and every request
// fails with a text the chat shows.

export const SUPPORT_BASE_URL: string = (typeof window !== 'undefined' && window.__KORVI_BRIDGE__?.supportBaseUrl) || '';
export const SUPPORT_EMAIL = 'support@korvi.app';

// A request that hangs must not keep the question pending forever.
export const SUPPORT_TIMEOUT_MS = 30_000;

export interface HelpAnswer {
  /** Null when the answer carried none: the chat keeps the one it knows. */
  conversationId: string | null;
  reply: string;
}

/** The text under `key` of a success answer; an answer without it is a
 *  failed request, so the chat shows it like any other failure. */
function textOf(answer: unknown, key: string): string {
  const value = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>)[key] : undefined;
  if (typeof value !== 'string') throw new Error(`The answer held no ${key}`);
  return value;
}

async function post(
  baseUrl: string,
  path: '/help' | '/escalate',
  body: Record<string, string>,
  statusText: (status: number) => string,
): Promise<unknown> {
  if (!baseUrl.startsWith('https://')) throw new Error('No support service is configured in this build');
  const response = await fetch(`${baseUrl}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    // Only what the author typed travels: no cookies, no credentials.
    credentials: 'omit',
    referrerPolicy: 'no-referrer',
    signal: AbortSignal.timeout(SUPPORT_TIMEOUT_MS),
  });
  if (!response.ok) {
    let error: unknown;
    try {
      error = ((await response.json()) as { error?: unknown } | null)?.error;
    } catch {
      throw new Error('Request failed');
    }
    throw new Error(typeof error === 'string' && error !== '' ? error : statusText(response.status));
  }
  return response.json();
}

export async function askSupport(message: string, conversationId: string | null, baseUrl = SUPPORT_BASE_URL): Promise<HelpAnswer> {
  const body: Record<string, string> = { message };
  if (conversationId) body.conversationId = conversationId;
  const answer = await post(baseUrl, '/help', body, (s) => `Support request failed (${s})`);
  const reply = textOf(answer, 'reply');
  const id = (answer as { conversationId?: unknown }).conversationId;
  return { conversationId: typeof id === 'string' && id !== '' ? id : null, reply };
}

export async function escalateToHuman(conversationId: string, baseUrl = SUPPORT_BASE_URL): Promise<string> {
  return textOf(await post(baseUrl, '/escalate', { conversationId }, (s) => `Escalation failed (${s})`), 'message');
}
