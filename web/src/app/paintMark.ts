// Marks in the page's performance timeline when something first reached the
// screen: the mark is set once the frame that shows it has been painted
// (a message posted from the frame callback runs after the paint). The
// start-up benchmark reads these marks.
const marked = new Set<string>();

export function markWhenPainted(name: string): void {
  if (marked.has(name) || typeof requestAnimationFrame !== 'function') return;
  marked.add(name);
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      performance.mark(name);
      channel.port1.close();
    };
    channel.port2.postMessage(0);
  });
}
