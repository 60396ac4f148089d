// The unreadable cells the filter reports, read from its messages, for
// the page's preview and for the list its worker writes as it goes: the
// list to download holds them all, the page shows the first few hundred.
const kShownProblems = 200;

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
