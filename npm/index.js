// Ambrelon for JavaScript: the time-of-day reader and converter, as
// WebAssembly, in Node and in browsers.
//
//   import { convert, convertMany, parseTime, parseDateTime, profile, locales, ConvertStream } from 'ambrelon';
//   convert('8:00 pm')                                   // '20:00:00'
//   convert('8:00 pm', '6')                              // '8:00 pm'
//   convertMany(['8:00 pm', '8 XYZ'], { format: '6' })   // ['8:00 pm', null]
//   convert('8 XYZ', { onInvalid: 'throw' })             // throws AmbrelonError: text, reason, position
//   locales().find(({ tag }) => tag === 'ko')            // { tag: 'ko', name: 'Korean' }
//   parseTime('20:05:30.5')                              // { hour: 20, minute: 5, second: 30, nanosecond: 500000000, offset: null }
//   parseDateTime('3/1/2024 8 PM', { dateOrder: 'mdy' })  // { year: 2024, month: 3, day: 1, hour: 20, ... }
//   file.stream().pipeThrough(new ConvertStream({ csv: true, fields: [2] }))
import { api } from '#instance';

export const { convert, convertMany, parseTime, parseDateTime, profile, locales, ConvertStream, AmbrelonError, FilterMessage } = api;
