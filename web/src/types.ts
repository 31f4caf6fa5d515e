// The page's types in one place: the records and enumerations it exchanges
// with the native side, generated from the native tables into
// commands/contract.ts, and the page's own (pageTypes.ts).
export type * from './commands/contract';
export type * from './pageTypes';
