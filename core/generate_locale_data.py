"""Writes core/locale_data.cpp: how each locale ICU ships writes a time of day.

    /usr/bin/python3 core/generate_locale_data.py > core/locale_data.cpp

Reads ICU 72 through Debian's python3-icu (CLDR 42): for every locale, with
CLDR's parent fallback as ICU resolves it, its default numbering system's
digits, its time patterns (short, medium, and the best patterns for the
skeletons hmm, hmmss, Hmm and Bhmm, and for those of each clock, field count
and hour width), its name in English, its am and pm words, its noon and
midnight words, and its flexible day periods with the half hours they
cover, each word in the abbreviated, wide and narrow widths; the
names of its months and weekdays as its dates write them; and, from its
date-time combining patterns in the Gregorian calendar (the standard and
atTime forms), its dates as they stand before a time and the words it
writes between a date and its time ("at", "um", "alle ore"). All of it is
written in the form the library uses: the patterns compiled into the
tokens it reads and writes by, the words normalized as it matches them,
with their meanings and half hours, and what locales share (their forms,
periods, tokens and names) written once. Then every locale's words merged
for reading with no locale named, each with the half hours it means
wherever it is used, in a hash table found by the word as the reading
normalizes it, as CLDR writes it, or as typed with spaces. The output is
committed; a test runs this again and finds no difference, and the
library's tests find each word by the library's own normalizing.

The rules of text (blanks, marks of direction, case, the hash) come from
text/ambrelon_text/rules.def and the patterns kept from
core/locale_patterns.def, the files the library's C++ reads them from.

A merged word that is also an English word, a unit or a code is marked
mistakable, and read only under a locale that has it; a connecting word
is read with no locale named only when no locale writes it for anything
else and it is none of those. Which merged and connecting words are
English words is committed in core/english_day_period_words.txt, made
from Debian's wamerican list, so that a new list changes nothing here
until the words are made again:

    /usr/bin/python3 core/generate_locale_data.py --english-words \
        /usr/share/dict/american-english > core/english_day_period_words.txt
"""

import os

import re
import sys

import icu

HERE = os.path.dirname(os.path.abspath(__file__))


def calls(path):
    """The calls a .def file of rules holds, each (name, [arguments]), in order."""
    found = []
    with open(path, encoding="utf-8") as rules:
        for line in rules:
            call = re.match(r"AMBRELON_(\w+)\(([^)]*)\)\s*(//.*)?$", line.strip())
            if call:
                found.append((call[1], [argument.strip() for argument in call[2].split(",")]))
    return found


# The rules of text every layer shares (the blanks, the marks of direction,
# the letters' case, the hash) and the patterns the library keeps, from
# the files its C++ reads them from.
TEXT_RULES = calls(os.path.join(HERE, "..", "text", "ambrelon_text", "rules.def"))
PATTERN_RULES = calls(os.path.join(HERE, "locale_patterns.def"))
BLANKS = "".join(chr(int(code, 16)) for rule, (code, *_) in TEXT_RULES if rule == "BLANK")
DIRECTION_MARKS = "".join(chr(int(code, 16)) for rule, (code, *_) in TEXT_RULES if rule == "DIRECTION_MARK")
FOLDS = [tuple(int(number, 0) for number in arguments) for rule, arguments in TEXT_RULES if rule == "FOLD"]
CONSTANTS = {arguments[0]: int(arguments[1], 0) for rule, arguments in TEXT_RULES + PATTERN_RULES
             if rule in ("CONSTANT", "LOCALE_CONSTANT")}
HASH_MULTIPLIER = CONSTANTS["kHashMultiplier"]
# The one-pass reading's table of short words: 1 << QUICK_BITS slots, for
# the words of up to QUICK_LONGEST bytes.
QUICK_BITS = CONSTANTS["kQuickBits"]
QUICK_LONGEST = CONSTANTS["kShortKeyLongest"]
# The time styles and best patterns kept for reading, and those kept for
# writing, by clock, fields and short or two-digit hour: all are read.
READ_PATTERNS = [arguments[1] for rule, arguments in PATTERN_RULES if rule == "READ_PATTERN"]
WRITTEN_SKELETONS = [arguments[0] for rule, arguments in PATTERN_RULES if rule == "WRITTEN_PATTERN"]
STYLES = {"short": icu.DateFormat.kShort, "medium": icu.DateFormat.kMedium}

GMT = icu.TimeZone.getGMT()


def formatted(locale, pattern, minutes):
    """What ICU writes for the pattern at this many minutes after midnight."""
    formatter = icu.SimpleDateFormat(pattern, locale)
    formatter.setTimeZone(GMT)
    return formatter.format(float(minutes * 60))


def widths(letter):
    """The pattern letters of a field in the abbreviated, wide and narrow widths."""
    return (letter, letter * 4, letter * 5)


