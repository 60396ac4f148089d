// Locales' dates, looked up in the generated tables (see locale_dates.h).
#include "locale_dates.h"

#include "locale_reading.h"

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
    if (const std::size_t length = NormalNameAt(text, tables.Text(entry.offset, entry.size)); length > 0) {
      return {length, entry.month, entry.weekday};
    }
  }
  return {};
}

DateOrder LocaleDateOrder(Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  return row != nullptr ? row->order : DateOrder::kUnknown;
}

bool LocaleIsGregorian(Locale locale) noexcept {
  const LocaleDates* row = RowOf(locale);
  return row == nullptr || row->gregorian;
}

}  // namespace ambrelon::detail
