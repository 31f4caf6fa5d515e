import { askSupport, escalateToHuman } from './supportService';

const BASE = 'https://127.0.0.1:9/api';

// A stand-in for the support service: answers each request with the next
// response, and records what was sent.
function service(...responses: (Response | Error)[]) {
  const requests: { url: string; init: RequestInit }[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    requests.push({ url, init });
    const next = responses.shift();
    if (!next || next instanceof Error) throw next ?? new Error('no answer');
    return next;
  });
  return requests;
}

const json = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

afterEach(() => vi.unstubAllGlobals());

describe('the support service requests', () => {
  it('sends only the question, then the conversation id, without credentials', async () => {
    const requests = service(json(200, { conversationId: 'c1', reply: 'hi' }), json(200, { conversationId: 'c1', reply: 'again' }));
    expect(await askSupport('How do I export?', null, BASE)).toEqual({ conversationId: 'c1', reply: 'hi' });
    await askSupport('And PDF?', 'c1', BASE);
    expect(requests.map((r) => r.url)).toEqual([`${BASE}/help`, `${BASE}/help`]);
    expect(JSON.parse(requests[0].init.body as string)).toEqual({ message: 'How do I export?' });
    expect(JSON.parse(requests[1].init.body as string)).toEqual({ message: 'And PDF?', conversationId: 'c1' });
    for (const { init } of requests) {
      expect(init.method).toBe('POST');
      expect(init.headers).toEqual({ 'Content-Type': 'application/json' });
      expect(init.credentials).toBe('omit');
      expect(init.signal).toBeInstanceOf(AbortSignal);
    }
  });

  it('escalates with the conversation id alone', async () => {
    const requests = service(json(200, { message: 'A person will write to you.' }));
    expect(await escalateToHuman('c9', BASE)).toBe('A person will write to you.');
    expect(requests[0].url).toBe(`${BASE}/escalate`);
    expect(JSON.parse(requests[0].init.body as string)).toEqual({ conversationId: 'c9' });
  });

  it.each([
    ['the body error', () => json(429, { error: 'Slow down' }), 'Slow down', 'Slow down'],
    ['no error key', () => json(500, { detail: 'x' }), 'Support request failed (500)', 'Escalation failed (500)'],
    ['an empty error', () => json(502, { error: '' }), 'Support request failed (502)', 'Escalation failed (502)'],
    ['a body that is not JSON', () => new Response('<html>', { status: 503 }), 'Request failed', 'Request failed'],
    ['no connection', () => new TypeError('Failed to fetch'), 'Failed to fetch', 'Failed to fetch'],
  ])('fails with %s', async (_name, response, helpText, escalateText) => {
    service(response());
    await expect(askSupport('q', null, BASE)).rejects.toThrow(helpText);
    service(response());
    await expect(escalateToHuman('c', BASE)).rejects.toThrow(escalateText);
  });

  it.each([
    ['no reply or message', {}],
    ['a reply and message that are not texts', { conversationId: 'c1', reply: { text: 'hi' }, message: 42 }],
    ['null', null],
    ['a list', ['hi']],
  ])('fails on a success answer with %s', async (_name, body) => {
    service(json(200, body));
    await expect(askSupport('q', null, BASE)).rejects.toThrow('The answer held no reply');
    service(json(200, body));
    await expect(escalateToHuman('c', BASE)).rejects.toThrow('The answer held no message');
  });

  it('takes a reply without a usable conversation id', async () => {
    service(json(200, { reply: 'hi' }), json(200, { conversationId: 7, reply: 'again' }));
    expect(await askSupport('q', null, BASE)).toEqual({ conversationId: null, reply: 'hi' });
    expect(await askSupport('q', 'c1', BASE)).toEqual({ conversationId: null, reply: 'again' });
  });

  it('reaches no one without an https service', async () => {
    const requests = service();
    await expect(askSupport('q', null, '')).rejects.toThrow('No support service is configured in this build');
    await expect(askSupport('q', null, 'http://127.0.0.1:9/api')).rejects.toThrow('No support service');
    expect(requests).toEqual([]);
  });
});
