// The encodings the page reads a file in and writes it back in, the
// module reading UTF-8 alone: UTF-8 itself (its bytes given as they are),
// UTF-16 found by its byte-order mark, and Windows-1252 or Latin-1 for a
// file that is not UTF-8. Each turns bytes to UTF-8 and back one to one,
// so that what the filter copies comes back byte for byte:
//
//   const into = toUtf8('latin1'), back = fromUtf8('latin1');
//   back.take(into.take(Uint8Array.of(0x38, 0xa0)))  // 0x38 0xa0 again
//
// and a converted text the encoding cannot hold (오후 in Latin-1) is
// found, with the line it is on, not replaced.
const kEncodings = {
  'utf-8': 'UTF-8',
  'utf-16le': 'UTF-16 LE',
  'utf-16be': 'UTF-16 BE',
  'windows-1252': 'Windows-1252',
  latin1: 'Latin-1 (ISO 8859-1)',
};

// The characters of Windows-1252 at 0x80 to 0x9f, by byte; the five bytes
// it leaves undefined stand for the control character of their number,
// as browsers read them.
const k1252High = [
  0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d, 0x17d, 0x8f,
  0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178,
];
const k1252Bytes = new Map(k1252High.map((code, i) => [code, 0x80 + i]));

// The encoding a file's first bytes say: UTF-16 by its byte-order mark,
// UTF-8 when they may be, else Windows-1252 (a choice, as is Latin-1).
function encodingOf(head) {
  if (head[0] === 0xff && head[1] === 0xfe) return 'utf-16le';
  if (head[0] === 0xfe && head[1] === 0xff) return 'utf-16be';
  try {
    // The head may end inside a character: stream leaves it pending.
    new TextDecoder('utf-8', { fatal: true }).decode(head, { stream: true });
    return 'utf-8';
  } catch {
    return 'windows-1252';
  }
}

// A file's bytes as UTF-8, a part at a time: take(bytes) gives the UTF-8
// of what is whole so far, end() of what is left, with CR and LF swapped
// if swap; either throws an Undecodable where the bytes are not of the
// encoding. A UTF-16 mark is kept, as U+FEFF, which the filter copies as
// a UTF-8 mark and fromUtf8 writes back as it came.
class Undecodable extends Error {}

function toUtf8(encoding, swap) {
  const { take, end = () => new Uint8Array(0) } = utf8Of(encoding);
  const swapped = swap ? swapLineEnds : (bytes) => bytes;
  return { take: (bytes) => swapped(take(bytes)), end: () => swapped(end()) };
}

function utf8Of(encoding) {
  if (encoding === 'utf-8') return { take: (bytes) => bytes };
  // Latin-1's bytes are the first 256 code points; TextDecoder reads the
  // name as Windows-1252.
  if (encoding === 'latin1') {
    return {
      take(bytes) {
        let text = '';
        for (let at = 0; at < bytes.length; at += 1 << 13) {
          text += String.fromCharCode.apply(null, bytes.subarray(at, at + (1 << 13)));
        }
        return encoder.encode(text);
      },
    };
  }
  const decoder = new TextDecoder(encoding, { fatal: true, ignoreBOM: true });
  const decoded = (bytes, stream) => {
    try {
      return encoder.encode(decoder.decode(bytes, { stream }));
    } catch {
      throw new Undecodable(`not ${kEncodings[encoding]}`);
    }
  };
  return { take: (bytes) => decoded(bytes, true), end: () => decoded(new Uint8Array(0), false) };
}

// UTF-8 back to an encoding, a part at a time, its CR and LF swapped back
// if swap: take(bytes) gives the encoded bytes of what is whole so far
// (the filter writes whole characters: nothing is left at its end), or
// throws an Unencodable with the first character the encoding has no
// bytes for and its line.
class Unencodable extends Error {
  constructor(character, line) {
    super(`line ${line}: "${character}"`);
    Object.assign(this, { character, line });
  }
}

function fromUtf8(encoding, swap) {
  const swapped = swap ? swapLineEnds : (bytes) => bytes;
  if (encoding === 'utf-8') return { take: swapped };
  const decoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
  const lineEnd = swap ? 13 : 10;
  let line = 1;
  const byteOf = encoding === 'latin1'
    ? (code) => (code < 0x100 ? code : -1)
    : (code) => (code < 0x80 || (code >= 0xa0 && code < 0x100) ? code : k1252Bytes.get(code) ?? -1);
  return {
    take(bytes) {
      const text = decoder.decode(swapped(bytes), { stream: true });
      if (encoding.startsWith('utf-16')) {
        const out = new Uint8Array(2 * text.length);
        const view = new DataView(out.buffer);
        for (let i = 0; i < text.length; ++i) view.setUint16(2 * i, text.charCodeAt(i), encoding === 'utf-16le');
        return out;
      }
      const out = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) {
        const code = text.charCodeAt(i);
        const byte = byteOf(code);
        if (byte < 0) throw new Unencodable(String.fromCodePoint(text.codePointAt(i)), line);
        if (code === lineEnd) ++line;
        out[i] = byte;
      }
      return out;
    },
  };
}

// Records that end at CR alone, read as lines: CR and LF change places
// on the way in and again on the way out, one to one, so that a lone LF
// in such a file comes back too.
function swapLineEnds(bytes) {
  const out = bytes.slice();
  for (let i = 0; i < out.length; ++i) {
    if (out[i] === 13) out[i] = 10;
    else if (out[i] === 10) out[i] = 13;
  }
  return out;
}

// Whether a file's records end at CR alone: a CR and no LF in its head.
const endsAtCr = (head) => head.includes(13) && !head.includes(10);
