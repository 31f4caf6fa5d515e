// Which row a dragged spine row lands on. The kit's nearest-centre rule
// always finds a row, even for a drop far outside the section (on the text,
// in another section); such a drop must change nothing. A pointer drop
// counts only while the pointer is over the section's own rows; keyboard
// moves have no pointer and keep the nearest-centre rule.
import { closestCenter, type CollisionDetection } from '@dnd-kit/core';

export const withinSection: CollisionDetection = (args) => {
  const pointer = args.pointerCoordinates;
  if (!pointer) return closestCenter(args);
  let top = Infinity;
  let bottom = -Infinity;
  let left = Infinity;
  let right = -Infinity;
  for (const container of args.droppableContainers) {
    const rect = args.droppableRects.get(container.id);
    if (!rect) continue;
    top = Math.min(top, rect.top);
    bottom = Math.max(bottom, rect.bottom);
    left = Math.min(left, rect.left);
    right = Math.max(right, rect.right);
  }
  const inside = pointer.x >= left && pointer.x <= right && pointer.y >= top && pointer.y <= bottom;
  return inside ? closestCenter(args) : [];
};
