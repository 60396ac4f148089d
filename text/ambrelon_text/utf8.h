// UTF-8 as every reading takes it: strictly, a character only where the
// bytes are a well-formed one (no overlong form, no surrogate, nothing
// past U+10FFFF, nothing cut off by the text's end).
//
//   Utf8LengthAt("\xC2\xA0", 0)      // 2
//   Utf8LengthAt("\xC0\x80", 0)      // 0: an overlong form
//   DecodeAt("\xC3\xA9t\xC3\xA9", 0) // {U+00E9, 2}
#pragma once

#include <cstddef>
#include <string_view>

namespace ambrelon::detail::text {

// Whether a byte continues a character rather than starting one.
constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at text[i], or 0 where
// none starts. Precondition: i < text.size().
constexpr std::size_t Utf8LengthAt(std::string_view text, std::size_t i) {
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
    if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
  }
  return length;
}

// Whether text is well-formed UTF-8 throughout.
constexpr bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8LengthAt(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The characters of well-formed text: its bytes that start one.
constexpr std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += !IsContinuation(static_cast<unsigned char>(c));
  return count;
}

// One character and its length in bytes; a length of 0 where no
// well-formed character starts.
struct CodePoint {
  char32_t value;
  std::size_t size;
};

// Precondition: i < text.size().
constexpr CodePoint DecodeAt(std::string_view text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) < 0x80) return {char32_t(text[i]), 1};
  const std::size_t size = Utf8LengthAt(text, i);
  if (size == 0) return {0, 0};
  char32_t value = static_cast<unsigned char>(text[i]) & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) value = value << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return {value, size};
}

// The UTF-8 of a code point (below U+110000), 1 to 4 bytes.
struct Utf8Bytes {
  char bytes[4];
  std::size_t size;

  constexpr std::string_view view() const { return std::string_view(bytes, size); }
};

constexpr Utf8Bytes Encoded(char32_t c) {
  if (c < 0x80) return {{char(c)}, 1};
  if (c < 0x800) return {{char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))}, 2};
  if (c < 0x10000) return {{char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))}, 3};
  return {{char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))},
          4};
}

// Appends the UTF-8 of c to anything with push_back(char).
template <class Out>
constexpr void AppendUtf8(char32_t c, Out& out) {
  const Utf8Bytes encoded = Encoded(c);
  for (std::size_t k = 0; k < encoded.size; ++k) out.push_back(encoded.bytes[k]);
}

}  // namespace ambrelon::detail::text
