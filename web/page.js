// The page: a file opened, dropped or pasted; its records, header and
// columns found and shown as the forms their texts take; the options of
// the filter with a preview of the first 20 rows, and fixes offered for a
// column whose texts fail for one reason; and the conversion in workers,
// pieces of a big file at once, with its progress, a cancel button and
// the files to download.
// Nothing leaves the machine: the module is in the page, and the page's
// policy allows no connection.
const kPreviewRows = 20;
const kHeadSize = 256 << 10;
const kSampleRecords = 500;
// The workers a file is converted by: one a processor, up to four, or as
// many as the page's address asks (index.html?workers=2, to measure); and
// the bytes a piece aims at (?piece=65536, for a test to cut a small
// file into many).
const kSearch = new URLSearchParams(globalThis.location?.search ?? '');
const kWorkers = Math.max(1, Math.min(4, Number(kSearch.get('workers')) || navigator.hardwareConcurrency || 1));
const kPieceSize = Math.max(1 << 12, Number(kSearch.get('piece')) || 32 << 20);

// The common forms offered, each the module's answer or pattern for it
// and what it is; the page shows each as it writes 20:05:00.
const kForms = [
  ['3M', '24-hour with seconds'],
  ['2M', '24-hour'],
  ['6', '12-hour'],
  ['7', '12-hour with seconds'],
  ['2', '12-hour, hours of two digits'],
  ['3', '12-hour with seconds, hours of two digits'],
  ['%I:%M %p', '12-hour in capitals, hours of two digits'],
  ['%-I:%M %p', '12-hour in capitals'],
  ['%H:%M:%S.%3N', '24-hour with milliseconds'],
];
const kExample = '8:05:30.25 pm';

const $ = (id) => document.getElementById(id);
// The input as opened (source) and as read: its encoding, and swap
// whether its lines end at CR alone (encodings.js). A run's results: the
// converted file's parts, the rows of the list of unreadable cells, as
// Blobs, and their count. letters: those of the head beyond ASCII, for
// ranking locales; touched: the columns whose box was ticked or cleared
// by hand, and how; fixes: the search for fixes under way, offers: the
// last one's, with the head and options it was for; pool: the
// workers; run: the last run's number, running while it goes.
const state = {
  source: null, input: null, name: 'pasted.txt', head: new Uint8Array(0), encoding: 'utf-8', swap: false,
  letters: new Set(), touched: new Map(), fixes: 0, refused: false, parts: [], rows: [], count: 0,
  offers: null, pool: [], run: 0, running: false, onWorker: null,
};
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

// Whether the first record names the fields, by how it differs from the
// records after it: in a column whose values hold digits (times, dates,
// amounts, ids), a name is words without a digit, where a value of the
// column would hold some. A column of words tells names from values no
// better than by chance, and has no say. Nothing here needs the values to
// read as times: with options not chosen yet, few may.
function detectHeader(records) {
  if (records.length < 2) return false;
  const [first, ...rest] = records;
  const digit = /\p{Nd}/u;
  let votes = 0;
  first.fields.forEach((name, column) => {
    const values = rest.map((record) => record.fields[column] ?? '').filter((value) => value.trim() !== '');
    if (values.length === 0 || 2 * values.filter((value) => digit.test(value)).length < values.length) return;
    if (digit.test(name)) --votes;
    else if (/\p{L}/u.test(name)) ++votes;
  });
  return votes > 0;
}

// A locale given by its tag or its English name ("Danish"), as its tag;
// anything else as it is, for the module to refuse.
function localeTag(given) {
  const wanted = given.toLowerCase();
  const found = api.locales().find(({ tag, name }) => tag.toLowerCase() === wanted || name.toLowerCase() === wanted);
  return found ? found.tag : given;
}

