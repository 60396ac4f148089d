"""Writes core/locale_data.cpp: how each locale ICU ships writes a time of day.

    /usr/bin/python3 core/generate_locale_data.py > core/locale_data.cpp

Reads ICU 72 through Debian's python3-icu (CLDR 42): for every locale, with
CLDR's parent fallback as ICU resolves it, its default numbering system's
digits, its time patterns (short, medium, and the best patterns for the
skeletons hmm, hmmss, Hmm and Bhmm, and for those of each clock, field count
and hour width), its name in English, its am and pm words, its noon and
midnight words, and its flexible day periods with the half hours they
cover, each word in the abbreviated, wide and narrow widths; and the
names of its months and weekdays as its dates write them. Then every
locale's words merged for reading with no locale named, each with the half
hours it means wherever it is used, in a hash table found by the word as
the reading normalizes it or as CLDR writes it. The output is committed; a
test runs this again and finds no difference, and the library's tests find
each word by the library's own normalizing.

A merged word that is also an English word, a unit or a code is marked
mistakable, and read only under a locale that has it. Which merged words
are English words is committed in core/english_day_period_words.txt, made
from Debian's wamerican list, so that a new list changes nothing here
until the words are made again:

    /usr/bin/python3 core/generate_locale_data.py --english-words \
        /usr/share/dict/american-english > core/english_day_period_words.txt
"""

import os

import re
import sys

import icu

GMT = icu.TimeZone.getGMT()
# Read: the styles and these; written: the last twelve, by clock, fields
# and short or two-digit hour.
SKELETONS = ("hmm", "hmmss", "Hmm", "Bhmm",
             "h", "hmm", "hmmss", "hh", "hhmm", "hhmmss", "H", "Hmm", "Hmmss", "HH", "HHmm", "HHmmss")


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
    patterns = [icu.DateFormat.createTimeInstance(style, locale).toPattern()
                for style in (icu.DateFormat.kShort, icu.DateFormat.kMedium)]
    patterns += [generator.getBestPattern(skeleton) for skeleton in SKELETONS]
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
    }


def date_names(locale, kind):
    """The locale's month or weekday names as its dates write them, wide and
    abbreviated, in a sentence and alone, in the reading's normal form:
    each once, the longest first. Which month a name is never matters."""
    symbols = icu.DateFormatSymbols(locale)
    names = set()
    for context in (icu.DateFormatSymbols.FORMAT, icu.DateFormatSymbols.STANDALONE):
        for width in (icu.DateFormatSymbols.WIDE, icu.DateFormatSymbols.ABBREVIATED):
            names.update(getattr(symbols, kind)(context, width))
    # A name with digits of another system is read by the numeric dates' rules.
    names = {normalized(name) for name in names if not any(c.isdecimal() and not c.isascii() for c in name)}
    return tuple(sorted((name for name in names if name), key=lambda name: (-len(name.encode("utf-8")), name)))


# The reading's normal form of a text: each run of blanks one space and none
# at the ends, marks of direction dropped, capitals of the scripts with case
# folded as core/locale_reading.cpp folds them (Latin, Greek, Cyrillic).
BLANKS = " \t\u00a0\u2007\u2009\u202f"
DIRECTION_MARKS = "\u200e\u200f\u061c"


def folded(char):
    c = ord(char)
    if 0x41 <= c <= 0x5A or (0xC0 <= c <= 0xDE and c != 0xD7):
        c += 0x20
    elif 0x100 <= c <= 0x17F and c % 2 == 0 and c != 0x130:
        c += 1
    elif 0x391 <= c <= 0x3AB and c != 0x3A2:
        c += 0x20
    elif 0x386 <= c <= 0x38F:
        c = 0x3AC if c == 0x386 else c + 0x25 if c <= 0x38A else 0x3CC if c == 0x38C else c + 0x3F
    elif 0x410 <= c <= 0x42F:
        c += 0x20
    elif 0x400 <= c <= 0x40F:
        c += 0x50
    return chr(c)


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


def word_slot(encoded, slot_bits):
    """The slot where the library starts looking for a word."""
    head, tail = word_bits(encoded)
    mixed = ((head << 32 | tail) ^ len(encoded)) * 0x9E3779B97F4A7C15 & 0xFFFFFFFFFFFFFFFF
    return mixed >> (64 - slot_bits)


# The one-pass reading's table of short words: 1 << QUICK_BITS slots, as
# kQuickBits in locale_data.h, for the words of up to QUICK_LONGEST bytes.
QUICK_BITS = 10
QUICK_LONGEST = 7


def quick_key(encoded):
    """A short word's key: its bytes, the first lowest, and a 1 bit above."""
    return int.from_bytes(encoded, "little") | 1 << (8 * len(encoded))


def quick_table(pool, keys):
    """The slots of the table of the keys the one-pass reading takes that
    are short: each (key, quick_clock), or (0, 0)."""
    slots = [(0, 0)] * (1 << QUICK_BITS)
    for place, _, _, _, quick in keys:
        encoded = pool.text(place).encode("utf-8")
        if quick == 0 or len(encoded) > QUICK_LONGEST:
            continue
        key = quick_key(encoded)
        at = (key * 0x9E3779B97F4A7C15 & 0xFFFFFFFFFFFFFFFF) >> (64 - QUICK_BITS)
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

ENGLISH_WORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "english_day_period_words.txt")


def dotless(word):
    return word.replace(".", "")


