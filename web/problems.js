// The unreadable cells the filter reports, read from its messages, for
// the page's preview and for the list its worker writes as it goes: the
// list to download holds them all, the page shows the first few hundred.
const kShownProblems = 200;

// A text as the filter quotes it (\" \\ \t, and \xHH for a control
// character or a byte that is not UTF-8) back as it came: its text, and
// its bytes where one is not UTF-8 (else null), the text then showing
// U+FFFD for it.
function unquoted(quoted) {
  if (!quoted.includes('\\')) return { text: quoted, bytes: null };
  if (!/\\x[89a-f]/.test(quoted)) {
    const text = quoted.replace(/\\x([0-9a-f]{2})|\\(.)/gs,
      (_, hex, escaped) => (hex ? String.fromCharCode(parseInt(hex, 16)) : escaped === 't' ? '\t' : escaped));
    return { text, bytes: null };
  }
  const parts = [];
  for (const [, hex, escaped, plain] of quoted.matchAll(/\\x([0-9a-f]{2})|\\(.)|([^\\]+)/gs)) {
    if (hex) parts.push(Uint8Array.of(parseInt(hex, 16)));
    else if (escaped) parts.push(Uint8Array.of(escaped === 't' ? 9 : escaped.charCodeAt(0)));
    else parts.push(encoder.encode(plain));
  }
  const bytes = Core.join(parts);
  return { text: decoder.decode(bytes), bytes };
}

// The problems among messages: line, field, text (and bytes, as unquoted
// gives them) and reason.
function problemsOf(messages) {
  const problems = [];
  for (const message of messages) {
    const found = /^ambrelon-convert: \(standard input\):(\d+): (?:field (\d+): )?(.*)$/.exec(message);
    if (!found) continue;
    const [, line, field, rest] = found;
    const time = /^unreadable time "((?:[^"\\]|\\.)*)"(?:\.\.\.)? \((.*)\)$/.exec(rest);
    const { text, bytes } = time ? unquoted(time[1]) : { text: '', bytes: null };
    problems.push({ line: Number(line), field: field ? Number(field) : 1, text, bytes, reason: time ? time[2] : rest });
  }
  return problems;
}

function csvCell(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// A cell of bytes, quoted as csvCell quotes a text.
function csvBytes(bytes) {
  if (!bytes.some((byte) => byte === 0x22 || byte === 0x2c || byte === 0x0a || byte === 0x0d)) return bytes;
  const quoted = [0x22];
  for (const byte of bytes) quoted.push(...(byte === 0x22 ? [0x22, 0x22] : [byte]));
  quoted.push(0x22);
  return Uint8Array.from(quoted);
}

const kProblemsHeader = 'line,field,text,reason\r\n';

// Problems as the bytes of rows of the list, each ended by CR LF, with
// each text's bytes as they came.
function problemRows(problems) {
  const parts = [];
  let rows = '';
  for (const p of problems) {
    if (p.bytes === null) {
      rows += `${p.line},${p.field},${csvCell(p.text)},${csvCell(p.reason)}\r\n`;
      continue;
    }
    parts.push(encoder.encode(`${rows}${p.line},${p.field},`), csvBytes(p.bytes),
      encoder.encode(`,${csvCell(p.reason)}\r\n`));
    rows = '';
  }
  parts.push(encoder.encode(rows));
  return Core.join(parts);
}
