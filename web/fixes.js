// The fix the page offers for a column whose texts fail for one reason:
// the options that read them, each tried on the column's own texts with
// the options in force. The reason is the module's, in the words every
// face gives; the option its hint names is tried first, then each
// character found between the failing texts' digits as the separator,
// then every locale, ranked by how well the file's letters fit it
// (locale_letters.js): a Danish export's ø puts Danish before Finnish,
// which writes 20.05 alike.
//
//   failureOf(api, ['20.05', '8.15', '9:00'], {})
//   // { reason: 'a fraction not on the seconds', option: null, count: 2, failing: ['20.05', '8.15'] }
//   fixesOf(api, texts, {}, failure, new Set(['ø']))
//   // [{ options: { locale: 'da' }, reads: 2 }, { options: { locale: 'fi' }, ... }, { options: { separator: '.' }, ... }]

// Texts tried for each locale: a few of the failing, for speed.
const kLocaleTries = 4;

// The reading options a fix may set, and the value that reads what their
// hint is about.
const kHintFixes = { zone: { zone: 'keep' }, date: { date: 'keep' }, compact: { compact: true } };

// The module's reason parted from its hint ("it has a zone: see zone=").
function reasonOf(error) {
  const hinted = /^(.*): see (\w+)=$/.exec(error.reason);
  return hinted ? { reason: hinted[1], option: hinted[2] } : { reason: error.reason, option: null };
}

// The commonest reason the texts fail for, when it is that of at least
// half of those that fail and a fifth of them all, two at least, and they
// hold digits (a column of words is no column of times): with how many
// fail for it and the distinct texts, in order; else null.
function failureOf(api, texts, reading) {
  const distinct = [...new Set(texts)];
  const converted = api.convertMany(distinct, reading);
  const counts = new Map();
  for (const text of texts) counts.set(text, (counts.get(text) ?? 0) + 1);
  const reasons = new Map();
  let failed = 0;
  distinct.forEach((text, i) => {
    if (converted[i] !== null) return;
    let why;
    try {
      api.convert(text, { ...reading, onInvalid: 'throw' });
      return;
    } catch (error) {
      if (!(error instanceof api.AmbrelonError)) throw error;
      why = reasonOf(error);
    }
    failed += counts.get(text);
    if (!/\p{Nd}/u.test(text)) return;
    const key = `${why.reason}\0${why.option}`;
    const group = reasons.get(key) ?? { ...why, count: 0, failing: [] };
    group.count += counts.get(text);
    group.failing.push(text);
    reasons.set(key, group);
  });
  const commonest = [...reasons.values()].sort((a, b) => b.count - a.count)[0];
  if (!commonest || commonest.count < 2 || 2 * commonest.count < failed || 5 * commonest.count < texts.length) {
    return null;
  }
  return commonest;
}

// How many of texts the options read.
function readCount(api, texts, options) {
  return api.convertMany(texts, options).filter((converted) => converted !== null).length;
}

// The letters of a locale, as locale_letters.js has them (by its tag, or
// its language's), and how many of the file's letters it has.
function letterFit(tag, letters) {
  const index = kLocaleLetters[tag] ?? kLocaleLetters[tag.split('-')[0]];
  if (index === undefined || letters.size === 0) return 0;
  const set = kLetterSets[index];
  if (!set.startsWith('*')) return [...letters].filter((letter) => set.includes(letter)).length;
  const scripts = set.slice(1).split(' ').map((script) => new RegExp(`\\p{Script=${script}}`, 'u'));
  return [...letters].filter((letter) => scripts.some((script) => script.test(letter))).length;
}

// The locales that read the failing texts, best first: by the file's
// letters, then the reader's own languages, then a language before its
// regions, then as listed.
function readingLocales(api, failure, reading, letters) {
  const tried = failure.failing.slice(0, kLocaleTries);
  const languages = (globalThis.navigator?.languages ?? []).map((language) => language.split('-')[0]);
  const ranked = [];
  api.locales().forEach(({ tag, name }, order) => {
    if (tag === reading.locale || readCount(api, tried, { ...reading, locale: tag }) < tried.length) return;
    const spoken = languages.indexOf(tag.split('-')[0]);
    ranked.push({ tag, name, fit: letterFit(tag, letters), spoken: spoken < 0 ? languages.length : spoken, order });
  });
  return ranked.sort((a, b) => b.fit - a.fit || a.spoken - b.spoken || a.tag.includes('-') - b.tag.includes('-') ||
    a.order - b.order);
}

// The fixes for failure among texts, each a set of options added to
// reading and how many more of the texts it reads: those that read more
// and four in five of the failing, and half the texts at least,
// the locales (best first) before a separator where the file's letters
// fit one, after it where they fit none, so that the first is the one
// to offer first.
function fixesOf(api, texts, reading, failure, letters) {
  const candidates = [];
  if (kHintFixes[failure.option]) candidates.push({ options: kHintFixes[failure.option] });
  if (!kHintFixes[failure.option]) {
    const locales = readingLocales(api, failure, reading, letters).map(({ tag, name, fit }) =>
      ({ options: { locale: tag }, name, fit }));
    const separators = new Set();
    for (const text of failure.failing) {
      for (const [, between] of text.matchAll(/\p{Nd}([^\p{Nd}\s:])(?=\p{Nd})/gu)) separators.add(between);
    }
    separators.delete(reading.separator);
    const apart = [...separators].map((separator) => ({ options: { separator } }));
    // A locale first where the file's letters name one; else the separator, which names none.
    candidates.push(...(locales[0]?.fit > 0 ? [...locales, ...apart] : [...apart, ...locales]));
  }
  const before = readCount(api, texts, reading);
  const fixes = [];
  for (const candidate of candidates) {
    let after, fixed;
    try {
      after = readCount(api, texts, { ...reading, ...candidate.options });
      fixed = readCount(api, failure.failing, { ...reading, ...candidate.options });
    } catch {
      continue;  // options the module refuses together
    }
    // A fix reads what fails, nearly all, and makes a column of times:
    // half its texts read, at least.
    if (5 * fixed >= 4 * failure.failing.length && after > before && 2 * after >= texts.length) {
      fixes.push({ ...candidate, reads: after - before });
    }
  }
  return fixes;
}
