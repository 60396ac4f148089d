// parseTime's zones as offsets in minutes: after UTC and GMT with an hour
// of one digit, and refused where the zone has no fixed offset (ET), which
// convert keeps as written.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convert, parseTime } from '../index.js';

test('parseTime gives the offset of UTC+2 and GMT-2:30, and none it cannot know', () => {
  const cases = [
    ['20:00 UTC+2', 120],
    ['10:30 (gmt-2:30)', -150],
    ['8:00 pm (UTC+05:30)', 330],
    ['20:00 PST', -480],
  ];
  for (const [text, offset] of cases) assert.equal(parseTime(text, { zone: 'keep' }).offset, offset, text);
  for (const name of ['ET', 'CT', 'MT', 'PT']) {
    const text = `23:00 ${name}`;
    assert.equal(parseTime(text, { zone: 'keep' }), null, text);
    assert.throws(() => parseTime(text, { zone: 'keep', errors: 'raise' }), /\(a zone with no fixed offset\)/, text);
    assert.equal(parseTime(text, { zone: 'drop' }).offset, null, text);
    assert.equal(convert(text, { zone: 'keep' }), `23:00:00 ${name}`, text);
  }
});