class Pool:
    """Every text once, in one array: a text is its offset and length."""

    def __init__(self):
        self.texts = []
        self.size = 0
        self.place = {}
        self.text_at = {}

    def add(self, text):
        encoded = text.encode("utf-8")
        if encoded not in self.place:
            self.place[encoded] = (self.size, len(encoded))
            self.text_at[self.place[encoded]] = text
            self.texts.append(encoded)
            self.size += len(encoded)
        return self.place[encoded]

    def text(self, place):
        return self.text_at[place]


def literal(encoded):
    """A C++ string literal of the bytes: ASCII as it is, the rest escaped,
    the literal split where a hex escape would run into a hex digit."""
    out, after_escape = '"', False
    for byte in encoded:
        char = chr(byte)
        if 0x20 <= byte < 0x7F and char not in '"\\?':
            if after_escape and char in "0123456789abcdefABCDEF":
                out += '" "'
            out += char
            after_escape = False
        else:
            out += "\\x%02x" % byte
            after_escape = True
    return out + '"'


def words(pool, locale, letter, minutes):
    # With the minutes in the pattern, as in every time pattern: without
    # them ICU takes noon for the whole of its hour.
    return [pool.add(formatted(locale, "mm'|'" + width, minutes).split("|", 1)[1]) for width in widths(letter)]


def locale_record(pool, name):
    locale = icu.Locale(name)
    system = icu.NumberingSystem.createInstance(locale)
    digits = "0123456789" if system.isAlgorithmic() else system.getDescription()
    generator = icu.DateTimePatternGenerator.createInstance(locale)
    patterns = [icu.DateFormat.createTimeInstance(STYLES[source], locale).toPattern() if source in STYLES
                else generator.getBestPattern(source) for source in READ_PATTERNS]
    patterns += [generator.getBestPattern(skeleton) for skeleton in WRITTEN_SKELETONS]
    # Flexible periods cover whole half hours; noon and midnight are the
    # words for those instants alone, so each half hour is sampled past them.
    periods = []
    for half in range(48):
        sampled = words(pool, locale, "B", half * 30 + 1)
        if not periods or periods[-1][1] != sampled:
            periods.append((half, sampled))
    return {
        "tag": pool.add(name),
        "english_name": pool.add(locale.getDisplayName(icu.Locale("en"))),
        "digits": pool.add(digits),
        "patterns": [pool.add(pattern) for pattern in patterns],
        "am": words(pool, locale, "a", 9 * 60),
        "pm": words(pool, locale, "a", 21 * 60),
        "noon": words(pool, locale, "b", 12 * 60),
        "midnight": words(pool, locale, "b", 0),
        "flexible_noon": words(pool, locale, "B", 12 * 60),
        "flexible_midnight": words(pool, locale, "B", 0),
        "periods": periods,
        "months": date_names(locale, "getMonths"),
        "weekdays": date_names(locale, "getWeekdays"),
        "connecting": connecting_words(name),
        "date_patterns": date_time_patterns(name),
        "literals": date_literal_words(name),
    }


DATE_STYLES = (icu.DateFormat.kShort, icu.DateFormat.kMedium, icu.DateFormat.kLong, icu.DateFormat.kFull)
# What parts a date from its time before any word: a comma, which some
# scripts write their own way, and blanks.
PARTING = ",\u060c"


def date_time_patterns(name):
    """Of each date style with the short and medium time, as the locale's
    date-time combining pattern joins them in the Gregorian calendar, the
    part before the time: the date, then what stands between it and the
    time; each distinct one with the date first, as "date|between"."""
    locale = icu.Locale(name + "@calendar=gregorian")
    found = []
    for date_style in DATE_STYLES:
        date = icu.DateFormat.createDateInstance(date_style, locale).toPattern()
        for time_style in STYLES.values():
            time = icu.DateFormat.createTimeInstance(time_style, locale).toPattern()
            both = icu.DateFormat.createDateTimeInstance(date_style, time_style, locale).toPattern()
            if both.startswith(date) and both.endswith(time) and len(both) >= len(date) + len(time):
                if (date, both[len(date):len(both) - len(time)]) not in found:
                    found.append((date, both[len(date):len(both) - len(time)]))
    return [(with_era_written(date, locale), between) for date, between in found]


def with_era_written(pattern, locale):
    """The pattern with its era fields written as the era of our years is
    ("ค.ศ." for G in Thai), quoted: the only era a date before a time has."""
    if all(letter != "G" for letter, _ in pattern_parts(pattern)):
        return pattern
    out = ""
    for letter, part in pattern_parts(pattern):
        if letter == "G":
            era = icu.SimpleDateFormat(letter * part, locale)
            era.setTimeZone(GMT)
            out += "'" + era.format(0.0).replace("'", "''") + "'"
        elif letter is not None:
            out += letter * part
        else:
            out += "''" if part == "'" else "'" + part + "'" if part.isascii() and part.isalpha() else part
    return out


