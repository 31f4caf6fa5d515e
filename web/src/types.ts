// Records shared by the page and the native side, in their JSON forms.

/** A rich-text document in the editor's JSON form. */
export interface DocumentNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: DocumentNode[];
  marks?: { type: string; attrs?: Record<string, unknown> }[];
  text?: string;
}

export interface WordStats {
  words: number;
  characters: number;
  paragraphs: number;
}
