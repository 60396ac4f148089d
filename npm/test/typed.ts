// The package as a TypeScript user types it: checked by tsc --strict
// against index.d.ts, not run.
import {
  convert, convertMany, parseTime, parseDateTime, profile, AmbrelonError, ConvertStream, type DateTime, type FilterMessage,
  type Form, type Time,
} from '../index.js';
import { convertFileSync, type FileRun } from '../node.js';

const text: string | null = convert('8:00 pm', { format: '6', errors: 'raise' });
const s = convert('8 pm');
if (s !== null) s.toUpperCase();
const formatted: string | null = convert('8 pm', '3M');
const thrown: string | null = convert('8 pm', { onInvalid: 'throw', format: '6' });
// Kept: the value comes back, of its own type.
const kept: string | null | number = convert(42, { onInvalid: 'keep' });
const ignored: string | null = convert('8 XYZ', { errors: 'ignore' });
const many: (string | null)[] = convertMany(['8:00 pm', null], { zone: 'keep', fraction: 3 });
const keptMany: (string | null | number)[] = convertMany([8, '8 pm'], { onInvalid: 'keep' });
const parsedOrKept: Time | null | number = parseTime(7, { onInvalid: 'keep' });
try {
  convert('8 XYZ', { onInvalid: 'throw' });
} catch (error) {
  if (error instanceof AmbrelonError) {
    const why: string | null = error.reason;
    const where: number | null = error.position;
    const what: unknown = error.text;
    console.log(why, where, what, error.message);
  }
}
console.log(formatted, thrown, kept, ignored, keptMany, parsedOrKept);
const time: Time | null = parseTime('20:05:30.5', { zone: 'keep' });
if (time !== null) {
  const seconds: number = time.hour * 3600 + time.minute * 60 + time.second;
  const offset: number | null = time.offset;
  console.log(seconds, offset);
}
const forms: Form[] = profile(['8:00 pm', undefined]);
const share: number = forms[0].share;
const stream = new ConvertStream({
  csv: true,
  header: true,
  fields: ['Start', 2],
  onMessage: (message: FilterMessage) => console.log(message.line, message.field, message.text, message.reason, `${message}`),
});
const lines: string[] = stream.messages.map(String);
const status: Promise<number | null> = stream.status;
const piped: ReadableStream<Uint8Array> = new Blob(['Start\n8:00 pm\n']).stream().pipeThrough(stream);
const run: FileRun = convertFileSync('times.csv', 1, { csv: true, fields: 2, onMessage: ({ reason }) => reason });
const fileStatus: number = run.status;
const firstReason: string | undefined = run.messages[0]?.reason;
console.log(text, many, share, status, piped, fileStatus, lines, firstReason);

// @ts-expect-error: errors takes only pandas' three words
convert('8:00', { errors: 'sometimes' });
// @ts-expect-error: onInvalid takes JavaScript's words
convert('8:00', { onInvalid: 'raise' });
// @ts-expect-error: a value kept may be no string
const notKept: string | null = convert(42 as unknown, { onInvalid: 'keep' });
// @ts-expect-error: without keep, a result is never the value
const notNumber: number = convert(42);
console.log(notKept, notNumber);
// @ts-expect-error: a stream takes no errors option
new ConvertStream({ errors: 'raise' });
// @ts-expect-error: a file is a path or a file descriptor
convertFileSync(new Uint8Array(), 'out.csv');
const stamp: DateTime | null = parseDateTime('3/1/2024 8:00 PM', { dateOrder: 'mdy', year: 2024, zone: 'utc' });
const stampOrKept: DateTime | null | number = parseDateTime(7, { onInvalid: 'keep' });
if (stamp !== null) console.log(stamp.year, stamp.offsetMinutes ?? 'no zone', stampOrKept);