def connecting_words(name):
    """The words a locale writes between a date and its time, normalized: of
    its date-time combining patterns in the Gregorian calendar (CLDR's
    standard and atTime forms, as ICU picks them for each date style with
    the short and medium time), the text between the date's last field and
    the time, the comma and blanks that open it and the blanks that close
    it aside; the same from each later word on, for a date read short
    of the pattern's, and up to each ("alle ore", "ore" and "alle")."""
    locale = icu.Locale(name + "@calendar=gregorian")
    found = set()
    for date_style in DATE_STYLES:
        date = icu.DateFormat.createDateInstance(date_style, locale).toPattern()
        for time_style in STYLES.values():
            time = icu.DateFormat.createTimeInstance(time_style, locale).toPattern()
            both = icu.DateFormat.createDateTimeInstance(date_style, time_style, locale).toPattern()
            if not (both.startswith(date) and both.endswith(time)) or len(both) < len(date) + len(time):
                continue
            parts = list(pattern_parts(both[len(date):len(both) - len(time)]))
            if any(letter is not None for letter, _ in parts):
                continue
            # The date's own text after its last field ("г." of "d MMMM y 'г'."), which
            # a date read by its fields leaves before the word.
            date_parts = list(pattern_parts(date))
            while date_parts and date_parts[-1][0] is None:
                parts.insert(0, date_parts.pop())
            between = normalized("".join(part for _, part in parts)).lstrip(PARTING + " ")
            words = between.split(" ")
            found.update(" ".join(words[i:]) for i in range(len(words)) if any(c.isalpha() for c in words[i]))
            found.update(" ".join(words[:i]) for i in range(1, len(words)) if any(c.isalpha() for c in words[0]))
    return found


def date_names(locale, kind):
    """The locale's month or weekday names as its dates write them, in its
    own calendar and the Gregorian, wide and abbreviated, in a sentence and
    alone, in the reading's normal form:
    each once, the longest first. Which month a name is never matters."""
    names = set()
    for symbols in (icu.DateFormatSymbols(locale), icu.DateFormatSymbols(icu.Locale(locale.getName() + "@calendar=gregorian"))):
        for context in (icu.DateFormatSymbols.FORMAT, icu.DateFormatSymbols.STANDALONE):
            for width in (icu.DateFormatSymbols.WIDE, icu.DateFormatSymbols.ABBREVIATED):
                names.update(getattr(symbols, kind)(context, width))
    # A name with digits of another system is read by the numeric dates' rules.
    names = {normalized(name) for name in names if not any(c.isdecimal() and not c.isascii() for c in name)}
    return tuple(sorted((name for name in names if name), key=lambda name: (-len(name.encode("utf-8")), name)))


# The reading's normal form of a text: each run of blanks one space and none
# at the ends, marks of direction dropped, capitals of the scripts with case
# folded, by the text layer's rules.
def folded(char):
    c = ord(char)
    for first, last, step, offset in FOLDS:
        if first <= c <= last and (c - first) % step == 0:
            return chr(c + offset)
    return char


def normalized(word):
    # Digits are made ASCII by the reading; no locale's word has others.
    assert not any(char.isdecimal() and not char.isascii() for char in word), word
    out, blank = "", False
    for char in word:
        if char in DIRECTION_MARKS:
            continue
        if char in BLANKS:
            blank = bool(out)
            continue
        out += (" " if blank else "") + folded(char)
        blank = False
    return out


MORNING = (1 << 24) - 1  # half hours 0 to 23
AFTERNOON = MORNING << 24
NOON, MIDNIGHT = 1 << 24, 1


def half_hours_of(periods, index):
    """The half hours a flexible period covers: it may come back later in
    the day under the same word."""
    word = periods[index][1][0]
    covered = 0
    for q, (start, sampled) in enumerate(periods):
        if sampled[0] == word:
            end = periods[q + 1][0] if q + 1 < len(periods) else 48
            covered |= sum(1 << half for half in range(start, end))
    return covered


def merged_words(pool, records):
    """Every locale's day-period words by their normal form, in the order
    first met: [half hours, instant, ambiguous]. A word that means the
    morning in one locale and the evening in another could place an hour
    either way, and one for an instant and a period, or two instants, is
    no better: those are ambiguous."""
    merged = {}

    def add(place, half_hours, instant):
        word = normalized(pool.text(place))
        if not word:
            return
        known = merged.setdefault(word, [half_hours, instant, False])
        known[2] |= known[1] != instant or (instant and known[0] != half_hours)
        known[0] |= half_hours
        known[2] |= (known[0] & MORNING & (known[0] >> 24)) != 0

    for record in records:
        for place in record["am"]:
            add(place, MORNING, False)
        for place in record["pm"]:
            add(place, AFTERNOON, False)
        periods = record["periods"]

        def period_at(half):
            return [sampled for start, sampled in periods if start <= half][-1]

        # Noon and midnight where a locale has words of their own for them;
        # others write the period's word, or am and pm, there.
        for kind, instant, half in (("noon", NOON, 24), ("midnight", MIDNIGHT, 0),
                                    ("flexible_noon", NOON, 24), ("flexible_midnight", MIDNIGHT, 0)):
            for width, place in enumerate(record[kind]):
                if place not in (record["am"][width], record["pm"][width], period_at(half)[width]):
                    add(place, instant, True)
        for index, (_, sampled) in enumerate(periods):
            for place in sampled:
                add(place, half_hours_of(periods, index), False)
    return merged


