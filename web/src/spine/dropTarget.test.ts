import type { ClientRect, CollisionDescriptor } from '@dnd-kit/core';
import { withinSection } from './dropTarget';

const rect = (top: number, height = 30): ClientRect => ({ top, bottom: top + height, left: 0, right: 256, width: 256, height });
const rows = new Map([
  ['chapter/a', rect(100)],
  ['chapter/b', rect(130)],
  ['chapter/c', rect(160)],
]);

function landOn(pointer: { x: number; y: number } | null, draggedTop = 100) {
  const found = withinSection({
    active: { id: 'chapter/a' } as never,
    collisionRect: rect(draggedTop),
    droppableRects: rows,
    droppableContainers: [...rows.keys()].map((id) => ({ id, rect: { current: rows.get(id)! } })) as never,
    pointerCoordinates: pointer,
  }) as CollisionDescriptor[];
  return found[0]?.id ?? null;
}

describe('where a dragged spine row lands', () => {
  it.each([
    ['on a row of its own section', { x: 100, y: 175 }, 160, 'chapter/c'],
    ['below the section, over the text', { x: 600, y: 175 }, 160, null],
    ['far below the last row', { x: 100, y: 400 }, 380, null],
    ['from the keyboard (no pointer)', null, 160, 'chapter/c'],
  ])('%s', (_name, pointer, top, expected) => {
    expect(landOn(pointer, top)).toBe(expected);
  });
});
