// A comment id: "c-", the time in milliseconds since 1970, "-" and up to five
// base-36 digits of a random fraction. Every set of a comment makes a new one,
// also when an existing comment's text is replaced.
export function new_comment_id(now: number = Date.now(), random: number = Math.random()): string {
  return `c-${now}-${random.toString(36).substring(2, 7)}`;
}
