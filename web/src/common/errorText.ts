// The text of a failure as the author reads it: commands reject with their
// error text; an Error is shown by its message, and any other value by its
// JSON form (or as text where it has none).
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}
