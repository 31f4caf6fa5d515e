// An assistant answer shown as elements built from its blocks; the answer's
// text only ever becomes text nodes.
import { parse_help_markdown, parse_inline } from './helpMarkdown';

function Inline({ text }: { text: string }) {
  return (
    <>
      {parse_inline(text).map((piece, i) => {
        if (piece.kind === 'bold') return <strong key={i}>{piece.text}</strong>;
        if (piece.kind === 'italic') return <em key={i}>{piece.text}</em>;
        if (piece.kind === 'code')
          return (
            <code key={i} className="rounded bg-korvi-200 px-1 font-mono text-[0.85em]">
              {piece.text}
            </code>
          );
        return <span key={i}>{piece.text}</span>;
      })}
    </>
  );
}

export function HelpMarkdown({ text }: { text: string }) {
  return (
    <div className="space-y-2">
      {parse_help_markdown(text).map((block, i) => {
        switch (block.kind) {
          case 'code':
            return (
              <pre key={i} className="whitespace-pre-wrap break-words rounded bg-korvi-200 p-2 font-mono text-xs">
                {block.text}
              </pre>
            );
          case 'bullets':
          case 'numbered': {
            const List = block.kind === 'bullets' ? 'ul' : 'ol';
            return (
              <List key={i} className={`${block.kind === 'bullets' ? 'list-disc' : 'list-decimal'} space-y-1 pl-5`}>
                {block.items.map((item, j) => (
                  <li key={j}>
                    <Inline text={item} />
                  </li>
                ))}
              </List>
            );
          }
          default:
            // Line feeds inside a paragraph read as spaces.
            return (
              <p key={i}>
                <Inline text={block.text.replace(/\n/g, ' ')} />
              </p>
            );
        }
      })}
    </div>
  );
}