// The options of the form, each with the control that gives it, in the
// order the form shows them.
function formOptions() {
  const syntax = $('syntax').value;
  const chosen = [];
  if (syntax !== 'lines' && $('delimiter').value) chosen.push(['delimiter', 'delimiter', $('delimiter').value]);
  chosen.push(['format', 'format', $('format').value.trim() || '3M']);
  for (const name of ['zone', 'date']) if ($(name).value) chosen.push([name, name, $(name).value]);
  if ($('fraction').value !== '') chosen.push(['fraction', 'fraction', Number($('fraction').value)]);
  if ($('reading').value) chosen.push(['reading', 'reading', $('reading').value]);
  if ($('separator').value.trim()) chosen.push(['separator', 'separator', $('separator').value.trim()]);
  for (const name of ['locale', 'outputLocale']) {
    if ($(name).value.trim()) chosen.push([name, name, localeTag($(name).value.trim())]);
  }
  if ($('compact').checked) chosen.push(['compact', 'compact', true]);
  if (syntax !== 'lines' && $('keep').checked) chosen.push(['unreadable', 'keep', true]);
  return chosen;
}

// The options that say how records and fields are read.
function recordOptions() {
  const syntax = $('syntax').value;
  if (syntax === 'lines') return {};
  const given = { fields: [...document.querySelectorAll('#columns input:checked')].map((box) => Number(box.value)) };
  if (syntax === 'csv') given.csv = true;
  if ($('header').checked) given.header = true;
  return given;
}

// The options in force that say how a text is read, and those that also
// say how it is written, by the module's names.
const kReadingOptions = ['reading', 'separator', 'zone', 'date', 'compact', 'locale'];
function readingOptions() {
  return Object.fromEntries(formOptions().filter(([, name]) => kReadingOptions.includes(name))
    .map(([, name, value]) => [name, value]));
}
function textOptions() {
  return Object.fromEntries(formOptions().filter(([, name]) => kReadingOptions.includes(name) ||
    ['format', 'fraction', 'outputLocale'].includes(name)).map(([, name, value]) => [name, value]));
}

function options() {
  return { ...recordOptions(), ...Object.fromEntries(formOptions().map(([, name, value]) => [name, value])) };
}

// What keeps Convert from running, with the control it is about: no
// column chosen, or an option the filter refuses, found by adding the
// form's options in order to the records' own until the filter refuses
// one (so that of two that cannot go together, the later is named).
function refusal() {
  const format = answerRefusal($('format').value.trim());
  if (format) return { control: 'format', why: format };
  const given = recordOptions();
  const noField = given.fields?.length === 0;
  // The options checked all the same, with a field of the first column.
  if (noField) given.fields = [1];
  for (const [control, name, value] of [['syntax'], ...formOptions()]) {
    if (name !== undefined) given[name] = value;
    try {
      new api.FilterRun(given, () => {}, () => {}).drop();
    } catch (error) {
      const lines = error.messages ?? [error.message];
      const why = lines.filter((line) => !line.startsWith('Try ')).map((line) => line.replace(/^ambrelon-convert: /, ''));
      return { control, why: why.join(' ') };
    }
  }
  return noField ? { control: 'columns', why: 'Choose a column to convert.' } : null;
}

// Why the page refuses a format the filter would take: an answer that
// the program's rule reads only in part, as 24-hour is read as 24 and
// gives the 12-hour clock. An answer is a number, its M letters and
// blanks; a pattern has a %.
function answerRefusal(format) {
  if (format.includes('%') || /^[\s.,+\-0-9Mm]*$/.test(format)) return null;
  return `"${format}" is no format: the program would read only its number, and the rest means nothing to it.` +
    ' Choose a form from the list, or give an answer (3M) or a pattern (%H:%M:%S).';
}

// The refusal, if any, said beside its control; Convert runs only without one.
function showRefusal() {
  const refused = state.input === null ? null : refusal();
  for (const note of document.querySelectorAll('.refusal')) note.textContent = '';
  for (const control of document.querySelectorAll('[aria-invalid]')) control.removeAttribute('aria-invalid');
  state.refused = refused !== null;
  if (refused) {
    $(`${refused.control}-refusal`).textContent = refused.why;
    $(refused.control).setAttribute('aria-invalid', 'true');
    const details = $(refused.control).closest('details');
    if (details) details.open = true;
  }
  $('convert').disabled = state.input === null || state.refused || state.running;
}

// A note beside each control that an option may be refused for.
function addRefusalNotes() {
  for (const id of ['syntax', 'columns', 'delimiter', 'format', 'unreadable', 'zone', 'date', 'fraction', 'reading',
    'separator', 'locale', 'outputLocale', 'compact']) {
    const control = $(id);
    const note = Object.assign(document.createElement('span'), { id: `${id}-refusal`, className: 'refusal' });
    note.setAttribute('role', 'alert');
    if (control.tagName === 'FIELDSET') control.append(note);
    else (control.closest('label') ?? control).after(note);
    control.setAttribute('aria-describedby', note.id);
  }
}

