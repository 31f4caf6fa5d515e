// The text of a failure as the author reads it: commands reject with their
// error text; anything else is shown by its message.
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
