// The help chat with the maker's support service, loaded lazily by the
// header. The chat lives while the dialog is open; closing it forgets all.
import { LifeBuoy, Loader2, Mail, Send } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Dialog, DialogHeader } from '../common/Dialog';
import { TextInput } from '../common/fields';
import { HelpMarkdown } from './HelpMarkdown';
import { askSupport, escalateToHuman, SUPPORT_BASE_URL, SUPPORT_EMAIL } from './supportService';

export interface HelpChatProps {
  onClose: () => void;
  /** The support service; the build's setting unless a test gives one. */
  baseUrl?: string;
}

export interface ChatMessage {
  role: 'assistant' | 'user' | 'system';
  content: string;
}

export const GREETING =
  "Hi! I'm the Korvi support assistant. Ask me anything about using the app: writing, exporting, themes, AI tools or troubleshooting. If I can't help, I'll connect you with a human.";

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error ? error.message : fallback;
}

export default function HelpChat({ onClose, baseUrl = SUPPORT_BASE_URL }: HelpChatProps) {
  const [messages, setMessages] = useState<ChatMessage[]>([{ role: 'assistant', content: GREETING }]);
  const [input, setInput] = useState('');
  const [pending, setPending] = useState(false);
  const [conversationId, setConversationId] = useState<string | null>(null);
  const [escalated, setEscalated] = useState(false);
  const [escalating, setEscalating] = useState(false);
  const inputRef = useRef<HTMLInputElement>(null);
  const endRef = useRef<HTMLDivElement>(null);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    endRef.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [messages]);

  // The field was disabled while the question was pending, which took the
  // keyboard from it; it takes it back once the enabled field is on screen
  // (a timer could run before that render and find the field still disabled).
  const answered = useRef(false);
  useEffect(() => {
    if (pending || !answered.current) return;
    answered.current = false;
    inputRef.current?.focus();
  }, [pending]);

  // "Talk to a human" keeps the keyboard while its request runs (it is not
  // disabled, a second press is ignored); after a hand-over it is gone, and
  // the keyboard goes to the question field, or to the messages while a
  // question is pending there.
  const messagesRef = useRef<HTMLDivElement>(null);
  const handedOver = useRef(false);
  useEffect(() => {
    if (!escalated || handedOver.current) return;
    handedOver.current = true;
    const at = document.activeElement;
    if (at !== null && at !== document.body && at.isConnected) return;
    (inputRef.current && !inputRef.current.disabled ? inputRef.current : messagesRef.current)?.focus();
  }, [escalated]);

  const append = (message: ChatMessage) => {
    if (alive.current) setMessages((list) => [...list, message]);
  };

  const send = async () => {
    const text = input.trim();
    if (!text || pending) return;
    setInput('');
    append({ role: 'user', content: text });
    setPending(true);
    try {
      const answer = await askSupport(text, conversationId, baseUrl);
      if (!alive.current) return;
      if (answer.conversationId !== null) setConversationId(answer.conversationId);
      append({ role: 'assistant', content: answer.reply });
    } catch (error) {
      append({
        role: 'system',
        content: "Sorry, I couldn't reach the support service. " + messageOf(error, 'Something went wrong'),
      });
    } finally {
      if (alive.current) {
        setPending(false);
        answered.current = true;
      }
    }
  };

  const escalate = async () => {
    if (!conversationId || escalating) return;
    setEscalating(true);
    try {
      const message = await escalateToHuman(conversationId, baseUrl);
      if (!alive.current) return;
      setEscalated(true);
      append({ role: 'system', content: message });
    } catch (error) {
      append({
        role: 'system',
        content: `Couldn't escalate right now. Please email ${SUPPORT_EMAIL} directly. (${messageOf(error, 'Escalation failed')})`,
      });
    } finally {
      if (alive.current) setEscalating(false);
    }
  };

  return (
    <Dialog
      label="Help & Support"
      onClose={onClose}
      // A question being typed is not thrown away by one key.
      onEscape={input.trim() === '' ? undefined : null}
      initialFocus={inputRef}
      className="flex h-[min(600px,80vh)] w-full max-w-lg flex-col"
    >
      <DialogHeader title="Help & Support" icon={LifeBuoy} onClose={onClose} />
      <div
        ref={messagesRef}
        tabIndex={-1}
        className="flex-1 space-y-3 overflow-y-auto px-4 py-3 focus:outline-none"
        data-testid="help-messages"
      >
        {messages.map((m, i) =>
          m.role === 'system' ? (
            <div key={i} data-role="system" className="rounded bg-korvi-100 px-3 py-2 text-xs italic text-korvi-500">
              {m.content}
            </div>
          ) : m.role === 'user' ? (
            <div key={i} className="flex justify-end">
              <div data-role="user" className="max-w-[85%] whitespace-pre-wrap rounded-lg bg-korvi-800 px-3 py-2 text-sm text-korvi-50">
                {m.content}
              </div>
            </div>
          ) : (
            <div key={i} className="flex justify-start">
              <div data-role="assistant" className="max-w-[85%] rounded-lg bg-korvi-100 px-3 py-2 text-sm text-korvi-900">
                <HelpMarkdown text={m.content} />
              </div>
            </div>
          ),
        )}
        {pending && (
          <div className="flex items-center gap-2 text-sm text-korvi-500">
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            Thinking...
          </div>
        )}
        <div ref={endRef} />
      </div>
      <form
        className="flex gap-2 border-t border-korvi-200 px-4 py-3"
        onSubmit={(event) => {
          event.preventDefault();
          void send();
        }}
      >
        <TextInput
          ref={inputRef}
          value={input}
          onValueChange={setInput}
          placeholder="Ask a question..."
          disabled={pending}
          aria-label="Ask a question"
        />
        <button
          type="submit"
          title="Send"
          aria-label="Send"
          disabled={!input.trim() || pending}
          className="rounded bg-korvi-800 px-3 text-korvi-50 hover:bg-korvi-900 disabled:opacity-40"
        >
          <Send className="h-4 w-4" aria-hidden />
        </button>
      </form>
      <div className="flex items-center justify-between border-t border-korvi-200 px-4 py-2 text-xs text-korvi-500">
        <span className="flex items-center gap-1">
          <Mail className="h-3.5 w-3.5" aria-hidden />
          {SUPPORT_EMAIL}
        </span>
        {escalated ? (
          <span>Escalated — we'll email you back</span>
        ) : (
          conversationId && (
            <button
              type="button"
              className="underline hover:text-korvi-800 aria-disabled:opacity-50"
              aria-disabled={escalating || undefined}
              onClick={() => void escalate()}
            >
              {escalating ? 'Sending...' : 'Talk to a human'}
            </button>
          )
        )}
      </div>
    </Dialog>
  );
}