// The head's columns: for each, its number, its name (with a header) and
// its values, null where a record has none.
function headColumns() {
  const syntax = $('syntax').value;
  const header = syntax !== 'lines' && $('header').checked;
  const records = recordsOf(state.head, syntax, kSampleRecords);
  const body = header ? records.slice(1) : records;
  const width = syntax === 'lines' ? 1 : Math.max(0, ...records.map((record) => record.fields.length));
  return Array.from({ length: width }, (_, column) => ({
    column: column + 1,
    name: header && records[0] ? records[0].fields[column] ?? '' : '',
    values: body.map((record) => record.fields[column] ?? null),
  }));
}

// The share of values read as times with these reading options: numbers
// alone read as hours, but a column of them is more often ids.
function timeShare(forms) {
  return forms.filter((row) => isTimeForm(row.form) && row.form !== 'H' && row.form !== 'HH')
    .reduce((sum, row) => sum + row.share, 0);
}

// The forms of values as the reading options in force read them; with
// options the module refuses (said beside them), as it reads by default.
function formsOf(values, reading = readingOptions()) {
  try {
    return api.profile(values, reading);
  } catch {
    return api.profile(values);
  }
}

// Each column's forms as bars, readable, blank and unreadable ones apart,
// and its box checked when times fill it, unless ticked or cleared by hand.
function showColumns() {
  const syntax = $('syntax').value;
  const list = $('columns-list');
  list.replaceChildren();
  $('columns').hidden = syntax === 'lines';
  if (syntax === 'lines') return;
  for (const { column, name, values } of headColumns()) {
    const forms = formsOf(values);
    const item = document.createElement('li');
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = String(column);
    box.checked = state.touched.get(column) ?? timeShare(forms) >= 0.5;
    box.addEventListener('change', () => {
      state.touched.set(column, box.checked);
      changed({ columns: false, chart: false });
    });
    label.append(box, ` Column ${column}${name ? `: ${name}` : ''}`);
    const chart = document.createElement('ul');
    chart.className = 'chart';
    chart.setAttribute('aria-label', `Forms of column ${column}`);
    for (const row of forms.slice(0, 5)) {
      const bar = document.createElement('li');
      if (row.form === 'blank') bar.className = 'blank-form';
      else if (!isTimeForm(row.form)) bar.className = 'unreadable-form';
      bar.innerHTML = '<span class="bar"></span><span class="form"></span>';
      bar.firstChild.style.width = `${Math.round(row.share * 100)}%`;
      bar.lastChild.textContent = `${row.form}: ${row.count} (${Math.round(row.share * 100)}%)`;
      chart.append(bar);
    }
    item.append(label, chart);
    list.append(item);
  }
}

