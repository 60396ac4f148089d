// Reading a time as a locale writes it (see <ambrelon/locale.h>).
//
//   ReadTimeInLocale("午後8:05", *Locale::Find("ja")).time  // 20:05
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "locale_shape.h"

namespace ambrelon::detail {

// By the locale's patterns, with its digits or any one system's, its
// day-period words in any width and case, its blanks or none: the time,
// or why there is none (kNotATime when no pattern fits).
TimeReading ReadTimeInLocale(std::string_view text, Locale locale) noexcept;

// A text of up to kLongestLocaleText bytes as the locale readings
// rewrite it, where no character grows: folded, its digits made ASCII.
struct LocaleTextBuffer {
  char bytes[kLongestLocaleText + 4];
  std::size_t size = 0;

  void clear() { size = 0; }
  void push_back(char c) { bytes[size++] = c; }
  void append(std::string_view text) {
    for (const char c : text) push_back(c);
  }
  bool empty() const { return size == 0; }
  std::string_view view() const { return std::string_view(bytes, size); }
};

// The text with the digits of another system, all of one, as ASCII
// digits, into a std::string or, allocating nothing, a LocaleTextBuffer:
// false when it has none, mixes systems or is longer than
// kLongestLocaleText.
template <class Out>
bool WithAsciiDigits(std::string_view text, Out& out);

// With no locale named: a time of colons and digits of any one system,
// with a day-period word before or after it that means the same in every
// locale that has it ("오후 8:05", "٨:٠٥ م", "8:05 in the evening"). Words
// the English reading reads are left to it, a word that means other times
// in other locales is kAmbiguousWord, and one that is also an English
// word, a unit or a code ("2nd", "8:05 to") is kLocaleWord. Under a
// locale, the same, but a word the locale writes keeps the locale's
// meaning, and one it writes for a month, a weekday or between a date
// and a time is no day period.
TimeReading ReadTimeInAnyLocale(std::string_view text, const std::optional<Locale>& locale = std::nullopt) noexcept;

// Whether word, normalized, is one of the locale's am or pm words in any
// width: "오후" in Korean, "em" in Swedish.
bool IsLocaleAmOrPm(std::string_view word, Locale locale) noexcept;

// Text in the normal form the locale readings match, digits made ASCII,
// with where in text the character of each of its bytes begins (of a
// space, the first of its blanks): false when the text mixes digits of two
// systems, is no UTF-8 or is longer than kLongestLocaleText.
//
//   NormalizeWithOffsets("1 Mär  2024", out, from)  // "1 mär 2024", from.at[6] == 7
struct NormalOffsets {
  static_assert(kLongestLocaleText < 256, "an offset in a byte");
  std::uint8_t at[kLongestLocaleText + 4];
};
bool NormalizeWithOffsets(std::string_view text, LocaleTextBuffer& out, NormalOffsets& from) noexcept;

// The bytes of text that normalize to the start of normal, a character at
// a time, folded, each run of blanks one space; 0 when they do not.
//
//   MatchNormal("Alle  ore 6:00", "alle ore")  // 9
std::size_t MatchNormal(std::string_view text, std::string_view normal) noexcept;

// The length of the longest of the locale's month names (or weekday
// names) that text begins with, in any case and with any of its blanks;
// 0 when it begins with none.
//
//   LocaleDateNameAt("März 2024", *Locale::Find("de"), DateName::kMonth)  // 5
enum class DateName { kMonth, kWeekday };
std::size_t LocaleDateNameAt(std::string_view text, Locale locale, DateName kind) noexcept;

}  // namespace ambrelon::detail
