// What a locale tells of a date's meaning: the order of its numeric
// dates, whether its calendar is the Gregorian, and which month or
// weekday each of its names is. Made by core/generate_locale_dates.py.
//
//   LocaleDateOrder(*Locale::Find("en_GB"))                 // kDayMonthYear
//   LocaleDateMeaningAt("März 2024", *Locale::Find("de"))  // {5, 3, -1}
//   LocaleIsGregorian(*Locale::Find("th"))                  // false: Buddhist
//   WriteLocaleDate(out, {2024, 3, 1}, *Locale::Find("de"))  // "1.3.2024"
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include "civil_date.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ambrelon::detail {

struct LocaleDateNameEntry {
  std::uint32_t offset;
  std::uint16_t size;
  std::int8_t month;    // 1 to 12, 0 for a weekday's name, or -1 for a word of its patterns ("de")
  std::int8_t weekday;  // 0 (Monday) to 6, or -1 for a month's
};

// One of a locale's patterns of numbers alone ("dd/MM/yy"): its order
// (kUnknown for a year first and the day before the month, "y-dd-MM"),
// and each field's width.
struct LocaleNumericDate {
  DateOrder order;
  std::uint8_t year_digits;  // 2 for yy, else 4
  bool day_padded;           // dd: always two digits; d never begins with a 0
  bool month_padded;
};

struct LocaleDates {
  std::uint32_t tag_offset;
  std::uint16_t tag_size;
  DateOrder order;      // of its yMd pattern; kUnknown where that has another
  bool gregorian;       // its default calendar
  bool year_day_month;  // its pattern's order, which makes a year first of four digits uncertain too
  std::uint32_t names_begin, names_end;  // in LocaleDateTables::names, the longest first
  std::uint32_t pattern_offset;           // its yMd pattern, as CLDR writes it: "d.M.y"
  std::uint16_t pattern_size;
  std::uint32_t numeric_begin, numeric_end;  // in LocaleDateTables::numeric
};

struct LocaleDateTables {
  const char* text;
  const LocaleDateNameEntry* names;
  const LocaleNumericDate* numeric;
  const LocaleDates* locales;  // in Locale::At's order
  std::size_t count;

  constexpr std::string_view Text(std::uint32_t offset, std::size_t size) const {
    return std::string_view(text + offset, size);
  }
};

const LocaleDateTables& LocaleDateTablesOf() noexcept;

// Of the locale's month and weekday names and the words of its date
// patterns, the longest that text begins with, in any case and with any
// of its blanks: its length (0 for none), the month it names (1 to 12, 0,
// or -1 for a pattern's word, "de", "г", "年") and the weekday (0 to 6, or
// -1).
struct LocaleDateName {
  std::size_t length = 0;
  int month = 0;
  int weekday = -1;
};
LocaleDateName LocaleDateMeaningAt(std::string_view text, Locale locale) noexcept;

// The date as the locale's yMd pattern writes it, in its digits, byte for
// byte as ICU writes it: "1.3.2024" in de. At most kLongestLocaleDate
// bytes; ISO 8601's for a locale the tables do not have.
inline constexpr std::size_t kLongestLocaleDate = 64;
char* WriteLocaleDate(char* out, const CivilDate& date, Locale locale) noexcept;

DateOrder LocaleDateOrder(Locale locale) noexcept;

// The order of three numbers as a date by the locale's own patterns of
// numbers alone: of the orders of those that could have written it, each
// field of its width and padding, else of its year's width, else with its
// year at that end, the one they agree on; kUnknown where none is or
// they disagree. A first part over 12 settles nothing: the values are
// the reading's to check.
//   LocaleNumericOrder({11, 6, 2036}, {2, 2, 4}, mt)  // kDayMonthYear: "dd/MM/y", not "M/d/y"
//   LocaleNumericOrder({11, 12, 2036}, {2, 2, 4}, mt)  // kUnknown: either
//   LocaleNumericOrder({11, 7, 21}, {2, 1, 2}, ha)     // kDayMonthYear: "d/M/yy", not "y-MM-dd"
DateOrder LocaleNumericOrder(const unsigned (&numbers)[3], const unsigned (&digits)[3], Locale locale) noexcept;

// Whether the locale writes the year first and the day before the month
// ("y-dd-MM" in ky), so that a numeric date with its year first is of
// uncertain order under it, ISO 8601's shape or not.
bool LocaleWritesYearDayMonth(Locale locale) noexcept;
bool LocaleIsGregorian(Locale locale) noexcept;

}  // namespace ambrelon::detail