function preview() {
  const syntax = $('syntax').value;
  const table = $('preview-table');
  table.replaceChildren();
  $('preview-error').textContent = '';
  if (state.input === null) return;
  if (state.refused) {
    $('preview-error').textContent = 'No preview until the choice marked above is changed.';
    return;
  }
  const given = options();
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

// An input opened, in the encoding its first bytes say unless one is
// chosen: its head turned to UTF-8 as the filter will read it.
async function open(input, name, chosen = null) {
  clearResults();
  state.source = { input, name };
  state.input = input;
  state.name = name;
  const raw = new Uint8Array(await input.slice(0, kHeadSize).arrayBuffer());
  state.encoding = chosen ?? encodingOf(raw);
  $('encoding').value = state.encoding;
  let head;
  try {
    head = toUtf8(state.encoding, false).take(raw);
  } catch {
    state.input = null;
    state.head = new Uint8Array(0);
    $('input-name').textContent = `${name} is not ${kEncodings[state.encoding]}: choose its encoding.`;
    changed({ columns: true });
    return;
  }
  state.swap = endsAtCr(head);
  if (state.swap) head = swapLineEnds(head);
  // Cut at the last whole line, unless the head is the whole input.
  state.head = input.size > kHeadSize ? head.subarray(0, head.lastIndexOf(10) + 1) : head;
  const text = new TextDecoder().decode(state.head);
  state.letters = new Set((text.toLowerCase().match(/\p{L}/gu) ?? []).filter((letter) => letter > '\x7f'));
  const { syntax, delimiter } = detectSyntax(text);
  $('syntax').value = syntax;
  $('delimiter').value = delimiter;
  $('header').checked = syntax !== 'lines' && detectHeader(recordsOf(state.head, syntax, kSampleRecords));
  const ends = state.swap ? ', its lines ending at CR alone' : '';
  $('input-name').textContent = `${name}, ${input.size} bytes, read as ${kEncodings[state.encoding]}${ends}`;
  changed({ columns: true });
  $('status').textContent = `Ready to convert ${name}.`;
}

// An option or the input changed: the results of a run before are no
// longer those of what is chosen. columns: the records changed, so the
// boxes ticked by hand are forgotten; chart: the charts are drawn again,
// with the reading options in force.
function changed({ columns, chart = true }) {
  clearResults();
  const lines = $('syntax').value === 'lines';
  $('keep').disabled = $('empty').disabled = lines;
  $('unreadable-lines').hidden = !lines;
  if (columns) state.touched.clear();
  if (chart) showColumns();
  showRefusal();
  showExample();
  preview();
  scheduleFixes();
}

// The fixes, found once the preview shows (every locale is tried), unless
// something changes before.
function scheduleFixes() {
  const token = ++state.fixes;
  $('fixes').replaceChildren();
  if (state.input === null) return;
  setTimeout(() => token === state.fixes && showFixes(), 0);
}

// The columns whose texts fail for one reason, each with the fixes that
// read them and would make it a column of times; columns alike in both
// offered together.
function showFixes() {
  const reading = readingOptions();
  // Every locale is tried once for the head and the reading options: a
  // new format only writes the fixes' examples anew.
  const key = JSON.stringify([reading, $('syntax').value, $('delimiter').value, $('header').checked]);
  if (state.offers?.head !== state.head || state.offers.key !== key) {
    const offers = fixOffers(reading);
    if (offers === null) return;
    state.offers = { head: state.head, key, offers };
  }
  let number = 0;
  $('fixes').replaceChildren(...state.offers.offers.map((offer) => fixOffer(offer, ++number)));
}

// The offers for the head's columns, or null with options the module refuses.
function fixOffers(reading) {
  const offers = new Map();
  try {
    for (const { column, name, values } of headColumns()) {
      const texts = values.filter((value) => value !== null && value.trim() !== '');
      const failure = failureOf(api, texts, reading);
      if (failure === null) continue;
      const fixes = fixesOf(api, texts, reading, failure, state.letters)
        .filter((fix) => timeShare(formsOf(values, { ...reading, ...fix.options })) >= 0.5);
      if (fixes.length === 0) continue;
      const key = `${failure.reason}\0${fixes.map((fix) => JSON.stringify(fix.options)).join('\0')}`;
      const offer = offers.get(key) ?? { failure, fixes, columns: [], count: 0, total: 0 };
      offer.columns.push($('syntax').value === 'lines' ? null : `${column}${name ? ` (${name})` : ''}`);
      offer.count += failure.count;
      offer.total += texts.length;
      offers.set(key, offer);
    }
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return null;  // options the module refuses, said beside them
  }
  return [...offers.values()];
}

// What a fix makes of a few of the failing texts, as the options in force
// and the fix's write them.
function fixShows(failing, fix) {
  const texts = failing.slice(0, 3);
  const written = api.convertMany(texts, { ...textOptions(), ...fix });
  return texts.map((text, i) => `${text} \u2192 ${written[i] ?? '(unreadable)'}`).join('   ');
}

// The words of a button that applies a fix.
function fixLabel(fix, name) {
  if (fix.locale !== undefined) return `Read as ${name ?? fix.locale} writes times`;
  if (fix.separator !== undefined) return `Read "${fix.separator}" as the separator between a time's fields`;
  if (fix.zone !== undefined) return 'Keep the zone of each time';
  if (fix.date !== undefined) return 'Keep the date before each time';
  return 'Read digits alone as a time';
}

// The fix's options set in the form's controls, which bear their names.
function applyFix(fix) {
  for (const [name, value] of Object.entries(fix)) {
    if (typeof value === 'boolean') $(name).checked = value;
    else $(name).value = String(value);
  }
  changed({ columns: false });
  $('status').textContent = `Applied: ${Object.entries(fix).map(([name, value]) => `${name} ${value}`).join(', ')}.`;
}

// An offer: which columns, how many of their texts fail and why, in the
// module's words, and a button for each fix with what it makes of them;
// the locales that read them first, and any other locale by its name.
function fixOffer({ failure, fixes, columns, count, total }, number) {
  const box = document.createElement('div');
  box.className = 'fix';
  const said = document.createElement('p');
  const where = columns[0] === null ? 'The lines' : columns.length === 1 ? `Column ${columns[0]}`
    : `Columns ${columns.slice(0, -1).join(', ')} and ${columns.at(-1)}`;
  const examples = failure.failing.slice(0, 3).join(', ');
  said.append(Object.assign(document.createElement('strong'), { textContent: where }),
    `: ${count} of ${total} texts are not read as times, for one reason: ${failure.reason} (${examples}).`);
  box.append(said);
  const choice = (...parts) => {
    const line = Object.assign(document.createElement('p'), { className: 'choice' });
    line.append(...parts);
    box.append(line);
    return line;
  };
  const button = (fix, name) => {
    const made = Object.assign(document.createElement('button'), { type: 'button', textContent: fixLabel(fix, name) });
    made.addEventListener('click', () => applyFix(fix));
    return made;
  };
  const shows = (fix) => Object.assign(document.createElement('span'), { className: 'shows',
    textContent: fixShows(failure.failing, fix) });
  const locales = fixes.filter((fix) => fix.options.locale !== undefined);
  for (const fix of fixes) {
    if (fix !== locales[0]) {
      if (fix.options.locale === undefined) choice(button(fix.options), shows(fix.options));
      continue;
    }
    choice(button(fix.options, fix.name), shows(fix.options));
    const select = Object.assign(document.createElement('select'), { id: `fix-${number}-locale` });
    const group = (label, entries) => {
      const made = Object.assign(document.createElement('optgroup'), { label });
      made.append(...entries.map(({ tag, name }) => Object.assign(document.createElement('option'),
        { value: tag, textContent: `${name} (${tag})` })));
      return made;
    };
    const reads = new Set(locales.map((found) => found.options.locale));
    select.append(group('Locales that read them', locales.map((found) => ({ tag: found.options.locale, name: found.name }))),
      group('Every other locale', api.locales().filter(({ tag }) => !reads.has(tag))));
    const shown = shows(fix.options);
    const apply = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Read as this locale' });
    apply.addEventListener('click', () => applyFix({ locale: select.value }));
    select.addEventListener('input', () => (shown.textContent = fixShows(failure.failing, { locale: select.value })));
    const label = Object.assign(document.createElement('label'), { htmlFor: select.id, textContent: 'or as' });
    choice(label, select, apply, shown);
  }
  return box;
}

// What the format in force writes of a time, as the options in force write it.
function showExample() {
  const { format, fraction, outputLocale } = Object.fromEntries(formOptions().map(([, name, value]) => [name, value]));
  let written = null;
  try {
    if (!answerRefusal(format)) written = api.convert(kExample, { format, fraction, outputLocale });
  } catch {
    // A refused option, said beside it.
  }
  $('format-example').textContent = written === null ? '' : `For example, ${kExample} is written ${written}`;
}

// The list of forms and the pattern box, each showing the other's choice.
function addForms() {
  const options = kForms.map(([format, what]) => Object.assign(document.createElement('option'),
    { value: format, textContent: `${api.convert('20:05:00', { format })} - ${what}` }));
  options.push(Object.assign(document.createElement('option'), { value: '', textContent: 'Custom pattern' }));
  $('form').replaceChildren(...options);
  const match = () => ($('form').value = kForms.some(([format]) => format === $('format').value.trim())
    ? $('format').value.trim() : '');
  $('form').addEventListener('input', () => {
    if ($('form').value) $('format').value = $('form').value;
    else $('format').focus();
  });
  $('format').addEventListener('input', match);
  match();
}

function link(id, parts, name, type) {
  const anchor = $(id);
  anchor.href = URL.createObjectURL(new Blob(parts, { type }));
  anchor.download = name;
  anchor.hidden = false;
}

// A run's results gone, and the run with them if it is going.
function clearResults() {
  if (state.running) endPool();
  state.parts = [];
  state.rows = [];
  state.count = 0;
  for (const id of ['download', 'problems']) {
    const anchor = $(id);
    if (anchor.href) URL.revokeObjectURL(anchor.href);
    anchor.removeAttribute('href');
    anchor.hidden = true;
  }
  $('problems-shown').hidden = true;
  $('problems-shown').tBodies[0].replaceChildren();
  $('progress').value = 0;
  $('cancel').disabled = true;
  $('status').textContent = '';
  $('summary').textContent = '';
}

// The workers, each loading the module and warming it up as it starts,
// kept from run to run; a run is given up by ending them, and new ones
// start.
function startPool() {
  state.pool = Array.from({ length: kWorkers }, () => {
    const worker = new Worker(kWorkerUrl);
    worker.onmessage = ({ data }) => state.onWorker?.(worker, data);
    worker.postMessage({ type: 'load', wasm });
    return worker;
  });
}

function endPool() {
  for (const worker of state.pool) worker.terminate();
  state.running = false;
  state.onWorker = null;
  startPool();
}

// The first text of the head's chosen fields with a fraction of a second
// that the options in force write without, with its line, or null.
function droppedFraction() {
  const given = Object.fromEntries(formOptions().map(([, name, value]) => [name, value]));
  // The format drops fractions when a time with one and without it are written alike.
  const { format, fraction, outputLocale } = given;
  const writes = (text) => api.convert(text, { format, fraction, outputLocale });
  const whole = writes('8:05:07');
  if (whole === null || writes('8:05:07.999999999') !== whole) return null;
  const reading = { reading: given.reading, separator: given.separator, zone: given.zone, date: given.date,
    compact: given.compact, locale: given.locale };
  const syntax = $('syntax').value;
  const fields = syntax === 'lines' ? [1] : recordOptions().fields;
  const records = recordsOf(state.head, syntax, kSampleRecords).slice($('header').checked ? 1 : 0);
  for (const record of records) {
    for (const field of fields) {
      const text = record.fields[field - 1];
      if (text !== undefined && api.parseTime(text, reading)?.nanosecond > 0) return { line: record.line, text };
    }
  }
  return null;
}

function finish(text) {
  state.running = false;
  state.onWorker = null;
  $('cancel').disabled = true;
  $('convert').disabled = state.refused;
  $('status').textContent = text;
}

function showProblems(problems) {
  const body = $('problems-shown').tBodies[0];
  for (const problem of problems) {
    const row = body.insertRow();
    for (const cell of [problem.line, problem.field, problem.text, problem.reason]) {
      row.insertCell().textContent = String(cell);
    }
  }
  $('problems-shown').hidden = body.rows.length === 0;
  const shown = body.rows.length;
  $('problems-shown').caption.textContent = shown < state.count
    ? `The first ${shown} of ${state.count} unreadable cells; the list to download holds them all.`
    : `The ${shown} unreadable ${shown === 1 ? 'cell' : 'cells'}.`;
}

// How the file's bytes end records, for cutting it into pieces: UTF-16
// is not cut (a piece would start inside a character's pair of bytes).
function pieceSyntax() {
  if (state.encoding.startsWith('utf-16')) return null;
  const syntax = $('syntax').value;
  const delimiter = syntax === 'lines' ? '\n' : $('delimiter').value || (syntax === 'csv' ? ',' : '\t');
  return { csv: syntax === 'csv', delimiter: encoder.encode(delimiter)[0], newline: state.swap ? 13 : 10 };
}

// A run: the file cut into pieces at records, each converted by the
// first worker free, no more than a worker's worth ahead of the first
// piece not done. A piece's start is guessed (pieces.js) and made sure
// of by the piece before, whose worker finds where it truly ends; one
// that started elsewhere is converted again from there. Each piece's
// output is kept in its place, and its unreadable cells asked for once
// the lines before it are known, and shown in order.
function convert() {
  clearResults();
  const run = ++state.run;
  const file = state.input;
  const given = options();
  const after = { ...given };
  delete after.header;  // only the first piece holds the header
  const syntax = pieceSyntax();
  const started = performance.now();
  state.running = true;
  $('convert').disabled = true;
  $('cancel').disabled = false;
  $('status').textContent = 'Converting...';
  // Each piece: where it starts, the target it ends after, its attempt
  // (a start made sure of after it was given is a new one) and results.
  const pieces = [];
  const idle = [...state.pool];
  const again = [];  // pieces to give again, from their true start
  let cut = 0;  // the start of the next piece, guessed, or null while it is guessed
  let failed = false;
  let read = 0;
  let numbered = 0;  // pieces whose first line is known
  let before = 0;  // the lines of those pieces
  let shownThrough = 0;  // pieces whose cells are shown
  let shownCount = 0;

  const post = (piece, index) => {
    const worker = idle.shift();
    Object.assign(piece, { worker, attempt: piece.attempt + 1, parts: [], done: false, rows: null });
    worker.postMessage({ type: 'piece', run, index, attempt: piece.attempt, file: file.slice(piece.begin),
      target: piece.target - piece.begin, syntax, options: index === 0 ? given : after, encoding: state.encoding,
      swap: state.swap });
  };

  // A piece is given with the target it ends after; the next one's start
  // is guessed while it converts (null until then), unless a piece done
  // meanwhile has told it.
  const guess = async (piece) => {
    const found = await recordStartAfter(file, piece.target, syntax);
    if (state.run !== run || cut !== null || pieces.at(-1) !== piece || piece.done || found < 0) return;
    cut = found;
    give();
  };

  const give = () => {
    while (state.run === run && idle.length > 0) {
      if (again.length > 0) {
        const index = again.shift();
        post(pieces[index], index);
        continue;
      }
      if (failed || cut === null || (cut >= file.size && pieces.length > 0) || pieces.length - numbered > kWorkers) break;
      const piece = { begin: cut, target: file.size, attempt: 0, rows: null };
      if (syntax !== null && file.size - cut > 2 * kPieceSize) piece.target = cut + kPieceSize;
      pieces.push(piece);
      post(piece, pieces.length - 1);
      cut = piece.target < file.size ? null : file.size;
      if (cut === null) guess(piece);
    }
  };

  // A piece's true end against the next one's start, which is given
  // again from there if it was guessed otherwise; pieces past the file's
  // end are none.
  const checkNext = (index, end) => {
    if (index + 1 === pieces.length) {
      cut = end;
      return;
    }
    const next = pieces[index + 1];
    if (next.begin === end) return;
    if (end >= file.size) {
      pieces.splice(index + 1);
      cut = file.size;
      return;
    }
    if (next.done) next.worker.postMessage({ type: 'lines', run, index: index + 1, attempt: next.attempt, before: -1 });
    Object.assign(next, { begin: end, target: Math.max(next.target, end), done: false });
    again.push(index + 1);
  };

  // Each piece done and its start sure tells its worker its first line, in order.
  const number = () => {
    for (; numbered < pieces.length && pieces[numbered].done; ++numbered) {
      const piece = pieces[numbered];
      piece.worker.postMessage({ type: 'lines', run, index: numbered, attempt: piece.attempt, before });
      before += piece.lines;
    }
  };

  const show = () => {
    for (; shownThrough < pieces.length && pieces[shownThrough].rows !== null; ++shownThrough) {
      const { show: cells } = pieces[shownThrough];
      const room = Math.max(0, kShownProblems - shownCount);
      shownCount += Math.min(room, cells.length);
      showProblems(cells.slice(0, room));
    }
  };

  state.onWorker = (worker, data) => {
    if (data.run !== run) return;
    if (data.type === 'error') {
      endPool();
      finish(`Not converted: ${data.message}`);
      return;
    }
    const piece = pieces[data.index];
    if (piece === undefined || data.attempt !== piece.attempt) {
      // An attempt given up: its worker is free once it is done, and forgets its cells.
      if (data.type === 'done') {
        worker.postMessage({ type: 'lines', run, index: data.index, attempt: data.attempt, before: -1 });
        idle.push(worker);
        give();
      }
      return;
    }
    if (data.type === 'output') {
      if (data.blob !== null) piece.parts.push(data.blob);
      read += data.read;
      $('progress').value = Math.min(1, read / Math.max(1, file.size));
      return;
    }
    if (data.type === 'done') {
      Object.assign(piece, { done: true, lines: data.lines, end: piece.begin + data.end, status: data.status,
        notes: data.notes, unencodable: data.unencodable, undecodable: data.undecodable });
      failed ||= Boolean(data.unencodable || data.undecodable);
      idle.push(worker);
      checkNext(data.index, piece.end);
      number();
      give();
    } else if (data.type === 'problems') {
      // The list's rows kept as a Blob, out of the page's heap.
      piece.rows = new Blob([data.rows]);
      state.count += data.count;
      piece.show = data.show;
      show();
    }
    if (((cut === null || cut < file.size) && !failed) || pieces.some((each) => each.rows === null)) return;
    ended(pieces, (performance.now() - started) / 1000);
  };
  give();
}

// A run whose pieces are all in: the files to download, or why there are none.
function ended(pieces, seconds) {
  showProblems([]);
  state.parts = pieces.flatMap((piece) => piece.parts);
  state.rows = pieces.map((piece) => piece.rows);
  link('problems', [kProblemsHeader, ...state.rows], 'unreadable.csv', 'text/csv');
  let before = 0;
  for (const piece of pieces) {
    if (piece.undecodable) {
      finish(`Not converted: ${state.name} is not all ${kEncodings[state.encoding]}. Choose its encoding.`);
      return;
    }
    if (piece.unencodable) {
      const { character, line } = piece.unencodable;
      finish(`Not converted: line ${before + line} would hold "${character}", which ${kEncodings[state.encoding]}` +
        ' cannot hold. Choose another format or output locale.');
      return;
    }
    before += piece.lines;
  }
  link('download', state.parts, `converted-${state.name}`, 'text/plain');
  $('progress').value = 1;
  const done = [`Done: ${state.count} unreadable ${state.count === 1 ? 'cell' : 'cells'}.`];
  // The filter's messages about no line, for a run in trouble, but for
  // each piece's closing count: the page gives its own.
  if (Math.max(...pieces.map((piece) => piece.status)) === 2) {
    done.push(...pieces.flatMap((piece) => piece.notes).filter((note) => !/ times unreadable$/.test(note)));
  }
  let dropped = null;
  try {
    dropped = droppedFraction();
  } catch {
    // Options the column takes otherwise than the filter: nothing is said.
  }
  if (dropped) {
    done.push(`The format drops fractions of a second that texts among the first rows hold (line ${dropped.line}:`,
      `${dropped.text}); choose digits of a second's fraction, or a pattern with %f, to keep them.`);
  }
  const workers = Math.min(pieces.length, kWorkers);
  $('summary').textContent = `${before} ${before === 1 ? 'line' : 'lines'} in ${seconds.toFixed(2)} s, ` +
    `${pieces.length} ${pieces.length === 1 ? 'piece' : 'pieces'} on ${workers} ${workers === 1 ? 'worker' : 'workers'}.`;
  finish(done.join(' '));
}

function cancel() {
  if (state.running) endPool();
  finish('Cancelled.');
}

async function start() {
  wasm = await moduleBytes();
  api = makeApi(await Core.load(wasm));
  startPool();
  // The locales to choose from, by tag, each shown with its English name.
  $('locales').replaceChildren(...api.locales().map(({ tag, name }) => Object.assign(document.createElement('option'),
    { value: tag, label: name })));
  $('encoding').replaceChildren(...Object.entries(kEncodings).map(([value, textContent]) =>
    Object.assign(document.createElement('option'), { value, textContent })));
  $('encoding').addEventListener('input', () => state.source && open(state.source.input, state.source.name,
    $('encoding').value));
  addForms();
  $('file').addEventListener('change', () => $('file').files[0] && open($('file').files[0], $('file').files[0].name));
  $('paste').addEventListener('input', () => open(new Blob([$('paste').value]), 'pasted.txt'));
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => event.preventDefault());
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) open(file, file.name);
  });
  for (const id of ['syntax', 'delimiter', 'header']) $(id).addEventListener('input', () => changed({ columns: true }));
  for (const element of document.querySelectorAll('#options input, #options select')) {
    element.addEventListener('input', () => changed({ columns: false }));
  }
  addRefusalNotes();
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
