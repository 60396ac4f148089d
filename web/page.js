// The page: a file opened, dropped or pasted; its records, header and
// columns found and shown as the forms their texts take; the options of
// the filter with a preview of the first 20 rows; and the conversion in a
// worker, with its progress, a cancel button and the files to download.
// Nothing leaves the machine: the module is in the page, and the page's
// policy allows no connection.
const kPreviewRows = 20;
const kHeadSize = 256 << 10;
const kSampleRecords = 500;

const $ = (id) => document.getElementById(id);
const state = { input: null, name: 'pasted.txt', head: new Uint8Array(0), worker: null, parts: [], problems: [] };
let api = null;
let wasm = null;

async function moduleBytes() {
  const packed = Uint8Array.from(atob(kModule), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The records of bytes as the filter reads them, with the delimiter given
// or the syntax's own: each with the line it starts on, its fields and
// where it ends in bytes, its line end included.
function recordsOf(bytes, syntax, limit) {
  const delimiter = syntax === 'lines' ? '\n' : $('delimiter').value || (syntax === 'csv' ? ',' : '\t');
  return api.records(bytes, { csv: syntax === 'csv', delimiter }, limit);
}

// Lines, CSV or TSV, and the delimiter where it is not the syntax's own:
// CSV with semicolons, as many spreadsheets write it, and a log whose
// time is a word among words split at blanks (Jul  1 09:00:55 host ...)
// where neither the whole line nor a field at a comma or semicolon is one.
function detectSyntax(head) {
  const first = head.slice(0, head.indexOf('\n') >>> 0);
  if (first.includes('\t')) return { syntax: 'tsv', delimiter: '' };
  const readsAsTime = (text) => isTimeForm(api.profile([text])[0].form);
  if (!readsAsTime(first) && first.split(/[ \t]+/).some(readsAsTime) && !first.split(/[,;]/).some(readsAsTime)) {
    return { syntax: 'tsv', delimiter: 'blanks' };
  }
  if (first.includes(',')) return { syntax: 'csv', delimiter: '' };
  if (first.includes(';')) return { syntax: 'csv', delimiter: ';' };
  return { syntax: 'lines', delimiter: '' };
}

const isTimeForm = (form) => form !== 'blank' && !form.startsWith('unreadable');

// Whether the first record names the fields: none of its texts reads as a
// time, where the records after it hold some.
function detectHeader(records) {
  if (records.length < 2) return false;
  const first = api.profile(records[0].fields);
  const rest = api.profile(records.slice(1).flatMap((record) => record.fields));
  return !first.some((row) => isTimeForm(row.form)) && rest.some((row) => isTimeForm(row.form));
}

function options() {
  const syntax = $('syntax').value;
  const given = { format: $('format').value.trim() || '3M' };
  for (const name of ['zone', 'date', 'reading']) if ($(name).value) given[name] = $(name).value;
  for (const name of ['separator', 'locale', 'outputLocale']) if ($(name).value.trim()) given[name] = $(name).value.trim();
  if ($('fraction').value !== '') given.fraction = Number($('fraction').value);
  if ($('compact').checked) given.compact = true;
  if (syntax !== 'lines') {
    if ($('delimiter').value) given.delimiter = $('delimiter').value;
    given.fields = [...document.querySelectorAll('#columns input:checked')].map((box) => Number(box.value));
    if (syntax === 'csv') given.csv = true;
    if ($('header').checked) given.header = true;
    if ($('keep').checked) given.keep = true;
  }
  return given;
}

// Each column's forms as bars, and its box checked when times fill it.
function showColumns() {
  const syntax = $('syntax').value;
  const list = $('columns-list');
  list.replaceChildren();
  $('columns').hidden = syntax === 'lines';
  if (syntax === 'lines') return;
  const header = $('header').checked;
  const records = recordsOf(state.head, syntax, kSampleRecords);
  const body = header ? records.slice(1) : records;
  const width = Math.max(0, ...records.map((record) => record.fields.length));
  for (let column = 0; column < width; ++column) {
    const name = header && records[0] ? records[0].fields[column] ?? '' : '';
    const values = body.map((record) => record.fields[column] ?? null);
    const forms = api.profile(values);
    // Numbers alone read as hours, but a column of them is more often ids.
    const times = forms
      .filter((row) => isTimeForm(row.form) && row.form !== 'H' && row.form !== 'HH')
      .reduce((sum, row) => sum + row.share, 0);
    const item = document.createElement('li');
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = String(column + 1);
    box.checked = times >= 0.5;
    box.addEventListener('change', preview);
    label.append(box, ` Column ${column + 1}${name ? `: ${name}` : ''}`);
    const chart = document.createElement('ul');
    chart.className = 'chart';
    chart.setAttribute('aria-label', `Forms of column ${column + 1}`);
    for (const row of forms.slice(0, 5)) {
      const bar = document.createElement('li');
      bar.innerHTML = '<span class="bar"></span><span class="form"></span>';
      bar.firstChild.style.width = `${Math.round(row.share * 100)}%`;
      bar.lastChild.textContent = `${row.form}: ${row.count} (${Math.round(row.share * 100)}%)`;
      chart.append(bar);
    }
    item.append(label, chart);
    list.append(item);
  }
}

// The problems the filter reported: line, field, text and reason.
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

function preview() {
  const syntax = $('syntax').value;
  const table = $('preview-table');
  table.replaceChildren();
  $('preview-error').textContent = '';
  if (state.input === null) return;
  const given = options();
  if (syntax !== 'lines' && given.fields.length === 0) {
    $('preview-error').textContent = 'Choose a column to convert.';
    return;
  }
  const rows = kPreviewRows + ($('header').checked ? 1 : 0);
  const records = recordsOf(state.head, syntax, rows);
  const end = records.length === 0 ? 0 : records[records.length - 1].end;
  let result;
  try {
    result = api.runFilter(state.head.subarray(0, end), given);
  } catch (error) {
    $('preview-error').textContent = error.message;
    return;
  }
  if (result.status === 2 && result.output.length === 0) {
    $('preview-error').textContent = result.messages.join('\n');
    return;
  }
  const after = recordsOf(result.output, syntax, rows);
  const problems = new Map(problemsOf(result.messages).map((problem) => [`${problem.line}:${problem.field}`, problem]));
  const fields = syntax === 'lines' ? [1] : given.fields;
  const head = table.createTHead().insertRow();
  head.append(Object.assign(document.createElement('th'), { textContent: 'Line', scope: 'col' }));
  for (const field of fields) {
    for (const side of ['before', 'after']) {
      head.append(Object.assign(document.createElement('th'), { textContent: `${field} ${side}`, scope: 'col' }));
    }
  }
  const body = table.createTBody();
  records.forEach((record, i) => {
    const row = body.insertRow();
    row.insertCell().textContent = String(record.line);
    for (const field of fields) {
      row.insertCell().textContent = record.fields[field - 1] ?? '';
      const cell = row.insertCell();
      cell.textContent = after[i]?.fields[field - 1] ?? '';
      const problem = problems.get(`${record.line}:${field}`);
      if (problem) {
        cell.className = 'unreadable';
        cell.textContent = `unreadable: ${problem.reason}`;
      }
    }
  });
}

async function open(input, name) {
  state.input = input;
  state.name = name;
  const head = new Uint8Array(await input.slice(0, kHeadSize).arrayBuffer());
  // Cut at the last whole line, unless the head is the whole input.
  state.head = input.size > kHeadSize ? head.subarray(0, head.lastIndexOf(10) + 1) : head;
  const { syntax, delimiter } = detectSyntax(new TextDecoder().decode(state.head));
  $('syntax').value = syntax;
  $('delimiter').value = delimiter;
  $('header').checked = syntax !== 'lines' && detectHeader(recordsOf(state.head, syntax, kSampleRecords));
  $('input-name').textContent = `${name}, ${input.size} bytes`;
  $('convert').disabled = false;
  showColumns();
  preview();
}

function csvCell(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

function link(id, parts, name, type) {
  const anchor = $(id);
  if (anchor.href) URL.revokeObjectURL(anchor.href);
  anchor.href = URL.createObjectURL(new Blob(parts, { type }));
  anchor.download = name;
  anchor.hidden = false;
}

function finish(text) {
  $('cancel').disabled = true;
  $('convert').disabled = false;
  $('status').textContent = text;
}

function convert() {
  if (state.worker) state.worker.terminate();
  const worker = new Worker(kWorkerUrl);
  state.worker = worker;
  state.parts = [];
  state.problems = [];
  $('download').hidden = true;
  $('problems').hidden = true;
  $('progress').value = 0;
  $('convert').disabled = true;
  $('cancel').disabled = false;
  $('status').textContent = 'Converting...';
  worker.onmessage = ({ data }) => {
    if (data.output) state.parts.push(new Blob([data.output]));
    if (data.progress !== undefined) $('progress').value = data.progress;
    if (data.messages) state.problems.push(...problemsOf(data.messages));
    if (!data.done) return;
    worker.terminate();
    state.worker = null;
    link('download', state.parts, `converted-${state.name}`, 'text/plain');
    const rows = state.problems.map((p) => [p.line, p.field, csvCell(p.text), csvCell(p.reason)].join(','));
    link('problems', [['line,field,text,reason', ...rows].join('\r\n') + '\r\n'], 'unreadable.csv', 'text/csv');
    $('progress').value = 1;
    finish(`Done: ${state.problems.length} unreadable ${state.problems.length === 1 ? 'cell' : 'cells'}.`);
  };
  worker.postMessage({ wasm, file: state.input, options: { ...options(), onMessage: undefined } });
}

function cancel() {
  if (state.worker) state.worker.terminate();
  state.worker = null;
  finish('Cancelled.');
}

async function start() {
  wasm = await moduleBytes();
  api = makeApi(await Core.load(wasm));
  $('file').addEventListener('change', () => $('file').files[0] && open($('file').files[0], $('file').files[0].name));
  $('paste').addEventListener('input', () => open(new Blob([$('paste').value]), 'pasted.txt'));
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => event.preventDefault());
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) open(file, file.name);
  });
  $('syntax').addEventListener('change', () => (showColumns(), preview()));
  $('delimiter').addEventListener('input', () => (showColumns(), preview()));
  $('header').addEventListener('change', () => (showColumns(), preview()));
  for (const element of document.querySelectorAll('#options input, #options select')) {
    element.addEventListener('input', preview);
  }
  $('program').addEventListener('submit', (event) => {
    event.preventDefault();
    $('message').textContent = api.programMessage($('answer').value).replaceAll('\r\n', '\n');
    $('message-box').hidden = false;
  });
  $('convert').addEventListener('click', convert);
  $('cancel').addEventListener('click', cancel);
  $('status').textContent = 'Ready: open a file, drop one, or paste text.';
}

start();
