// Locales' dates, looked up in the generated tables (see locale_dates.h).
#include "locale_dates.h"

#include <algorithm>

#include "locale_data.h"
#include "locale_reading.h"
#include "reading_text.h"

namespace ambrelon::detail {
namespace {

// The locale's row, or null for a locale the tables do not have.
const LocaleDates* RowOf(Locale locale) {
  const LocaleDateTables& tables = LocaleDateTablesOf();
  return locale.index() < tables.count ? &tables.locales[locale.index()] : nullptr;
}

}  // namespace

LocaleDateName LocaleDateMeaningAt(std::string_view text, Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  if (row == nullptr) return {};
  const LocaleDateTables& tables = LocaleDateTablesOf();
  for (std::uint32_t i = row->names_begin; i < row->names_end; ++i) {
    const LocaleDateNameEntry& entry = tables.names[i];
    if (const std::size_t length = MatchNormal(text, tables.Text(entry.offset, entry.size)); length > 0) {
      return {length, entry.month, entry.weekday};
    }
  }
  return {};
}

char* WriteLocaleDate(char* out, const CivilDate& date, Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  if (row == nullptr) return WriteIsoDate(out, date);
  const std::string_view pattern = LocaleDateTablesOf().Text(row->pattern_offset, row->pattern_size);
  const std::string_view digits = kLocaleTables.Text(kLocaleTables.locales[locale.index()].digits);
  // The ten digits, each one UTF-8 character.
  std::string_view digit[10];
  for (std::size_t at = 0, i = 0; i < 10 && at < digits.size(); ++i) {
    const std::size_t size = std::max<std::size_t>(1, Utf8LengthAt(digits, at));
    digit[i] = digits.substr(at, size);
    at += size;
  }
  // A number of at least width digits, as CLDR's fields pad it.
  const auto number = [&](unsigned value, std::size_t width) {
    unsigned places[4];
    std::size_t count = 0;
    do {
      places[count++] = value % 10;
      value /= 10;
    } while (value > 0 && count < 4);
    for (; count < width && count < 4; ++count) places[count] = 0;
    while (count > 0) {
      const std::string_view d = digit[places[--count]];
      out = std::copy(d.begin(), d.end(), out);
    }
  };
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      // Quoted text; '' is a quote.
      const std::size_t end = std::min(pattern.find('\'', i + 1), pattern.size());
      if (end == i + 1) *out++ = '\'';
      out = std::copy(pattern.begin() + std::ptrdiff_t(i + 1), pattern.begin() + std::ptrdiff_t(end), out);
      i = end + 1;
      continue;
    }
    if (c != 'y' && c != 'M' && c != 'd') {
      *out++ = c;
      ++i;
      continue;
    }
    std::size_t width = 1;
    while (i + width < pattern.size() && pattern[i + width] == c) ++width;
    i += width;
    // yy is the year's last two digits.
    if (c == 'y') number(width == 2 ? unsigned(date.year % 100) : unsigned(date.year), width);
    if (c == 'M') number(date.month, width);
    if (c == 'd') number(date.day, width);
  }
  return out;
}

DateOrder LocaleDateOrder(Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  return row != nullptr ? row->order : DateOrder::kUnknown;
}

bool LocaleWritesYearDayMonth(Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  return row != nullptr && row->year_day_month;
}

bool LocaleIsGregorian(Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  return row == nullptr || row->gregorian;
}

}  // namespace ambrelon::detail
