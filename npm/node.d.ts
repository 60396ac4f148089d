// Ambrelon in Node: the package's functions, and files converted in place of streams.
import type { FilterMessage, StreamOptions } from './index.js';

export * from './index.js';

export interface FileRun {
  /** The filter's exit status: 0, 1 when a time was unreadable, 2 on trouble. */
  status: number;
  /** The filter's messages, unless onMessage takes them. */
  messages: FilterMessage[];
}

/**
 * A file converted as ambrelon-convert converts it, with its options.
 * input and output are paths, or file descriptors (left open).
 * Errors reading or writing are thrown as fs throws them.
 */
export function convertFileSync(input: string | number, output: string | number, options?: StreamOptions): FileRun;
