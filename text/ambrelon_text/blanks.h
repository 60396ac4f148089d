// The blanks of rules.def, and its marks of direction, as characters and
// as the bytes of UTF-8 text.
//
//   BlankAt("8\xC2\xA0pm", 1)       // 2: U+00A0
//   BlankBefore("pm\xE2\x80\xAF")   // 3: U+202F
//   IsBlank(U'\u2009')              // true
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ambrelon_text/utf8.h"

namespace ambrelon::detail::text {
namespace internal {

inline constexpr char32_t kBlanks[] = {
#define AMBRELON_BLANK(code_point) code_point,
#include "ambrelon_text/rules.def"
};

inline constexpr char32_t kDirectionMarks[] = {
#define AMBRELON_DIRECTION_MARK(code_point) code_point,
#include "ambrelon_text/rules.def"
};

inline constexpr char32_t kBlanksAndMarks[] = {
#define AMBRELON_BLANK(code_point) code_point,
#define AMBRELON_DIRECTION_MARK(code_point) code_point,
#include "ambrelon_text/rules.def"
};

// A set of a few characters, found in UTF-8 text by their first byte and
// then by all of their bytes.
class Utf8Set {
 public:
  template <std::size_t N>
  constexpr explicit Utf8Set(const char32_t (&members)[N]) {
    static_assert(N <= kCapacity);
    for (const char32_t member : members) {
      const Utf8Bytes encoded = Encoded(member);
      sizes_[static_cast<unsigned char>(encoded.bytes[0])] = std::uint8_t(encoded.size);
      lasts_[static_cast<unsigned char>(encoded.bytes[encoded.size - 1])] = true;
      forms_[count_++] = Packed(encoded.bytes, encoded.size);
    }
  }

  // The length of the member at text[i], 0 when none is there.
  // Precondition: i < text.size().
  constexpr std::size_t At(std::string_view text, std::size_t i) const {
    const std::size_t size = sizes_[static_cast<unsigned char>(text[i])];
    if (size <= 1) return size;
    if (i + size > text.size()) return 0;
    const std::uint32_t form = Packed(text.data() + i, size);
    for (std::size_t k = 0; k < count_; ++k) {
      if (forms_[k] == form) return size;
    }
    return 0;
  }

  // The same of the member that ends text.
  constexpr std::size_t Before(std::string_view text) const {
    if (text.empty() || !MayEnd(text.back())) return 0;
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
      if (At(text, text.size() - length) == length) return length;
    }
    return 0;
  }

  constexpr bool MayBegin(char c) const { return sizes_[static_cast<unsigned char>(c)] != 0; }
  constexpr bool MayEnd(char c) const { return lasts_[static_cast<unsigned char>(c)]; }

 private:
  static constexpr std::size_t kCapacity = 12;

  static constexpr std::uint32_t Packed(const char* bytes, std::size_t size) {
    std::uint32_t packed = 0;
    for (std::size_t k = 0; k < size; ++k) packed |= std::uint32_t(static_cast<unsigned char>(bytes[k])) << (8 * k);
    return packed;
  }

  std::array<std::uint8_t, 256> sizes_{};  // of the members that start with a byte
  std::array<bool, 256> lasts_{};          // the bytes members end with
  std::uint32_t forms_[kCapacity]{};
  std::size_t count_ = 0;
};

inline constexpr Utf8Set kBlankSet{kBlanks};
inline constexpr Utf8Set kBlankOrMarkSet{kBlanksAndMarks};

}  // namespace internal

constexpr bool IsBlank(char32_t c) {
  for (const char32_t blank : internal::kBlanks) {
    if (c == blank) return true;
  }
  return false;
}

constexpr bool IsDirectionMark(char32_t c) {
  for (const char32_t mark : internal::kDirectionMarks) {
    if (c == mark) return true;
  }
  return false;
}

// The length of the blank at text[i], 0 when there is none.
// Precondition: i < text.size().
constexpr std::size_t BlankAt(std::string_view text, std::size_t i) { return internal::kBlankSet.At(text, i); }

// The length of the blank that ends text, 0 when there is none.
constexpr std::size_t BlankBefore(std::string_view text) { return internal::kBlankSet.Before(text); }

// Whether a byte may begin, or end, a blank.
constexpr bool MayBeginBlank(char c) { return internal::kBlankSet.MayBegin(c); }
constexpr bool MayEndBlank(char c) { return internal::kBlankSet.MayEnd(c); }

// The same of a blank or a mark of direction, which a locale's text may
// hold where it holds a blank.
constexpr std::size_t BlankOrMarkAt(std::string_view text, std::size_t i) {
  return internal::kBlankOrMarkSet.At(text, i);
}
constexpr std::size_t BlankOrMarkBefore(std::string_view text) { return internal::kBlankOrMarkSet.Before(text); }

}  // namespace ambrelon::detail::text
