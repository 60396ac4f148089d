// Connecting words between a date and its time, or before a time (see
// connecting_words.h).
#include "connecting_words.h"

#include "locale_data.h"
#include "locale_reading.h"
#include "reading_text.h"
#include "time_reading.h"

namespace ambrelon::detail {

std::size_t ConnectingWordAt(std::string_view text, const std::optional<Locale>& locale) noexcept {
  // Every connecting word begins with a letter, most times with a digit.
  if (text.empty() || IsDigit(text[0])) return 0;
  const LocaleTables& tables = kLocaleTables;
  const TokenRun words = locale ? tables.locales[locale->index()].connecting : tables.any_connecting;
  // The longest first: "a les" before "a".
  for (std::size_t i = words.begin; i < words.end; ++i) {
    const std::size_t word = MatchNormal(text, tables.Text(tables.connecting_words[i]));
    if (word == 0 || word == text.size()) continue;
    const std::string_view after = text.substr(word);
    const std::size_t blanks = after.size() - SkipBlanks(after).size();
    // A word ends at a blank, and a time follows it.
    if (blanks > 0 && blanks < after.size()) return word + blanks;
  }
  return 0;
}

DatePrefix WithConnectingWord(std::string_view text, DatePrefix date, const std::optional<Locale>& locale) noexcept {
  if (date.date_size == 0 || date.iso_t || date.time_at >= text.size()) return date;
  date.time_at += ConnectingWordAt(text.substr(date.time_at), locale);
  return date;
}

bool ReadAfterConnectingWord(std::string_view text, const ReadOptions& options, TimeReading& reading) noexcept {
  const std::string_view trimmed = WithoutBlanks(text);
  const std::size_t word = ConnectingWordAt(trimmed, options.locale);
  // One word, not a run of them, which would read each again.
  if (word == 0 || ConnectingWordAt(trimmed.substr(word), options.locale) != 0) return false;
  TimeReading after = ReadTimeSafe(trimmed.substr(word), options);
  if (after.blank) return false;
  if (after.time) {
    const std::size_t time_at = after.before_time.empty() ? word : word + after.before_time.size();
    after.before_time = trimmed.substr(0, time_at);
  }
  reading = after;
  return true;
}

}  // namespace ambrelon::detail
