"""Writes core/locale_dates_data.cpp: what each locale ICU ships needs to
read a date for its meaning.

    /usr/bin/python3 core/generate_locale_dates.py > core/locale_dates_data.cpp

Reads ICU through Debian's python3-icu, for the locales of
core/locale_data.cpp in the same order: the order of the day, month and
year in the locale's best Gregorian pattern for the skeleton yMd ("M/d/y"
is month first), that pattern, to write dates by, its patterns of numbers
alone (that one and those of its date styles: "d/M/yy", "dd/MM/y") with
each field's width, by which a numeric date is read in the order of the
patterns that could have written it, whether its default calendar is the
Gregorian, and its month and weekday names as its dates write them (wide
and abbreviated, in a sentence and alone) with the month or weekday each
is, normalized as core/generate_locale_data.py normalizes them. A name
that is two months (or two weekdays) of one locale is kept with neither,
so that it is never read as one of them. The output is committed; a test
runs this again and finds no difference.
"""

import re
import sys

import icu

import generate_locale_data as data

# The orders a pattern may have, as DateOrder names them; a year first with
# the day before the month (ky, ug) has none, and makes even a year of four
# digits first uncertain.
ORDERS = {"dmy": "kDayMonthYear", "mdy": "kMonthDayYear", "ymd": "kYearMonthDay"}


def order_of(pattern):
    """The order of y, M and d in a yMd pattern: "mdy" for "M/d/y"."""
    pattern = "".join(part for i, part in enumerate(pattern.split("'")) if i % 2 == 0)  # quoted text is no field
    letters = []
    for char in pattern:
        if char in "yMd" and char not in letters:
            letters.append(char)
    return "".join(letters).lower()


def date_patterns(name, best):
    """The locale's Gregorian date patterns: its best yMd one and those of
    its date styles."""
    locale = icu.Locale(name + "@calendar=gregorian")
    return [best] + [icu.DateFormat.createDateInstance(style, locale).toPattern()
                     for style in (icu.DateFormat.kShort, icu.DateFormat.kMedium, icu.DateFormat.kLong,
                                   icu.DateFormat.kFull)]


def numeric_patterns(name, best):
    """Of the locale's date patterns, those of numbers alone:
    [(order, year digits 2 or 4, day padded, month padded)], each once."""
    found = []
    for pattern in date_patterns(name, best):
        fields = "".join(part for i, part in enumerate(pattern.split("'")) if i % 2 == 0)
        runs = {run.group(0)[0].replace("L", "M"): len(run.group(0))
                for run in re.finditer(r"([A-Za-z])\1*", fields)}
        if set(runs) != set("yMd") or runs["M"] > 2 or runs["d"] > 2:
            continue
        numeric = (order_of(fields.replace("L", "M")), 2 if runs["y"] == 2 else 4, runs["d"] == 2, runs["M"] == 2)
        if numeric not in found:
            found.append(numeric)
    return found


def literals(name, best):
    """The words and marks of the locale's date patterns, and of what joins
    a date after the time to it, normalized and apart from the blanks and
    , . - / that a date's parts are joined by:
    "de" of "d 'de' MMMM 'de' y", "г" of "d MMMM y 'г'.", "年" and "日" of
    "y年M月d日"."""
    locale = icu.Locale(name + "@calendar=gregorian")
    found = set()
    for pattern in date_patterns(name, best) + joining(locale):
        # An era is written as that of our years is ("ຄ.ສ." in lo).
        text = "".join(part if letter is None else era(letter * part, locale) if letter == "G" else " "
                       for letter, part in data.pattern_parts(pattern))
        found.update(piece for piece in re.split(r"[ ,./-]+", data.normalized(text)) if piece)
    return found


def joining(locale):
    """What stands between the time and a date after it, as the locale's
    date-time patterns join its date styles to the short time, quoted:
    "پٮ۪ٹھۍ" of ks's "h:mm a پٮ۪ٹھۍ MMMM d, y"."""
    found = []
    time = icu.DateFormat.createTimeInstance(icu.DateFormat.kShort, locale).toPattern()
    for style in (icu.DateFormat.kShort, icu.DateFormat.kMedium, icu.DateFormat.kLong, icu.DateFormat.kFull):
        date = icu.DateFormat.createDateInstance(style, locale).toPattern()
        both = icu.DateFormat.createDateTimeInstance(style, icu.DateFormat.kShort, locale).toPattern()
        if both.startswith(time) and both.endswith(date) and len(both) >= len(time) + len(date):
            found.append(both[len(time):len(both) - len(date)])
    return found


def era(field, locale):
    """The era as the field writes that of our years, between blanks."""
    written = icu.SimpleDateFormat(field, locale)
    written.setTimeZone(icu.TimeZone.getGMT())
    return " " + written.format(0.0) + " "


