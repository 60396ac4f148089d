/*
 * Finds a locale's row in the generated tables by its tag and keeps only the row's index, from
 * which the tag and English name are read back as views of the tables' text.
 */
#include <ambrelon/locale.h>

#include "locale_data.h"

namespace ambrelon::inline v1 {
namespace {

// Letters in either case, and - as _.
constexpr char Folded(char c) {
  // EN-gb and en_GB both fold to en_gb.
  if (c == '-') return '_';
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<Locale> Locale::Find(std::string_view tag) noexcept {
  const detail::LocaleTables& tables = detail::kLocaleTables;
  for (std::size_t i = 0; i < tables.count; ++i) {
    const std::string_view known = tables.Text(tables.locales[i].tag);
    // Equal sizes keep known[k] in bounds below.
    if (known.size() != tag.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < tag.size() && same; ++k) same = Folded(known[k]) == Folded(tag[k]);
    // The cast keeps the index whole for up to 65536 rows.
    if (same) return Locale(std::uint16_t(i));
  }
  return std::nullopt;
}

std::string_view Locale::tag() const noexcept {
  return detail::kLocaleTables.Text(detail::kLocaleTables.locales[index_].tag);
}

std::string_view Locale::english_name() const noexcept {
  return detail::kLocaleTables.Text(detail::kLocaleTables.locales[index_].english_name);
}

std::size_t Locale::Count() noexcept { return detail::kLocaleTables.count; }

}  // namespace ambrelon::inline v1
