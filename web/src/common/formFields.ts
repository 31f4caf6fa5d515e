// The look of the labelled text fields shared by the page's forms (note
// editor, snippet form), kept in one place so the forms cannot drift apart.
export const fieldLabelClass = 'mb-1 block text-xs font-medium text-korvi-700';

// A text input or select without its width, for fields that size themselves.
export const fieldInputBase =
  'rounded-md border border-korvi-200 bg-white px-2.5 py-1.5 text-sm text-korvi-900 placeholder:text-korvi-400 focus:border-korvi-500 focus:outline-none';

// A text input or select that fills its row.
export const fieldInputClass = `w-full ${fieldInputBase}`;