def english_day_period_words(merged, word_list):
    """The merged words, in their normal form, that the word list (one word a
    line) has in any case, dots aside."""
    with open(word_list, encoding="utf-8") as listed:
        english = {line.strip().lower() for line in listed if "'" not in line}
    return sorted(word for word in merged if word.isascii() and dotless(word) in english)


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


def clock_halves(half_hours):
    """The 12-hour clock's half hours a period's word places, by hour (1 to
    12) and half: bit 2 * hour + half where the word places that half hour
    in one half of the day, and 32 bits higher where that is the evening."""
    placed = 0
    for hour in range(1, 13):
        for half in range(2):
            at = hour % 12 * 2 + half
            morning, evening = half_hours >> at & 1, half_hours >> (at + 24) & 1
            if morning != evening:
                placed |= (1 | evening << 32) << (2 * hour + half)
    return placed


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
    for place in sorted(pool.text_at):
        raw = pool.text(place)
        if has_digit(raw):
            continue
        word = normalized(raw)
        if word in index:
            keys.setdefault(raw, index[word])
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
        _, _, instant, ambiguous, english, mistakable = words[word]
        return not (has_digit(key) or key.isascii() or instant or ambiguous or english or mistakable)

    key_rows = [(pool.add(key), *word_bits(key.encode("utf-8")), word,
                 clock_halves(words[word][1]) if quick(key, word) else 0) for key, word in keys.items()]
    return words, key_rows, slots, slot_bits


def main(out):
    pool = Pool()
    names = sorted(icu.Locale.getAvailableLocales())
    records = [locale_record(pool, name) for name in names]
    if len(sys.argv) == 3 and sys.argv[1] == "--english-words":
        for word in english_day_period_words(merged_words(pool, records), sys.argv[2]):
            out.write(word + "\n")
        return
    with open(ENGLISH_WORDS, encoding="utf-8") as listed:
        english_words = frozenset(line.strip() for line in listed)
    words, keys, slots, slot_bits = word_table(pool, records, english_words)
    quick_slots = quick_table(pool, keys)
    # Each list of names once, in one array that the locales share.
    name_lists, date_names = {}, []
    for record in records:
        for kind in ("months", "weekdays"):
            if record[kind] not in name_lists:
                name_lists[record[kind]] = (len(date_names), len(date_names) + len(record[kind]))
                date_names += [pool.add(name) for name in record[kind]]
            record[kind + "_range"] = name_lists[record[kind]]
    periods = []
    out.write("// Generated by core/generate_locale_data.py from ICU %s: do not edit.\n" % icu.ICU_VERSION)
    out.write('#include "locale_data.h"\n\nnamespace ambrelon::detail {\n\n')
    out.write("// Every text of the tables below, in UTF-8.\n")
    out.write("constexpr char kLocaleText[] =\n")
    for encoded in pool.texts:
        out.write("    " + literal(encoded) + "\n")
    out.write(";\n\n")
    for record in records:
        first = len(periods)
        periods += record["periods"]
        record["period_range"] = (first, len(periods))
    out.write("constexpr DayPeriod kDayPeriods[] = {\n")
    for half, sampled in periods:
        out.write("    {%d, %s},\n" % (half, texts(sampled)))
    out.write("};\n\n")
    out.write("constexpr LocaleText kDateNames[] = {\n")
    for row in range(0, len(date_names), 8):
        out.write("    " + ", ".join(text(place) for place in date_names[row:row + 8]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr LocaleData kLocales[] = {\n")
    for record in records:
        out.write("    {%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, %d, %d, %d, %d, %d},\n" % (
            text(record["tag"]), text(record["english_name"]), text(record["digits"]), texts(record["patterns"]), texts(record["am"]),
            texts(record["pm"]), texts(record["noon"]), texts(record["midnight"]), texts(record["flexible_noon"]),
            texts(record["flexible_midnight"]), *record["period_range"], *record["months_range"],
            *record["weekdays_range"]))
    out.write("};\n\n")
    out.write("constexpr MergedWord kMergedWords[] = {\n")
    for place, half_hours, instant, ambiguous, english, mistakable in words:
        out.write("    {%s, 0x%012xu, %s, %s, %s, %s},\n" % (
            text(place), half_hours, flag(instant), flag(ambiguous), flag(english), flag(mistakable)))
    out.write("};\n\n")
    out.write("constexpr WordKey kWordKeys[] = {\n")
    for place, head, tail, word, quick in keys:
        out.write("    {%s, {0x%08xu, 0x%08xu}, %d, 0x%015xu},\n" % (text(place), head, tail, word, quick))
    out.write("};\n\n")
    out.write("constexpr std::int16_t kWordSlots[] = {\n")
    for row in range(0, len(slots), 16):
        out.write("    " + ", ".join(str(slot) for slot in slots[row:row + 16]) + ",\n")
    out.write("};\n\n")
    out.write("constexpr QuickWord kQuickWords[] = {\n")
    for row in range(0, len(quick_slots), 4):
        out.write("    " + " ".join("{0x%016xu, 0x%015xu}," % slot if slot[0] else "{0, 0},"
                                    for slot in quick_slots[row:row + 4]) + "\n")
    out.write("};\n")
    out.write("static_assert(sizeof kQuickWords == sizeof(QuickWord) << kQuickBits);\n\n")
    out.write("const LocaleTables kLocaleTables{kLocaleText, kDayPeriods, kLocales, %d,\n" % len(records))
    out.write("                                kMergedWords, kWordKeys, kWordSlots, %d, kDateNames,\n" % slot_bits)
    out.write("                                kQuickWords};\n\n")
    out.write("}  // namespace ambrelon::detail\n")


if __name__ == "__main__":
    main(sys.stdout)