def named(locale):
    """{normalized name: (month 1 to 12 or 0, weekday 0 (Monday) to 6 or -1)}."""
    symbols = icu.DateFormatSymbols(locale)
    months, weekdays = {}, {}
    for context in (icu.DateFormatSymbols.FORMAT, icu.DateFormatSymbols.STANDALONE):
        for width in (icu.DateFormatSymbols.WIDE, icu.DateFormatSymbols.ABBREVIATED):
            for number, name in enumerate(symbols.getMonths(context, width), 1):
                months.setdefault(name, set()).add(number)
            # ICU's weekdays start from an empty one, then Sunday.
            for number, name in enumerate(symbols.getWeekdays(context, width)):
                if name:
                    weekdays.setdefault(name, set()).add((number + 5) % 7)
    names = {}
    for table, slot in ((months, 0), (weekdays, 1)):
        for name, numbers in table.items():
            if not name or any(c.isdecimal() and not c.isascii() for c in name):
                continue
            normal = data.normalized(name)
            if not normal:
                continue
            meaning = list(names.get(normal, (0, -1)))
            meaning[slot] = numbers.pop() if len(numbers) == 1 else (0 if slot == 0 else -1)
            names[normal] = tuple(meaning)
    return names


def main(out):
    pool = data.Pool()
    lists, rows, numerics = {}, [], []
    for name in sorted(icu.Locale.getAvailableLocales()):
        locale = icu.Locale(name)
        # Its Gregorian pattern, which a locale of another calendar has too,
        # and its literals, which say nothing of the date, unless they are
        # a month's name.
        names = named(locale)
        pattern = icu.DateTimePatternGenerator.createInstance(icu.Locale(name + "@calendar=gregorian")).getBestPattern(
            "yMd")
        # A literal that is a weekday's short name too ("日" of "d日", Sunday
        # in ja) is the literal, which follows the day with no blank.
        for literal in literals(name, pattern):
            if names.get(literal, (0, -1))[0] == 0:
                names[literal] = (-1, -1)
        ordered = tuple(sorted(names.items(), key=lambda item: (-len(item[0].encode("utf-8")), item[0])))
        if ordered not in lists:
            lists[ordered] = sum(len(names) for names in lists)
        gregorian = icu.Calendar.createInstance(locale).getType() == "gregorian"
        # A date written by it: its text, fields of y, M and d alone, and at
        # most 8 digits of 4 bytes.
        fields = "".join(part for i, part in enumerate(pattern.split("'")) if i % 2 == 0)
        assert all(not c.isascii() or not c.isalpha() or c in "yMd" for c in fields), pattern
        assert len(pattern.encode("utf-8")) + 8 * 4 <= 64, pattern
        numeric = numeric_patterns(name, pattern)
        rows.append((pool.add(name), order_of(pattern), gregorian, lists[ordered], lists[ordered] + len(ordered),
                     pool.add(pattern), len(numerics), len(numerics) + len(numeric)))
        numerics += numeric
    entries = [(pool.add(normal), month, weekday) for ordered in lists for normal, (month, weekday) in ordered]
    out.write("// Generated by core/generate_locale_dates.py from ICU %s: do not edit.\n" % icu.ICU_VERSION)
    out.write('#include "locale_dates.h"\n\nnamespace ambrelon::detail {\nnamespace {\n\n')
    out.write("constexpr char kText[] =\n")
    for encoded in pool.texts:
        out.write("    " + data.literal(encoded) + "\n")
    out.write(";\n\n")
    out.write("constexpr LocaleDateNameEntry kNames[] = {\n")
    for (offset, size), month, weekday in entries:
        out.write("    {%d, %d, %d, %d},\n" % (offset, size, month, weekday))
    out.write("};\n\n")
    flag = {True: "true", False: "false"}
    out.write("constexpr LocaleNumericDate kNumericDates[] = {\n")
    for order, year_digits, day_padded, month_padded in numerics:
        out.write("    {DateOrder::%s, %d, %s, %s},\n"
                  % (ORDERS.get(order, "kUnknown"), year_digits, flag[day_padded], flag[month_padded]))
    out.write("};\n\n")
    out.write("constexpr LocaleDates kLocales[] = {\n")
    for (offset, size), order, gregorian, begin, end, (pattern_offset, pattern_size), first, last in rows:
        year_day_month = any(numeric[0] == "ydm" for numeric in numerics[first:last])
        out.write("    {%d, %d, DateOrder::%s, %s, %s, %d, %d, %d, %d, %d, %d},\n"
                  % (offset, size, ORDERS.get(order, "kUnknown"), flag[gregorian], flag[year_day_month], begin, end,
                     pattern_offset, pattern_size, first, last))
    out.write("};\n\n}  // namespace\n\n")
    out.write("constexpr LocaleDateTables kLocaleDateTables{kText, kNames, kNumericDates, kLocales, %d};\n\n" % len(rows))
    out.write("const LocaleDateTables& LocaleDateTablesOf() noexcept { return kLocaleDateTables; }\n\n")
    out.write("}  // namespace ambrelon::detail\n")


if __name__ == "__main__":
    main(sys.stdout)
