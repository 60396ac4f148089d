// The character classes that the readings share, and the blanks and
// UTF-8 of the text layer as they read them, line ends with the blanks.
//
//   WithoutBlanks("\u00A08:00 pm ")  // "8:00 pm"
#pragma once

#include <cstddef>
#include <string_view>

#include "ambrelon_text/blanks.h"
#include "ambrelon_text/utf8.h"

namespace ambrelon::detail {

inline constexpr std::size_t kNone = std::string_view::npos;

// Letters compare as the program's uppercase text does: a to z as A to Z.
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return Upper(c) >= 'A' && Upper(c) <= 'Z'; }

// Whether c is one of the separator's characters, letters in either case.
inline bool InSeparator(char c, std::string_view separator) {
  const char upper = Upper(c);
  for (char s : separator) {
    if (upper == Upper(s)) return true;
  }
  return false;
}

inline bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Upper(text[i]) != upper[i]) return false;
  }
  return true;
}

using text::BlankAt;
using text::BlankBefore;
using text::IsValidUtf8;
using text::Utf8LengthAt;

// A line's end left on a value ("8:00 pm\r" from a CR LF file) is blank
// at either end of it, though not between the time and its designator.
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether c can begin, or end, a blank or a line end.
constexpr bool MayBeginBlank(char c) { return text::MayBeginBlank(c) || IsLineEnd(c); }
constexpr bool MayEndBlank(char c) { return text::MayEndBlank(c) || IsLineEnd(c); }

// The text without blanks and line ends at either end.
inline std::string_view TrimBlanks(std::string_view text) {
  for (std::size_t n; !text.empty() && (n = IsLineEnd(text[0]) ? 1 : BlankAt(text, 0)) != 0;) text.remove_prefix(n);
  for (std::size_t n; !text.empty() && (n = IsLineEnd(text.back()) ? 1 : BlankBefore(text)) != 0;) {
    text.remove_suffix(n);
  }
  return text;
}

// Most texts neither begin nor end with a blank, which two looks tell.
inline std::string_view WithoutBlanks(std::string_view text) {
  if (text.empty() || (!MayBeginBlank(text.front()) && !MayEndBlank(text.back()))) return text;
  return TrimBlanks(text);
}

// The text without the blanks it starts with.
inline std::string_view SkipBlanks(std::string_view text) {
  for (std::size_t n; !text.empty() && (n = BlankAt(text, 0)) != 0;) text.remove_prefix(n);
  return text;
}

inline std::size_t FirstBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (BlankAt(text, i) != 0) return i;
  }
  return kNone;
}

}  // namespace ambrelon::detail
