// Ambrelon for JavaScript: the time-of-day reader and converter.

/** The options every face takes: the output format and how texts are read. */
export interface Options {
  /** An answer as typed at Ambrelon's prompt (default "3M": HH:MM:SS, 24-hour), a pattern in LDML's letters ("HH:mm:ss", "h:mm a") or a %-pattern. */
  format?: string;
  /** "safe" (the default) or "program": the Ambrelon program's own rule. */
  reading?: 'safe' | 'program';
  /** The character between a time's fields (default ":"). */
  separator?: string;
  /** A time with a zone: unreadable ("refuse", the default), kept or dropped, or with date "iso" moved to UTC. */
  zone?: 'refuse' | 'keep' | 'drop' | 'utc';
  /** A time after a date: unreadable ("refuse", the default), kept or dropped, or read for its meaning ("iso"). */
  date?: 'refuse' | 'keep' | 'drop' | 'iso';
  /** With date "iso", the order of numeric dates: 3/1/2024 is 1 March by "mdy", 3 January by "dmy". */
  dateOrder?: 'dmy' | 'mdy' | 'ymd';
  /** With date "iso", the year of dates written without one (Jun 14 15:16:01), 1 to 9999. */
  year?: number;
  /** Read digits alone as a time: 0830, 830p. */
  compact?: boolean;
  /** Digits of a second's fraction written, 0 to 9. */
  fraction?: number;
  /** Read times as this locale writes them too ("ko", "zh-Hant-TW"). */
  locale?: string;
  /** Write times as this locale writes the format's clock and fields. */
  outputLocale?: string;
  /** An unreadable text: null ("coerce", the default), an error ("raise"), or the value back ("ignore"); pandas' words for onInvalid's. */
  errors?: 'coerce' | 'raise' | 'ignore';
}

/** What an unreadable text (or a value that is no text) gives: null (the default), an AmbrelonError thrown, or the value itself. */
export type OnInvalid = 'null' | 'throw' | 'keep';

/** The options of the calls: Options, with onInvalid in place of errors. */
export interface CallOptions extends Options {
  onInvalid?: OnInvalid;
}

/** Options under which an unreadable value comes back as it was. */
export type KeepOptions = CallOptions & ({ onInvalid: 'keep' } | { errors: 'ignore' });
/** Options under which an unreadable value gives null, or throws. */
export type NullOptions = CallOptions & { onInvalid?: 'null' | 'throw'; errors?: 'coerce' | 'raise' };

/**
 * One time text converted; null for a missing or unreadable one: a text of more than 1 MiB in UTF-8 is unreadable as
 * too long. options may be the format alone: convert('8 pm', '6').
 */
export function convert(text: unknown, options?: NullOptions | string): string | null;
/** With onInvalid "keep" (errors "ignore"), an unreadable value comes back as it was. */
export function convert<T>(text: T, options: KeepOptions): string | null | T;
export function convert<T>(text: T, options: CallOptions): string | null | T;
/** Each text converted, as convert does; an error names the position. */
export function convertMany(texts: readonly unknown[], options?: NullOptions | string): (string | null)[];
export function convertMany<T>(texts: readonly T[], options: KeepOptions): (string | null | T)[];
export function convertMany<T>(texts: readonly T[], options: CallOptions): (string | null | T)[];

/** An unreadable text, with onInvalid "throw" (errors "raise"), or a stream the filter ended in trouble. */
export class AmbrelonError extends RangeError {
  constructor(message: string, details?: Partial<Pick<AmbrelonError, 'text' | 'reason' | 'position' | 'line' | 'field' | 'status'>>);
  readonly name: 'AmbrelonError';
  /** The value that was not read (null for a stream's trouble). */
  readonly text: unknown;
  /** Why, in the words every face uses: "a word it does not know: \"XYZ\"", or the filter's message. */
  readonly reason: string | null;
  /** The value's place in convertMany's array; null for a single value. */
  readonly position: number | null;
  /** For a stream: the line its trouble is about, if any. */
  readonly line: number | null;
  readonly field: number | null;
  /** For a stream: the filter's exit status (2). */
  readonly status: number | null;
}

