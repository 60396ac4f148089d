// The package as a TypeScript user types it: checked by tsc --strict
// against index.d.ts, not run.
import { convert, convertMany, parseTime, profile, ConvertStream, type Form, type Time } from '../index.js';
import { convertFileSync, type FileRun } from '../node.js';

const text: string | null | unknown = convert('8:00 pm', { format: '6', errors: 'raise' });
const many: unknown[] = convertMany(['8:00 pm', null], { zone: 'keep', fraction: 3 });
const time: Time | null = parseTime('20:05:30.5', { zone: 'keep' });
if (time !== null) {
  const seconds: number = time.hour * 3600 + time.minute * 60 + time.second;
  const offset: number | null = time.offset;
  console.log(seconds, offset);
}
const forms: Form[] = profile(['8:00 pm', undefined]);
const share: number = forms[0].share;
const stream = new ConvertStream({ csv: true, header: true, fields: ['Start', 2], onMessage: (message: string) => message });
const status: Promise<number | null> = stream.status;
const piped: ReadableStream<Uint8Array> = new Blob(['Start\n8:00 pm\n']).stream().pipeThrough(stream);
const run: FileRun = convertFileSync('times.csv', 1, { csv: true, fields: 2, onMessage: (message: string) => message });
const fileStatus: number = run.status;
console.log(text, many, share, status, piped, fileStatus);

// @ts-expect-error: errors takes only pandas' three words
convert('8:00', { errors: 'sometimes' });
// @ts-expect-error: a stream takes no errors option
new ConvertStream({ errors: 'raise' });
// @ts-expect-error: a file is a path or a file descriptor
convertFileSync(new Uint8Array(), 'out.csv');
