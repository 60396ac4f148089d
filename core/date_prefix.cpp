// Dates before a time, read for where they end (see date_prefix.h).
#include "date_prefix.h"

#include <algorithm>

#include "connecting_words.h"
#include "locale_reading.h"
#include "reading_text.h"

namespace ambrelon::detail {
namespace {

constexpr std::string_view kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::string_view kWeekdays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// The number of digits at text[at], up to five.
std::size_t DigitsAt(std::string_view text, std::size_t at) {
  std::size_t digits = 0;
  while (at + digits < text.size() && digits < 5 && IsDigit(text[at + digits])) ++digits;
  return digits;
}

int NumberAt(std::string_view text, std::size_t at, std::size_t digits) {
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A day of 1 or 2 digits, 1 to 31, at text[at]: its digits, or 0.
std::size_t DayAt(std::string_view text, std::size_t at) {
  const std::size_t digits = DigitsAt(text, at);
  if (digits < 1 || digits > 2) return 0;
  const int day = NumberAt(text, at, digits);
  return day >= 1 && day <= 31 ? digits : 0;
}

// A year of 4 or 2 digits at text[at]: its digits, or 0.
std::size_t YearAt(std::string_view text, std::size_t at) {
  const std::size_t digits = DigitsAt(text, at);
  return digits == 4 || digits == 2 ? digits : 0;
}

// The length of the letters at text[at].
std::size_t LettersAt(std::string_view text, std::size_t at) {
  std::size_t letters = 0;
  while (at + letters < text.size() && IsLetter(text[at + letters])) ++letters;
  return letters;
}

// A name's first three letters in uppercase, as one number to compare.
constexpr std::uint32_t KeyOf(std::string_view letters) {
  const auto upper = [&](std::size_t i) { return std::uint32_t(std::uint8_t(Upper(letters[i]))); };
  return upper(0) << 16 | upper(1) << 8 | upper(2);
}

// The names of a kind and the keys of their first three letters, which
// tell them apart.
template <std::size_t N>
struct Names {
  constexpr explicit Names(const std::string_view (&whole)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      names[i] = whole[i];
      keys[i] = KeyOf(whole[i]);
    }
  }
  constexpr bool Distinct() const {
    for (std::size_t i = 0; i < N; ++i) {
      if (std::count(keys, keys + N, keys[i]) != 1) return false;
    }
    return true;
  }
  std::string_view names[N];
  std::uint32_t keys[N] = {};
};

constexpr Names kMonthNames(kMonths);
constexpr Names kWeekdayNames(kWeekdays);
static_assert(kMonthNames.Distinct() && kWeekdayNames.Distinct());

// Whether the letters are one of the names, whole or its first three, in
// any case.
template <std::size_t N>
bool IsName(std::string_view letters, const Names<N>& names) {
  if (letters.size() < 3) return false;
  const std::uint32_t key = KeyOf(letters);
  for (std::size_t i = 0; i < N; ++i) {
    if (names.keys[i] == key) return letters.size() == 3 || EqualsUpper(letters, names.names[i]);
  }
  return false;
}

// The length of the spaces and tabs at text[at].
std::size_t SpacesAt(std::string_view text, std::size_t at) {
  std::size_t spaces = 0;
  while (at + spaces < text.size() && (text[at + spaces] == ' ' || text[at + spaces] == '\t')) ++spaces;
  return spaces;
}

// The English ordinal suffix after the day of digits at text[at],
// matching it in any case ("1st", "12TH", "23rd"): 2, or 0.
std::size_t OrdinalAt(std::string_view text, std::size_t at, std::size_t digits) {
  const std::size_t suffix_at = at + digits;
  if (suffix_at + 2 > text.size() || !IsLetter(text[suffix_at])) return 0;
  static constexpr std::string_view kSuffixes[] = {"TH", "ST", "ND", "RD"};
  const int day = NumberAt(text, at, digits), last = day % 10;
  const std::string_view suffix = kSuffixes[day / 10 == 1 || last > 3 ? 0 : last];
  return EqualsUpper(text.substr(suffix_at, 2), suffix) ? 2 : 0;
}

// Whether a clock of at least the fields begins at text[at]: an hour of 1
// or 2 digits, then a colon and 2 digits for each further field
// ("15:16:01" has 3, "8:00" 2). Only its shape is looked at; the time's
// reading judges the rest.
bool ClockAt(std::string_view text, std::size_t at, int fields) {
  const auto digit = [&](std::size_t i) { return i < text.size() && IsDigit(text[i]); };
  if (!digit(at)) return false;
  std::size_t i = at + (digit(at + 1) ? 2 : 1);
  if (digit(i)) return false;
  for (int field = 1; field < fields; ++field, i += 3) {
    if (i >= text.size() || text[i] != ':' || !digit(i + 1) || !digit(i + 2) || digit(i + 3)) return false;
  }
  return true;
}

// Three numbers joined by - / or .: the date's length, or 0; year_first
// says whether the year comes first, where ISO 8601 puts it.
std::size_t NumericDate(std::string_view text, bool& year_first) {
  const std::size_t a = DigitsAt(text, 0);
  if (a == 0 || a == 3 || a > 4 || a >= text.size()) return 0;
  const char joint = text[a];
  if (joint != '-' && joint != '/' && joint != '.') return 0;
  const std::size_t b = DigitsAt(text, a + 1);
  if (b == 0 || b > 2 || a + 1 + b >= text.size() || text[a + 1 + b] != joint) return 0;
  const std::size_t c_at = a + 2 + b;
  const std::size_t c = DigitsAt(text, c_at);
  if (c == 0 || c == 3 || c > 4) return 0;
  const auto is_day = [&](std::size_t at, std::size_t digits) { return digits <= 2 && DayAt(text, at) == digits; };
  // The year at one end; the other two are days or months, 1 to 31.
  const bool first = (a == 4 || a == 2) && is_day(a + 1, b) && is_day(c_at, c);
  const bool last = (c == 4 || c == 2) && is_day(0, a) && is_day(a + 1, b);
  if (!first && !last) return 0;
  year_first = first && (a == 4 || !last);
  return c_at + c;
}

// ISO 8601's basic YYYYMMDD and a character that is no digit: 8, or 0.
std::size_t BasicDate(std::string_view text) {
  if (text.size() < 9 || DigitsAt(text, 0) != 5 || IsDigit(text[8])) return 0;
  for (std::size_t i = 5; i < 8; ++i) {
    if (!IsDigit(text[i])) return 0;
  }
  const int month = NumberAt(text, 4, 2), day = NumberAt(text, 6, 2);
  return month >= 1 && month <= 31 && day >= 1 && day <= 31 ? 8 : 0;
}

// A month and a day with no year, two numbers of 1 or 2 digits joined by
// - / or . ("03-17", "12/31", "10.30", and "24.12." with the dot German
// writes after it), each 1 to 31 and one 1 to 12: the date's length, or
// 0. Only before blanks and a clock of three fields, since "10.30" alone
// or before "8 pm" may be a time itself.
std::size_t MonthDayDate(std::string_view text) {
  const std::size_t a = DayAt(text, 0);
  if (a == 0 || a >= text.size()) return 0;
  const char joint = text[a];
  if (joint != '-' && joint != '/' && joint != '.') return 0;
  const std::size_t b = DayAt(text, a + 1);
  if (b == 0) return 0;
  if (NumberAt(text, 0, a) > 12 && NumberAt(text, a + 1, b) > 12) return 0;
  std::size_t date = a + 1 + b;
  if (joint == '.' && date < text.size() && text[date] == '.') ++date;
  const std::size_t spaces = SpacesAt(text, date);
  return spaces > 0 && ClockAt(text, date + spaces, 3) ? date : 0;
}

// The length of the longer of the English name and the locale's that
// text[at] begins with ("Apr." as Afrikaans writes April), or 0.
template <std::size_t N>
std::size_t NameAt(std::string_view text, std::size_t at, const Names<N>& english,
                   const std::optional<Locale>& locale, DateName kind) {
  std::size_t letters = LettersAt(text, at);
  if (!IsName(text.substr(at, letters), english)) letters = 0;
  return locale ? std::max(letters, LocaleDateNameAt(text.substr(at), *locale, kind)) : letters;
}

std::size_t MonthAt(std::string_view text, std::size_t at, const std::optional<Locale>& locale) {
  return NameAt(text, at, kMonthNames, locale, DateName::kMonth);
}

// A day, a month's name and a year: where the date ends, or 0.
std::size_t DayFirstDate(std::string_view text, std::size_t at, const std::optional<Locale>& locale) {
  const std::size_t day = DayAt(text, at);
  if (day == 0) return 0;
  std::size_t i = at + day;
  char joint = ' ';
  if (const std::size_t ordinal = OrdinalAt(text, at, day); ordinal > 0) {
    // "24th October 2024", "12th of July 2024": blanks, and "of" only
    // after an ordinal.
    i += ordinal;
    const std::size_t spaces = SpacesAt(text, i);
    if (spaces == 0) return 0;
    i += spaces;
    const bool of = i + 2 < text.size() && EqualsUpper(text.substr(i, 2), "OF");
    if (const std::size_t after_of = of ? SpacesAt(text, i + 2) : 0; after_of > 0) i += 2 + after_of;
  } else {
    // "1-Mar-2024", "1/Mar/2024", "1 March 2024": the same joint twice.
    if (locale && i < text.size() && text[i] == '.' && SpacesAt(text, i + 1) > 0) ++i;
    if (i >= text.size()) return 0;
    joint = text[i];
    const std::size_t first_joint = joint == '-' || joint == '/' ? 1 : SpacesAt(text, i);
    if (first_joint == 0) return 0;
    i += first_joint;
  }
  const std::size_t month = MonthAt(text, i, locale);
  if (month == 0) return 0;
  i += month;
  const std::size_t second_joint =
      joint == '-' || joint == '/' ? (i < text.size() && text[i] == joint) : SpacesAt(text, i);
  if (second_joint == 0) return 0;
  i += second_joint;
  const std::size_t year = YearAt(text, i);
  return year > 0 ? i + year : 0;
}

// A day, a month's name and a year, or the month first, from text[at]:
// where the date ends, or 0. With a locale, a dot may follow the day, as
// German writes "1. März 2024"; a month's name may begin with digits, as
// Japanese writes "3月". An English ordinal may be the day ("1st Mar
// 2024", "October 24th, 2024"). The month first may have no year before
// blanks and a clock, as syslog writes "Jun 14 15:16:01" and "Jul  1".
std::size_t NamedDate(std::string_view text, std::size_t at, const std::optional<Locale>& locale,
                      bool& yearless) {
  if (const std::size_t date = DayFirstDate(text, at, locale); date > 0) return date;
  // "Mar 1, 2024", "March 1 2024".
  const std::size_t month = MonthAt(text, at, locale);
  if (month == 0) return 0;
  std::size_t i = at + month;
  const std::size_t spaces = SpacesAt(text, i);
  if (spaces == 0) return 0;
  i += spaces;
  const std::size_t day = DayAt(text, i);
  if (day == 0) return 0;
  i += day;
  const std::size_t ordinal = OrdinalAt(text, i - day, day);
  // Syslog's, with no year: "Jun 14 15:16:01".
  const std::size_t blanks = SpacesAt(text, i);
  if (ordinal == 0 && blanks > 0 && ClockAt(text, i + blanks, 2)) {
    yearless = true;
    return i;
  }
  i += ordinal;
  if (i < text.size() && text[i] == ',') ++i;
  const std::size_t before_year = SpacesAt(text, i);
  if (before_year == 0) return 0;
  i += before_year;
  const std::size_t year = YearAt(text, i);
  return year > 0 ? i + year : 0;
}

// A weekday, English or the locale's, and the comma or blanks after it:
// their length, or 0.
std::size_t WeekdayAt(std::string_view text, const std::optional<Locale>& locale) {
  std::size_t i = NameAt(text, 0, kWeekdayNames, locale, DateName::kWeekday);
  if (i == 0) return 0;
  if (i < text.size() && text[i] == ',') ++i;
  const std::size_t spaces = SpacesAt(text, i);
  return spaces > 0 ? i + spaces : 0;
}

// A date in square brackets that end text, with a time inside them: the
// date as the text inside gives it, the brackets the date's too.
DatePrefix Bracketed(std::string_view text, const std::optional<Locale>& locale) {
  if (text.size() < 3 || text.back() != ']' || text[1] == '[') return {};
  DatePrefix date = ReadDatePrefix(text.substr(1, text.size() - 2), locale);
  if (date.date_size == 0 || date.time_at + date.after_size == text.size() - 2) return {};
  return {date.date_size + 1, date.time_at + 1, date.iso_t, date.after_size + 1, date.dotted_clock};
}

// A clock written with dots, "15.42.50" and a fraction or none, at
// text[at] to its end.
bool DottedClockAt(std::string_view text, std::size_t at) {
  if (text.size() < at + 8) return false;
  for (std::size_t i = at; i < at + 8; ++i) {
    if ((i - at) % 3 == 2 ? text[i] != '.' : !IsDigit(text[i])) return false;
  }
  return text.size() == at + 8 || text[at + 8] == '.';
}

}  // namespace

DatePrefix ReadDatePrefix(std::string_view text, const std::optional<Locale>& locale) noexcept {
  if (DatePrefix iso; ReadIsoDate(text, iso)) return WithConnectingWord(text, iso, locale);
  if (DatePrefix log; ReadLogDate(text, log)) return log;
  if (!text.empty() && text[0] == '[') return Bracketed(text, locale);
  bool year_first = false, yearless = false;
  std::size_t weekday = 0, date = 0;
  if (!text.empty() && IsDigit(text[0])) {
    date = NumericDate(text, year_first);
    // DB2's "2005-06-03-15.42.50.675872".
    if (year_first && date == 10 && date < text.size() && text[4] == '-' && text[date] == '-' &&
        DottedClockAt(text, date + 1)) {
      return {date, date + 1, false, 0, true};
    }
    if (date == 0 && (date = BasicDate(text)) != 0) {
      // Its digits run on into the time's unless T parts them, or a dash
      // before a clock, as logs write "20171223-22:15:29".
      if (text[date] == 'T' || text[date] == 't') return {date, date + 1, true};
      if (text[date] == '-' && ClockAt(text, date + 1, 2)) return {date, date + 1, false};
      return {};
    }
    if (date == 0) date = NamedDate(text, 0, locale, yearless);
    if (date == 0) date = MonthDayDate(text);
  } else {
    // A name may be a weekday's and a month's ("mar" in Asturian).
    weekday = WeekdayAt(text, locale);
    if (weekday > 0) date = NamedDate(text, weekday, locale, yearless);
    if (date == 0) {
      weekday = 0;
      date = NamedDate(text, 0, locale, yearless);
    }
  }
  if (date == 0) return WithConnectingWord(text, {}, locale);
  if (date == text.size()) return {date, date, false};
  if (year_first && (text[date] == 'T' || text[date] == 't')) return {date, date + 1, true};
  // Blanks, after a comma or none; a date that runs on into more digits or
  // letters is none.
  const std::size_t comma = text[date] == ',' ? 1 : 0;
  const std::size_t spaces = SpacesAt(text, date + comma);
  if (spaces == 0) return WithConnectingWord(text, {}, locale);
  const std::size_t time_at = date + comma + spaces;
  // ctime's, a weekday and no year before the time, has it after.
  return WithConnectingWord(
      text, {date, time_at, false, weekday > 0 && yearless && comma == 0 ? CtimeYearAt(text, time_at) : 0}, locale);
}

bool LooksDated(std::string_view text) noexcept {
  // ISO 8601's dates, basic and extended, before a dash and digits.
  bool year_first = false;
  std::size_t date = BasicDate(text);
  if (date == 0 && (date = NumericDate(text, year_first)) != 10) date = 0;
  if (date > 0 && (date == 8 || (year_first && text[4] == '-'))) {
    return date + 1 < text.size() && text[date] == '-' && IsDigit(text[date + 1]);
  }
  const std::size_t a = DayAt(text, 0);
  if (a == 0 || a >= text.size() || (text[a] != '-' && text[a] != '/' && text[a] != '.')) return false;
  const std::size_t b = DayAt(text, a + 1);
  if (b == 0 || (NumberAt(text, 0, a) > 12 && NumberAt(text, a + 1, b) > 12)) return false;
  date = a + 1 + b;
  if (text[a] == '.' && date < text.size() && text[date] == '.') ++date;
  const std::size_t spaces = SpacesAt(text, date);
  return spaces > 0 && ClockAt(text, date + spaces, 2);
}

std::size_t DateAfterTimeAt(std::string_view text, const std::optional<Locale>& locale) noexcept {
  // No date is longer than "Wednesday, September 30, 2024" by much; a long
  // text is looked at only at its end.
  constexpr std::size_t kLongestDate = 48;
  for (std::size_t at = text.size() > kLongestDate ? text.size() - kLongestDate : 1; at < text.size(); ++at) {
    if (SpacesAt(text, at - 1) == 0 || SpacesAt(text, at) > 0) continue;
    const std::string_view date = text.substr(at);
    const DatePrefix prefix = ReadDatePrefix(date, locale);
    bool whole = prefix.date_size == date.size() || (locale && IsLocaleNamedDate(date, *locale));
    if (!whole) {
      // "Jul 9", "July 9th".
      const std::size_t month = MonthAt(date, 0, locale), spaces = month > 0 ? SpacesAt(date, month) : 0;
      const std::size_t day = spaces > 0 ? DayAt(date, month + spaces) : 0;
      whole = day > 0 && month + spaces + day + OrdinalAt(date, month + spaces, day) == date.size();
    }
    if (!whole) continue;
    std::size_t time_end = at;
    while (time_end > 0 && SpacesAt(text, time_end - 1) > 0) --time_end;
    if (time_end > 0 && text[time_end - 1] == ',') --time_end;
    return time_end > 0 ? time_end : text.size();
  }
  return text.size();
}

}  // namespace ambrelon::detail
