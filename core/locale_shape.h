// The commonest shapes of other locales' times, read in one short pass
// before the general reading.
//
//   ReadAnyLocaleShape("오후 8:05:07").Plain()  // 20:05:07
//   PlainTime t;
//   ReadAnyLocaleShape("8:05 xyz", t)           // false: the general reading decides
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common_shape.h"

namespace ambrelon::detail {

// Texts longer than this are no locale's time.
inline constexpr std::size_t kLongestLocaleText = 160;

// A time the one-pass reading gives, in one word, which comes back in a
// register: its hour on the 24-hour clock in byte 0 and its ":MM:SS" in
// bytes 2 to 7, as PlainTime::clock holds them; 0 when it gives none.
struct ShapeTime {
  std::uint64_t bits = 0;

  explicit operator bool() const noexcept { return bits != 0; }
  PlainTime Plain() const noexcept { return {unsigned(bits & 0xFF), bits & ~std::uint64_t(0xFFFF)}; }
};

// A word as a locale writes it, before or after H:MM or H:MM:SS, all
// digits of one system; or those digits alone, of a system past ASCII.
// The time ReadTimeInAnyLocale gives, when the text is not all ASCII;
// none when the general reading must decide.
ShapeTime ReadAnyLocaleShape(std::string_view text) noexcept;

// The same as a PlainTime, whose fraction (these shapes have none) is 0:
// true with it.
inline bool ReadAnyLocaleShape(std::string_view text, PlainTime& time) noexcept {
  const ShapeTime read = ReadAnyLocaleShape(text);
  if (read) time = read.Plain();
  return bool(read);
}

}  // namespace ambrelon::detail
