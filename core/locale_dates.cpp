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

DateOrder LocaleNumericOrder(const unsigned (&numbers)[3], const unsigned (&digits)[3], Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  if (row == nullptr) return DateOrder::kUnknown;
  // A field of d is 1 digit, or 2 from 10; of dd, 2 digits.
  const auto fits = [&](std::size_t i, bool padded) {
    return padded ? digits[i] == 2 : digits[i] == 1 || (digits[i] == 2 && numbers[i] >= 10);
  };
  // How closely each pattern fits: 3 in every width, 2 in the year's, 1
  // with its year at that end, 0 not at all.
  const auto closeness = [&](const LocaleNumericDate& pattern) {
    const bool year_first = pattern.order == DateOrder::kYearMonthDay || pattern.order == DateOrder::kUnknown;
    const std::size_t year = year_first ? 0 : 2, first = year_first ? 1 : 0;
    if (digits[year] != 2 && digits[year] != 4) return 0;
    if (digits[year] != pattern.year_digits) return 1;
    // The day comes first of the two in dmy and ydm.
    const bool day_first = pattern.order == DateOrder::kDayMonthYear || pattern.order == DateOrder::kUnknown;
    const bool padded_first = day_first ? pattern.day_padded : pattern.month_padded;
    const bool padded_second = day_first ? pattern.month_padded : pattern.day_padded;
    return fits(first, padded_first) && fits(first + 1, padded_second) ? 3 : 2;
  };
  const LocaleDateTables& tables = LocaleDateTablesOf();
  int best = 0;
  DateOrder order = DateOrder::kUnknown;
  bool agreed = false;
  for (std::uint32_t i = row->numeric_begin; i < row->numeric_end; ++i) {
    const LocaleNumericDate& pattern = tables.numeric[i];
    const int close = closeness(pattern);
    if (close == 0 || close < best) continue;
    if (close > best) {
      best = close;
      order = pattern.order;
      agreed = true;
    } else if (pattern.order != order) {
      agreed = false;
    }
  }
  return agreed ? order : DateOrder::kUnknown;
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
