// The unreadable cells the filter reports, read from its messages, for
// the page's preview and for the list its worker writes as it goes: the
// list to download holds them all, the page shows the first few hundred.
const kShownProblems = 200;

// The problems among messages: line, field, text and reason.
function problemsOf(messages) {
  const problems = [];
  for (const message of messages) {
    const found = /^ambrelon-convert: \(standard input\):(\d+): (?:field (\d+): )?(.*)$/.exec(message);
    if (!found) continue;
    const [, line, field, rest] = found;
    const time = /^unreadable time "((?:[^"\\]|\\.)*)"(?:\.\.\.)? \((.*)\)$/.exec(rest);
    const text = time ? time[1].replace(/\\(.)/g, (_, c) => ({ t: '\t', n: '\n', r: '\r' })[c] ?? c) : '';
    problems.push({ line: Number(line), field: field ? Number(field) : 1, text, reason: time ? time[2] : rest });
  }
  return problems;
}

function csvCell(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

const kProblemsHeader = 'line,field,text,reason\r\n';

// Problems as rows of the list, each ended by CR LF.
function problemRows(problems) {
  return problems.map((p) => `${[p.line, p.field, csvCell(p.text), csvCell(p.reason)].join(',')}\r\n`).join('');
}
