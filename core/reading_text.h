// The character classes and blanks that the readings share.
//
//   WithoutBlanks("\u00A08:00 pm ")  // "8:00 pm"
#pragma once

#include <cstddef>
#include <string_view>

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

// Length of the blank at text[i]: space, tab, or U+00A0, U+2007, U+2009 or
// U+202F in UTF-8; 0 when there is none.
inline std::size_t BlankAt(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (c == ' ' || c == '\t') return 1;
  if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') return 2;
  if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80') {
    const char last = text[i + 2];
    if (last == '\x87' || last == '\x89' || last == '\xAF') return 3;
  }
  return 0;
}

// A line's end left on a value ("8:00 pm\r" from a CR LF file) is blank
// at either end of it, though not between the time and its designator.
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether c can begin, or end, a blank or a line end.
constexpr bool MayBeginBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xC2' || c == '\xE2' || IsLineEnd(c);
}
constexpr bool MayEndBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xA0' || c == '\x87' || c == '\x89' || c == '\xAF' || IsLineEnd(c);
}

// Length of the blank that ends text, 0 when there is none.
inline std::size_t BlankBefore(std::string_view text) {
  if (text.empty() || !MayEndBlank(text.back())) return 0;
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    if (BlankAt(text, text.size() - length) == length) return length;
  }
  return 0;
}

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

// The length of the well-formed UTF-8 character at text[i], or 0 where
// none starts: a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF or a character cut off by the text's end.
inline std::size_t Utf8LengthAt(std::string_view text, std::size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                             : 0;
  if (length == 0 || i + length > text.size()) return 0;
  const unsigned char second = static_cast<unsigned char>(text[i + 1]);
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Whether text is well-formed UTF-8 throughout.
inline bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8LengthAt(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace ambrelon::detail