export interface Time {
  hour: number;
  minute: number;
  second: number;
  nanosecond: number;
  /** The zone's offset from UTC in minutes, with zone "keep"; else null (ET, with no fixed offset, is unreadable). */
  offset: number | null;
}
/** The options that reading takes. */
export type ReadOptions = Omit<CallOptions, 'format' | 'fraction' | 'outputLocale'>;
/** One time text read. */
export function parseTime(text: unknown, options?: ReadOptions & NullOptions): Time | null;
export function parseTime<T>(text: T, options: ReadOptions & KeepOptions): Time | null | T;
export function parseTime<T>(text: T, options: ReadOptions): Time | null | T;

export interface DateTime {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
  nanosecond: number;
  /** The zone's offset from UTC in minutes, with zone "keep" (or "utc": 0); else null. */
  offsetMinutes: number | null;
}
/** The options that reading a date and its time takes: date is always "iso". */
export type DateTimeOptions = Omit<ReadOptions, 'date'>;
/**
 * A date and the time after it, the date read for its meaning: a numeric date only in an order that is certain
 * (ISO's 2024-03-01, a month's word, locale's own or dateOrder), else null, as is a date without its year (see year).
 */
export function parseDateTime(text: unknown, options?: DateTimeOptions & NullOptions): DateTime | null;
export function parseDateTime<T>(text: T, options: DateTimeOptions & KeepOptions): DateTime | null | T;
export function parseDateTime<T>(text: T, options: DateTimeOptions): DateTime | null | T;

export interface Form {
  /** As the filter's --profile writes it: "H:MM pm", "HH:MM:SS", "blank", "unreadable: ...". */
  form: string;
  count: number;
  /** Of all the texts, 0 to 1. */
  share: number;
  /** The position of the first text of this form. */
  first: number;
}
/** The forms a column's texts are written in, commonest first. */
export function profile(texts: readonly (string | null | undefined)[], options?: CallOptions | string): Form[];

/** The options of ambrelon-convert, for a stream. */
export interface StreamOptions extends Omit<Options, 'errors'> {
  /** Convert only these fields of each record: numbers from 1, or names with header. */
  fields?: number | string | readonly (number | string)[];
  /** With header, fields named so, taken as they are. */
  names?: string | readonly string[];
  /** The character between fields (default tab, or "," with csv), or "blanks": fields split at runs of blanks and tabs, as awk splits them. */
  delimiter?: string;
  /** Records are CSV (RFC 4180). */
  csv?: boolean;
  /** The first record names the fields; it is copied. */
  header?: boolean;
  /** Leave an unreadable field as it was. */
  keep?: boolean;
  /** Convert nothing: the output is the table of forms. */
  profile?: boolean;
  /** Each message of the filter's standard error, as it comes; else they are kept in messages. */
  onMessage?: (message: FilterMessage) => void;
}

/** A line of the filter's standard error, read: String(message) is the line as the filter wrote it. */
export class FilterMessage {
  constructor(message: string);
  /** The line of input it is about; null for a message about the whole run ("2 of 9 times unreadable"). */
  readonly line: number | null;
  /** The field it is about (1 for a line read whole); null with line. */
  readonly field: number | null;
  /** The text that was not read; null for other trouble ("no field 3"). */
  readonly text: string | null;
  /** Why: "a word it does not know: \"XYZ\"", "no field 3". */
  readonly reason: string;
  /** The line as the filter wrote it: "ambrelon-convert: (standard input):4: unreadable time ...". */
  readonly message: string;
  toString(): string;
}

/** A locale that locale and outputLocale take: its BCP 47 tag and its English name ("ko", "Korean"). */
export interface LocaleName {
  readonly tag: string;
  readonly name: string;
}

/** Every locale the options take, in the order of their tags. */
export function locales(): readonly LocaleName[];

/**
 * ambrelon-convert as a stream of bytes: the filter's output for the same bytes and options.
 * A chunk of another kind errors the stream with a TypeError. The stream's memory in the module
 * is given back when it ends, errors or is cancelled, or when a stream left unfinished is collected.
 */
export class ConvertStream extends TransformStream<Uint8Array | ArrayBuffer | string, Uint8Array> {
  constructor(options?: StreamOptions);
  /** The filter's messages, unless onMessage takes them. */
  readonly messages: FilterMessage[];
  /** The filter's exit status once the input has ended (0, 1 or 2, which also errors the stream with an AmbrelonError); null when cancelled or errored. */
  readonly status: Promise<number | null>;
}
