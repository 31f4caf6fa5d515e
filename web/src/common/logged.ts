// Runs a command step; a failure goes to the developer console with the
// step's fixed prefix and is passed on, so that the caller can show it.
export async function logged<T>(prefix: string, run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(prefix, error);
    throw error;
  }
}
