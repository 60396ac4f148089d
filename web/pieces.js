// Where a file is cut into pieces that workers convert at once, as the
// filter's threads cut it (convert/pieces.cpp): at a record's start. In
// CSV that depends on every quote before. The page guesses a piece's
// start from the bytes after its target alone, as a scan outside quotes
// finds it; the worker converting the piece before, which reads every
// byte up to there from a record's start, finds the true one, and a piece
// that started elsewhere is converted again from there. The guess is
// wrong only where a quoted field holding a line break spans the target.
//
//   await recordStartAfter(file, 16 << 20, { csv: true, delimiter: 0x2c, newline: 0x0a })
//   // the guessed start of the record after the one that holds byte 16 MiB, or -1
//   const scan = new QuoteScan(syntax);  // at a record's start
//   scan.pass(bytes, 0, bytes.length);   // the state after bytes
//   scan.endAfter(bytes, from)           // past the first record end at or after from, or -1

// The states of a scan, as far as where records end goes: after a closing
// quote a scan is as at a field's start.
const kFieldStart = 0;
const kInField = 1;
const kInQuotes = 2;

// Bytes read after a target for a guess at first, then four times as
// many, up to the most.
const kFirstLook = 64 << 10;
const kMostLook = 16 << 20;

// A scan of CSV's quotes from a record's start; outside CSV, always at a
// field's start.
class QuoteScan {
  constructor({ csv, delimiter, newline }, state = kFieldStart) {
    Object.assign(this, { csv, delimiter, newline, state });
  }

  // The state after bytes[from, to).
  pass(bytes, from, to) {
    if (!this.csv) return;
    for (let p = from; ;) {
      const quote = bytes.indexOf(0x22, p);
      const next = quote < 0 || quote >= to ? to : quote;
      if (next > p && this.state !== kInQuotes) {
        const last = bytes[next - 1];
        this.state = last === this.delimiter || last === this.newline ? kFieldStart : kInField;
      }
      if (next === to) return;
      // A quote opens a field at its start, is a byte like any within an
      // unquoted field, and closes (or, doubled, stands for one) in quotes.
      if (this.state !== kInField) this.state = this.state === kFieldStart ? kInQuotes : kFieldStart;
      p = quote + 1;
    }
  }

  // Past the first line end at or after from that ends a record, or -1,
  // the state then that after bytes.
  endAfter(bytes, from) {
    for (let p = from; ;) {
      if (this.state === kInQuotes) {
        const quote = bytes.indexOf(0x22, p);
        if (quote < 0) return -1;
        this.state = kFieldStart;
        p = quote + 1;
        continue;
      }
      const quote = this.csv ? bytes.indexOf(0x22, p) : -1;
      const end = bytes.indexOf(this.newline, p);
      if (end >= 0 && (quote < 0 || end < quote)) {
        this.state = kFieldStart;
        return end + 1;
      }
      this.pass(bytes, p, quote < 0 ? bytes.length : quote + 1);
      if (quote < 0) return -1;
      p = quote + 1;
    }
  }
}

// A record start, or the next where bytes of a byte-order mark open it:
// a piece that opened with them would read them as one. The scan is at
// a record's start.
function pastMarks(bytes, start, scan) {
  while (start >= 0 && bytes[start] === 0xef && bytes[start + 1] === 0xbb && bytes[start + 2] === 0xbf) {
    start = scan.endAfter(bytes, start);
  }
  return start;
}

// The guessed start of the record after the one that holds byte target:
// past the first record end at or after it, as scans from a field's
// start and from within a field find it once they meet (they do at the
// first delimiter). The file's size where no record end follows; -1
// where none is found within kMostLook bytes. (A start whose mark is cut
// at the end of the bytes read is taken as it is.)
async function recordStartAfter(file, target, syntax) {
  for (let look = kFirstLook; ; look *= 4) {
    const bytes = new Uint8Array(await file.slice(target, target + look).arrayBuffer());
    // Outside CSV the scans are one, at a field's start.
    const scans = [new QuoteScan(syntax, kFieldStart), new QuoteScan(syntax, syntax.csv ? kInField : kFieldStart)];
    let p = 0;
    let start = -1;
    // Each run of bytes up to a delimiter or line end, until the two agree.
    while (p < bytes.length && scans[0].state !== scans[1].state) {
      const stops = [syntax.delimiter, syntax.newline, 0x22].map((byte) => bytes.indexOf(byte, p)).filter((at) => at >= 0);
      const stop = stops.length === 0 ? bytes.length : Math.min(...stops) + 1;
      for (const scan of scans) scan.pass(bytes, p, stop);
      // A line end that ends a record in both.
      if (bytes[stop - 1] === syntax.newline && scans.every((scan) => scan.state === kFieldStart)) start = stop;
      p = stop;
      if (start >= 0) break;
    }
    if (start < 0 && scans[0].state === scans[1].state) start = scans[0].endAfter(bytes, p);
    start = pastMarks(bytes, start, new QuoteScan(syntax));
    if (start >= 0) return target + start;
    if (target + look >= file.size) return file.size;
    if (look >= kMostLook) return -1;
  }
}