def word_bits(encoded):
    """A word's first and last four bytes, little-endian, which are all of a
    word of up to eight; of a shorter word its first, middle and last byte."""
    n = len(encoded)
    if n >= 4:
        return int.from_bytes(encoded[:4], "little"), int.from_bytes(encoded[-4:], "little")
    return encoded[0] | encoded[n // 2] << 8 | encoded[n - 1] << 16, 0


def slot_of(key, bits):
    """The slot of a key in a table of 1 << bits slots, as the text layer's hash gives it."""
    return (key * HASH_MULTIPLIER & 0xFFFFFFFFFFFFFFFF) >> (64 - bits)


def word_slot(encoded, slot_bits):
    """The slot where the library starts looking for a word."""
    head, tail = word_bits(encoded)
    return slot_of((head << 32 | tail) ^ len(encoded), slot_bits)


def quick_key(encoded):
    """A short word's key: its bytes, the first lowest, and a 1 bit above."""
    return int.from_bytes(encoded, "little") | 1 << (8 * len(encoded))


def quick_table(pool, keys):
    """The slots of the table of the keys the one-pass reading takes that
    are short: each (key, quick_clock), or (0, 0)."""
    slots = [(0, 0)] * (1 << QUICK_BITS)
    for place, _, _, _, quick in keys:
        encoded = pool.text(place).encode("utf-8")
        if quick is None or len(encoded) > QUICK_LONGEST:
            continue
        key = quick_key(encoded)
        at = slot_of(key, QUICK_BITS)
        while slots[at][0] != 0:
            at = (at + 1) % len(slots)
        slots[at] = (key, quick)
    assert sum(1 for key, _ in slots if key) * 2 <= len(slots), "the table of short words is too full"
    return slots


# The words the English reading reads as day periods, in their normal form:
# a or p, each letter with a dot or none, m optional; noon; midnight. They
# keep that meaning; the library's tests check this against its reading.
ENGLISH = re.compile(r"[ap]\.?(m\.?)?|noon|midnight")

# What follows a number in real columns and is no day period there: units
# and ordinal suffixes. Words of one or two letters are all mistakable.
UNITS_AND_SUFFIXES = frozenset("""
    st nd rd th s ms us ns sec secs min mins h hr hrs d wk wks mo mos yr yrs
    px pt pc em ex rem vh vw cm mm km kg mg ml hz khz mhz ghz kb mb gb tb
    kbps mbps dpi ppm rpm mph kph deg rad
""".split())

# The words that need no locale though they are English words too: the
# English day periods in their dotted and spaced forms, and the words for
# the times of day.
TIME_WORDS = re.compile(r"[ap]\.?( ?m\.?)?|noon|midnight|midday|morning|afternoon|evening|night")

ENGLISH_WORDS = os.path.join(HERE, "english_day_period_words.txt")


def dotless(word):
    return word.replace(".", "")


def english_day_period_words(merged, connecting, word_list):
    """The merged words and the connecting words, in their normal form, that
    the word list (one word a line) has in any case, dots aside; a
    connecting word of several words when it has each of them."""
    with open(word_list, encoding="utf-8") as listed:
        english = {line.strip().lower() for line in listed if "'" not in line}
    found = {word for word in merged if word.isascii() and dotless(word) in english}
    found |= {words for words in connecting if all(dotless(word) in english for word in words.split(" "))}
    return sorted(found)


def date_literal_words(name):
    """The words of a locale's date patterns, in the Gregorian calendar, and of
    its time patterns, normalized: "de" of "d 'de' MMMM"."""
    locale = icu.Locale(name + "@calendar=gregorian")
    patterns = [icu.DateFormat.createDateInstance(style, locale).toPattern() for style in DATE_STYLES]
    patterns += [icu.DateFormat.createTimeInstance(style, locale).toPattern() for style in STYLES.values()]
    found = set()
    for pattern in patterns:
        text = normalized("".join(part if letter is None else " " for letter, part in pattern_parts(pattern)))
        found.update(word for word in text.split(" ") if any(c.isalpha() for c in word))
    return found


def connecting_lists(records, merged, english_words):
    """The connecting words each locale reads, and those read with no locale
    named: a word that some locale writes between a date and its time,
    which no locale writes for anything else (a day period, a month, a
    weekday, a word of a date or time pattern), no English word, unit or
    code, and English "at". A locale reads its own, and those read with none
    that it writes for nothing else."""
    other = set(merged)
    for record in records:
        other.update(record["months"], record["weekdays"], record["literals"])
    anywhere = set().union(*(record["connecting"] for record in records))
    common = {word for word in anywhere if word not in other and not is_mistakable(word, english_words)} | {"at"}

    def longest_first(words):
        return tuple(sorted(words, key=lambda word: (-len(word.encode("utf-8")), word)))

    for record in records:
        taken = set(record["months"]) | set(record["weekdays"]) | record["literals"]
        taken |= record["day_period_words"]
        record["connecting_read"] = longest_first(record["connecting"] | (common - taken))
    return longest_first(common)


def is_mistakable(word, english_words):
    """Whether a merged word has a common reading that is no day period."""
    if TIME_WORDS.fullmatch(word):
        return False
    letters = dotless(word).replace(" ", "")
    return word in english_words or letters in UNITS_AND_SUFFIXES or (letters.isascii() and len(letters) <= 2)


def text(place):
    return "{%d, %d}" % place


def texts(places):
    return "{" + ", ".join(text(place) for place in places) + "}"


def flag(value):
    return "true" if value else "false"


def has_digit(word):
    return any(char.isdecimal() for char in word)


def places_hours(half_hours):
    """Whether a word covering these half hours of the day places some hour
    of the 12-hour clock in one half of the day: covers a half hour of the
    morning and not the same of the evening, or the other way. Which it
    places the library counts, as QuickClock."""
    return (half_hours & MORNING) != (half_hours >> 24 & MORNING)


def word_table(pool, records, english_words):
    """The merged words, each text in the pool; the keys that find them,
    each word under its normal form and as locales write it where that
    differs, with its clock's half hours where the one-pass reading may take
    it; and the hash
    table's slots, each a key's index or -1."""
    merged = merged_words(pool, records)
    index = {word: i for i, word in enumerate(merged)}
    words = [(pool.add(word), half_hours, instant, ambiguous, ENGLISH.fullmatch(word) is not None,
              is_mistakable(word, english_words))
             for word, (half_hours, instant, ambiguous) in merged.items()]
    keys = dict(index)
    # The words locales write with blanks past ASCII between ASCII letters
    # are typed with spaces ("p. m." for "p.\u00a0m."): those forms, and
    # their normal forms, are read at once as the written ones are.
    spaced = set()
    for place in sorted(pool.text_at):
        raw = pool.text(place)
        if has_digit(raw):
            continue
        word = normalized(raw)
        if word in index:
            keys.setdefault(raw, index[word])
            typed = "".join(" " if char in BLANKS else char for char in raw)
            if typed != raw and typed.isascii():
                spaced.update((typed, word))
    for typed in sorted(spaced):
        keys.setdefault(typed, index[normalized(typed)])
    slot_bits = 4
    while 1 << slot_bits < 2 * len(keys):
        slot_bits += 1
    slots = [-1] * (1 << slot_bits)
    for i, key in enumerate(keys):
        at = word_slot(key.encode("utf-8"), slot_bits)
        while slots[at] >= 0:
            at = (at + 1) % len(slots)
        slots[at] = i
    def quick(key, word):
        _, half_hours, instant, ambiguous, english, mistakable = words[word]
        return not (has_digit(key) or (key.isascii() and key not in spaced) or instant or ambiguous or english
                    or mistakable or not places_hours(half_hours))

    key_rows = [(pool.add(key), *word_bits(key.encode("utf-8")), word,
                 words[word][1] if quick(key, word) else None) for key, word in keys.items()]
    return words, key_rows, slots, slot_bits


def pattern_parts(pattern):
    """The parts of a pattern of ICU's: (letter, count) for each run of a
    field letter ("hh", "mm", "a"), (None, text) for the text between, its
    quotes undone ("'h'" is h, "''" a quote), perhaps in several pieces."""
    i = 0
    while i < len(pattern):
        c = pattern[i]
        if "a" <= c <= "z" or "A" <= c <= "Z":
            count = 1
            while i + count < len(pattern) and pattern[i + count] == c:
                count += 1
            yield c, count
            i += count
        elif c != "'":
            yield None, c
            i += 1
        elif pattern[i + 1:i + 2] == "'":
            yield None, "'"
            i += 2
        else:
            # Quoted text, in which '' is a quote.
            j = i + 1
            while j < len(pattern):
                if pattern[j] != "'":
                    yield None, pattern[j]
                elif pattern[j + 1:j + 2] == "'":
                    yield None, "'"
                    j += 1
                else:
                    break
                j += 1
            i = j + 1


PIECES = {"h": "kHour", "H": "kHour", "K": "kHour", "k": "kHour", "m": "kMinute", "s": "kSecond",
          "a": "kPeriod", "b": "kNoonOrPeriod", "B": "kFlexible"}


def read_tokens(pool, pattern):
    """A pattern as the reading matches it: (piece, hour letter, literal)
    for each field and each normalized run of its text, a run of blanks one
    kBlank and marks of direction dropped; None when it has a field no time
    has."""
    tokens = []
    for letter, part in pattern_parts(pattern):
        if letter is not None:
            if letter not in PIECES:
                return None
            tokens.append([PIECES[letter], letter if PIECES[letter] == "kHour" else "", ""])
            continue
        for char in part:
            if char in BLANKS:
                if not tokens or tokens[-1][0] != "kBlank":
                    tokens.append(["kBlank", "", ""])
            elif char not in DIRECTION_MARKS:
                if not tokens or tokens[-1][0] != "kLiteral":
                    tokens.append(["kLiteral", "", ""])
                tokens[-1][2] += folded(char)
    return tuple((piece, letter, pool.add(literal) if piece == "kLiteral" else (0, 0))
                 for piece, letter, literal in tokens) or None


# The date fields as a date prefix reads them: which text each stands for.
DATE_PIECES = {"y": "kYear", "yy": "kTwoDigits", "yyy": "kYear", "yyyy": "kYear", "M": "kNumber", "MM": "kTwoDigits",
               "L": "kNumber", "LL": "kTwoDigits", "d": "kNumber", "dd": "kTwoDigits"}


def date_piece(letter, count):
    if letter in "ML" and count >= 3:
        return "kMonthName"
    if letter == "E" or (letter in "ce" and count >= 3):
        return "kWeekdayName"
    return DATE_PIECES.get(letter * count)


def date_tokens(pool, date, between):
    """A date pattern and the text after it before the time, as the date
    prefix matches them: (piece, literal) for each field and each
    normalized run of text, a run of blanks one kBlank, marks of direction
    dropped, kDateEnd between the two; None when the date has a field
    that is no year, month, day or weekday."""
    tokens = []
    for source in (date, between):
        for letter, part in pattern_parts(source):
            if letter is not None:
                piece = date_piece(letter, part)
                if piece is None:
                    return None
                tokens.append([piece, ""])
                continue
            for char in part:
                if char in BLANKS:
                    if not tokens or tokens[-1][0] != "kBlank":
                        tokens.append(["kBlank", ""])
                elif char not in DIRECTION_MARKS:
                    if not tokens or tokens[-1][0] != "kLiteral":
                        tokens.append(["kLiteral", ""])
                    tokens[-1][1] += folded(char)
        if source is date:
            tokens.append(["kDateEnd", ""])
    return tuple((piece, pool.add(literal) if piece == "kLiteral" else (0, 0)) for piece, literal in tokens)


def written_tokens(pool, pattern):
    """A pattern as the writing writes it: (letter, count, None) for each
    field, (None, 0, text) for the text between."""
    tokens = []
    for letter, part in pattern_parts(pattern):
        if letter is not None:
            tokens.append((letter, part, None))
        elif tokens and tokens[-1][0] is None:
            tokens[-1] = (None, 0, tokens[-1][2] + part)
        else:
            tokens.append((None, 0, part))
    return tuple((letter, count, pool.add(literal) if letter is None else (0, 0)) for letter, count, literal in tokens)


def read_words(pool, record):
    """A locale's day-period words as the reading matches them, in three
    parts: those of "a", those "b" adds, those of "B"; each word once in a
    part, with its meaning and half hours, and none that normalizes to
    nothing."""
    def part(*lists):
        seen = []
        for places, meaning, half_hours in lists:
            for place in places:
                word = normalized(pool.text(place))
                if word and (word, meaning, half_hours) not in seen:
                    seen.append((word, meaning, half_hours))
        return tuple((pool.add(word), meaning, half_hours) for word, meaning, half_hours in seen)

    periods = record["periods"]
    return (part((record["am"], "kAm", 0), (record["pm"], "kPm", 0)),
            part((record["noon"], "kNoon", 0), (record["midnight"], "kMidnight", 0)),
            part((record["flexible_noon"], "kNoon", 0), (record["flexible_midnight"], "kMidnight", 0),
                 *((sampled, "kFlexible", half_hours_of(periods, index))
                   for index, (_, sampled) in enumerate(periods))))


class Shared:
    """Rows that many owners share, each run of them once: an owner's rows
    are a range of one array."""

    def __init__(self):
        self.rows = []
        self.runs = {}

    def add(self, rows):
        rows = tuple(rows)
        if rows not in self.runs:
            self.runs[rows] = (len(self.rows), len(self.rows) + len(rows))
            self.rows += rows
        return self.runs[rows]


WORD_KINDS = ("am", "pm", "noon", "midnight", "flexible_noon", "flexible_midnight")


def locale_forms(pool, record, periods, reads, read_runs, writes, words_read):
    """How a locale writes and reads a time, which others may share: its
    patterns as CLDR writes them and compiled for reading (each distinct one
    that holds only fields a time has) and for writing, its words, and its
    flexible periods, in the shared arrays."""
    read_places = []
    for place in record["patterns"]:
        if place not in read_places:
            read_places.append(place)
    compiled = [tokens for tokens in (read_tokens(pool, pool.text(place)) for place in read_places) if tokens]
    a, b, flexible = read_words(pool, record)
    begin, end = words_read.add(a + b + flexible)
    return {
        "patterns": record["patterns"],
        "read": read_runs.add(reads.add(tokens) for tokens in compiled),
        "written": [writes.add(written_tokens(pool, pool.text(place)))
                    for place in record["patterns"][len(READ_PATTERNS):]],
        **{kind: record[kind] for kind in WORD_KINDS},
        "periods": periods.add((half, tuple(sampled)) for half, sampled in record["periods"]),
        "read_words": (begin, begin + len(a), begin + len(a) + len(b), end),
    }


def token_literal(letter):
    return "'%s'" % letter if letter else "0"


def main(out):
    pool = Pool()
    names = sorted(icu.Locale.getAvailableLocales())
    records = [locale_record(pool, name) for name in names]
    if len(sys.argv) == 3 and sys.argv[1] == "--english-words":
        connecting = set().union(*(record["connecting"] for record in records))
        for word in english_day_period_words(merged_words(pool, records), connecting, sys.argv[2]):
            out.write(word + "\n")
        return
    with open(ENGLISH_WORDS, encoding="utf-8") as listed:
        english_words = frozenset(line.strip() for line in listed)
    words, keys, slots, slot_bits = word_table(pool, records, english_words)
    for record in records:
        record["day_period_words"] = {normalized(pool.text(place)) for kind in WORD_KINDS for place in record[kind]}
        record["day_period_words"] |= {normalized(pool.text(place)) for _, sampled in record["periods"]
                                       for place in sampled}
    common_connecting = connecting_lists(records, merged_words(pool, records), english_words)
    quick_slots = quick_table(pool, keys)
    # Each list of names, of periods, of tokens and of words once, in arrays
    # that the locales share.
    date_names, periods, reads, read_runs, writes, words_read, connecting = (Shared() for _ in range(7))
    forms = {}
    for record in records:
        for kind in ("months", "weekdays"):
            record[kind + "_range"] = date_names.add(pool.add(name) for name in record[kind])
        shown = (tuple(record["patterns"]), *(tuple(record[kind]) for kind in WORD_KINDS),
                 tuple((half, tuple(sampled)) for half, sampled in record["periods"]))
        if shown not in forms:
            forms[shown] = (len(forms), locale_forms(pool, record, periods, reads, read_runs, writes, words_read))
        record["forms"] = forms[shown][0]
    any_connecting = connecting.add(pool.add(word) for word in common_connecting)
    for record in records:
        record["connecting_range"] = connecting.add(pool.add(word) for word in record["connecting_read"])
    date_tokens_shared, date_runs = Shared(), Shared()
    for record in records:
        compiled = [tokens for tokens in (date_tokens(pool, date, between) for date, between in record["date_patterns"])
                    if tokens]
        record["dates_range"] = date_runs.add(date_tokens_shared.add(tokens) for tokens in compiled)
    out.write("// Generated by core/generate_locale_data.py from ICU %s: do not edit.\n" % icu.ICU_VERSION)
    out.write('#include "locale_data.h"\n\nnamespace ambrelon::detail {\n\n')
    out.write("// Every text of the tables below, in UTF-8.\n")
    out.write("constexpr char kLocaleText[] =\n")
    for encoded in pool.texts:
        out.write("    " + literal(encoded) + "\n")
    out.write(";\n\n")
    out.write("constexpr ReadToken kReadTokens[] = {\n")
    for piece, letter, place in reads.rows:
        out.write("    {Piece::%s, %s, %s},\n" % (piece, token_literal(letter), text(place)))
    out.write("};\n\n")
    out.write("constexpr TokenRun kReadPatternRuns[] = {\n")
    for row in range(0, len(read_runs.rows), 8):
        out.write("    " + ", ".join("{%d, %d}" % run for run in read_runs.rows[row:row + 8]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr WrittenToken kWrittenTokens[] = {\n")
    for letter, count, place in writes.rows:
        out.write("    {%s, %d, %s},\n" % (token_literal(letter), count, text(place)))
    out.write("};\n\n")
    out.write("constexpr ReadWord kReadWords[] = {\n")
    for place, meaning, half_hours in words_read.rows:
        out.write("    {%s, Meaning::%s, %s},\n" % (text(place), meaning, "0x%xu" % half_hours if half_hours else "0"))
    out.write("};\n\n")
    out.write("constexpr DayPeriod kDayPeriods[] = {\n")
    for half, sampled in periods.rows:
        out.write("    {%d, %s},\n" % (half, texts(sampled)))
    out.write("};\n\n")
    out.write("constexpr LocaleText kDateNames[] = {\n")
    for row in range(0, len(date_names.rows), 8):
        out.write("    " + ", ".join(text(place) for place in date_names.rows[row:row + 8]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr DateToken kDateTokens[] = {\n")
    for piece, place in date_tokens_shared.rows:
        out.write("    {DatePiece::%s, %s},\n" % (piece, text(place)))
    out.write("};\n\n")
    out.write("constexpr TokenRun kDatePatternRuns[] = {\n")
    for row in range(0, len(date_runs.rows), 8):
        out.write("    " + ", ".join("{%d, %d}" % run for run in date_runs.rows[row:row + 8]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr LocaleText kConnectingWords[] = {\n")
    for row in range(0, len(connecting.rows), 8):
        out.write("    " + ", ".join(text(place) for place in connecting.rows[row:row + 8]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr LocaleForms kLocaleForms[] = {\n")
    for _, shown in forms.values():
        out.write("    {.patterns = %s,\n" % texts(shown["patterns"]))
        out.write("     .read = {%d, %d},\n" % shown["read"])
        out.write("     .written = {%s},\n" % ", ".join("{%d, %d}" % run for run in shown["written"]))
        out.write("     %s,\n" % ", ".join(".%s = %s" % (kind, texts(shown[kind])) for kind in WORD_KINDS[:4]))
        out.write("     %s,\n" % ", ".join(".%s = %s" % (kind, texts(shown[kind])) for kind in WORD_KINDS[4:]))
        out.write("     .periods_begin = %d, .periods_end = %d,\n" % shown["periods"])
        out.write("     .read_words = {.begin = %d, .am_pm_end = %d, .instants_end = %d, .end = %d}},\n"
                  % shown["read_words"])
    out.write("};\n\n")
    out.write("constexpr LocaleData kLocales[] = {\n")
    for record in records:
        out.write("    {.tag = %s, .english_name = %s, .digits = %s, .forms = &kLocaleForms[%d],\n" % (
            text(record["tag"]), text(record["english_name"]), text(record["digits"]), record["forms"]))
        out.write("     .months_begin = %d, .months_end = %d, .weekdays_begin = %d, .weekdays_end = %d,\n" % (
            *record["months_range"], *record["weekdays_range"]))
        out.write("     .connecting = {%d, %d}, .dates = {%d, %d}},\n" % (*record["connecting_range"], *record["dates_range"]))
    out.write("};\n\n")
    out.write("constexpr MergedWord kMergedWords[] = {\n")
    for place, half_hours, instant, ambiguous, english, mistakable in words:
        out.write("    {%s, 0x%012xu, %s, %s, %s, %s},\n" % (
            text(place), half_hours, flag(instant), flag(ambiguous), flag(english), flag(mistakable)))
    out.write("};\n\n")
    out.write("constexpr WordKey kWordKeys[] = {\n")
    for place, head, tail, word, quick in keys:
        out.write("    {%s, {0x%08xu, 0x%08xu}, %d, %s},\n" % (
            text(place), head, tail, word, "0" if quick is None else "QuickClock(0x%012xu)" % quick))
    out.write("};\n\n")
    out.write("constexpr std::int16_t kWordSlots[] = {\n")
    for row in range(0, len(slots), 16):
        out.write("    " + ", ".join(str(slot) for slot in slots[row:row + 16]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr QuickWord kQuickWords[] = {\n")
    for row in range(0, len(quick_slots), 4):
        out.write("    " + " ".join("{0x%016xu, QuickClock(0x%012xu)}," % slot if slot[0] else "{0, 0},"
                                    for slot in quick_slots[row:row + 4]) + "\n")
    out.write("};\n")
    out.write("static_assert(sizeof kQuickWords == sizeof(QuickWord) << kQuickBits);\n\n")
    out.write("const LocaleTables kLocaleTables{\n")
    out.write("    .text = kLocaleText,\n")
    out.write("    .read_tokens = kReadTokens,\n")
    out.write("    .read_patterns = kReadPatternRuns,\n")
    out.write("    .written_tokens = kWrittenTokens,\n")
    out.write("    .read_words = kReadWords,\n")
    out.write("    .periods = kDayPeriods,\n")
    out.write("    .locales = kLocales,\n")
    out.write("    .count = %d,\n" % len(records))
    out.write("    .words = kMergedWords,\n")
    out.write("    .keys = kWordKeys,\n")
    out.write("    .slots = kWordSlots,\n")
    out.write("    .slot_bits = %d,\n" % slot_bits)
    out.write("    .date_names = kDateNames,\n")
    out.write("    .quick_words = kQuickWords,\n")
    out.write("    .connecting_words = kConnectingWords,\n")
    out.write("    .any_connecting = {%d, %d},\n" % any_connecting)
    out.write("    .date_tokens = kDateTokens,\n")
    out.write("    .date_patterns = kDatePatternRuns,\n")
    out.write("};\n\n")
    out.write("}  // namespace ambrelon::detail\n")


if __name__ == "__main__":
    main(sys.stdout)
