import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import HelpChat, { GREETING } from './HelpChat';

const BASE = 'https://127.0.0.1:9/api';

type Answer = { status: number; body: unknown };

function service(answer: (path: string, body: Record<string, unknown>) => Answer) {
  const sent: { path: string; body: Record<string, unknown> }[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const path = url.slice(BASE.length);
    const body = JSON.parse(init.body as string) as Record<string, unknown>;
    sent.push({ path, body });
    const a = answer(path, body);
    return new Response(JSON.stringify(a.body), { status: a.status });
  });
  return sent;
}

afterEach(() => vi.unstubAllGlobals());

async function ask(text: string) {
  await userEvent.type(screen.getByPlaceholderText('Ask a question...'), `${text}{Enter}`);
}

describe('HelpChat', () => {
  it('greets, answers in markdown, carries the conversation and hands over to a person', async () => {
    let n = 0;
    const sent = service((path) =>
      path === '/help'
        ? { status: 200, body: { conversationId: `c${++n}`, reply: `Steps:\n1) **Open** it\n2) Export <b>now</b>` } }
        : { status: 200, body: { message: 'A person will email you.' } },
    );
    render(<HelpChat onClose={() => {}} baseUrl={BASE} />);
    expect(screen.getByText(GREETING)).toBeInTheDocument();
    expect(screen.getByPlaceholderText('Ask a question...')).toHaveFocus();
    expect(screen.queryByText('Talk to a human')).toBeNull();
    expect(screen.getByTitle('Send')).toBeDisabled();

    await ask('   ');
    expect(sent).toEqual([]);

    await ask('How do I export?');
    expect(await screen.findByText('Open')).toBeInTheDocument();
    expect(screen.getByText('Open').tagName).toBe('STRONG');
    // Markup in an answer stays text.
    expect(screen.getByText('Export <b>now</b>')).toBeInTheDocument();
    expect(document.querySelector('[data-role="assistant"] ol')?.children).toHaveLength(2);

    await ask('And PDF?');
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[0].body).toEqual({ message: 'How do I export?' });
    expect(sent[1].body).toEqual({ message: 'And PDF?', conversationId: 'c1' });
    await waitFor(() => expect(screen.getByPlaceholderText('Ask a question...')).toHaveFocus());

    await userEvent.click(await screen.findByText('Talk to a human'));
    expect(await screen.findByText('A person will email you.')).toBeInTheDocument();
    expect(sent[2]).toEqual({ path: '/escalate', body: { conversationId: 'c2' } });
    expect(screen.getByText("Escalated — we'll email you back")).toBeInTheDocument();
    expect(screen.queryByText('Talk to a human')).toBeNull();
  });

  it('shows the failures as notices and stays usable', async () => {
    let fail = true;
    service((path) =>
      path === '/help'
        ? fail
          ? { status: 500, body: {} }
          : { status: 200, body: { conversationId: 'c1', reply: 'ok' } }
        : { status: 503, body: { error: 'Nobody is in' } },
    );
    render(<HelpChat onClose={() => {}} baseUrl={BASE} />);
    await ask('hello');
    expect(await screen.findByText("Sorry, I couldn't reach the support service. Support request failed (500)")).toBeInTheDocument();
    fail = false;
    await ask('hello again');
    await userEvent.click(await screen.findByText('Talk to a human'));
    expect(
      await screen.findByText("Couldn't escalate right now. Please email support@korvi.app directly. (Nobody is in)"),
    ).toBeInTheDocument();
    expect(screen.getByText('Talk to a human')).toBeEnabled();
  });

  it('shows an answer without a reply or message as a failure, and stays usable', async () => {
    const replies = [{ conversationId: 'c1', reply: 'ok' }, { conversationId: 'c1' }, { conversationId: 'c1', reply: 'back' }];
    service((path) => (path === '/help' ? { status: 200, body: replies.shift() } : { status: 200, body: { message: null } }));
    render(<HelpChat onClose={() => {}} baseUrl={BASE} />);
    await ask('first');
    await userEvent.click(await screen.findByText('Talk to a human'));
    expect(
      await screen.findByText("Couldn't escalate right now. Please email support@korvi.app directly. (The answer held no message)"),
    ).toBeInTheDocument();
    await ask('second');
    expect(await screen.findByText("Sorry, I couldn't reach the support service. The answer held no reply")).toBeInTheDocument();
    await ask('third');
    expect(await screen.findByText('back')).toBeInTheDocument();
    expect(screen.getByText('Talk to a human')).toBeEnabled();
  });

  it('without a support service says it could not reach it', async () => {
    const sent = service(() => ({ status: 200, body: {} }));
    render(<HelpChat onClose={() => {}} baseUrl="" />);
    await ask('anyone?');
    expect(await screen.findByText(/^Sorry, I couldn't reach the support service\. /)).toBeInTheDocument();
    expect(sent).toEqual([]);
  });

  it('closes on Escape while no question is typed, and keeps a typed one', async () => {
    service(() => ({ status: 500, body: {} }));
    const onClose = vi.fn();
    render(<HelpChat onClose={onClose} baseUrl={BASE} />);
    await userEvent.type(screen.getByPlaceholderText('Ask a question...'), 'How do I add a cover?');
    await userEvent.keyboard('{Escape}');
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByPlaceholderText('Ask a question...')).toHaveValue('How do I add a cover?');
    await userEvent.clear(screen.getByPlaceholderText('Ask a question...'));
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
