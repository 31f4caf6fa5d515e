// The figures of the download card: whole percent and whole mebibytes,
// halves rounded upward.

export function percentOf(downloaded: number, total: number): number {
  return total > 0 ? Math.round((downloaded / total) * 100) : 0;
}

export function mebibytes(bytes: number): number {
  return Math.round(bytes / 1_048_576);
}

/** "12MB / 40MB (30%)", or empty while the size is not known. */
export function sizeLine(downloaded: number, total: number): string {
  if (total <= 0) return '';
  return `${mebibytes(downloaded)}MB / ${mebibytes(total)}MB (${percentOf(downloaded, total)}%)`;
}
