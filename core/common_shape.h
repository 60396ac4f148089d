// The shapes most time texts have, read in one short pass before the
// general reading: H, HH, H:MM, HH:MM, H:MM:SS and HH:MM:SS, each alone or
// followed by a, p, am or pm in any case, after one blank or none; and,
// where fractions are allowed, H:MM:SS and HH:MM:SS with up to 7 digits of
// a fraction after "." or ",", as logs write them.
//
//   PlainTime t;
//   ReadCommonShape("8:05 pm", t)                             // true, t is 20:05:00
//   ReadCommonShape("8:05 p.m.", t)                           // false: the general reading decides
//   ReadCommonShape<Fractions::kAllowed>("08:05:09.25", t)    // true, t.Nanoseconds() is 250000000
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "always_inline.h"

namespace ambrelon::detail {

// Eight '0' digits, as a word's bytes, the first lowest.
inline constexpr std::uint64_t kEightZeros = 0x3030303030303030u;

// A time on the 24-hour clock, 00:00:00 to 23:59:59, with the first eight
// digits of its fraction, a byte each, the first lowest, 0 past those it
// had: with kEightZeros added, they are text.
struct PlainTime {
  unsigned hour, minute, second;
  std::uint64_t fraction = 0;

  unsigned Nanoseconds() const noexcept {
    unsigned nanoseconds = 0;
    for (int i = 0; i < 8; ++i) nanoseconds = nanoseconds * 10 + unsigned(fraction >> (8 * i) & 0xFF);
    return nanoseconds * 10;
  }
};

// Whether a fraction may follow the seconds. The converter's shortest
// path reads none, which keeps it small enough to be taken in where it is
// called; texts with one take the next path.
enum class Fractions : bool { kNone, kAllowed };

// A separator and two digits, 00 to 59, at p; p then past them.
AMBRELON_ALWAYS_INLINE bool ReadSeparatedTwoDigits(const unsigned char*& p, const unsigned char* end,
                                                   unsigned& field) noexcept {
  if (end - p < 3) return false;
  const unsigned tens = unsigned(p[1]) - '0', ones = unsigned(p[2]) - '0';
  if (tens > 5 || ones > 9) return false;
  field = tens * 10 + ones;
  p += 3;
  return true;
}

// 1 to 7 digits at p, up to the end or to a byte that is no digit, as
// PlainTime::fraction holds them; p then past them. The text before
// p holds at least 8 bytes, as "H:MM:SS." does.
AMBRELON_ALWAYS_INLINE bool ReadFractionDigits(const unsigned char*& p, const unsigned char* end,
                                               std::uint64_t& fraction) noexcept {
  const std::size_t left = std::size_t(end - p);
  if (left - 1 < 7) {
    // Digits to the end, the commonest case, checked at once in the
    // text's last 8 bytes.
    std::uint64_t word;
    std::memcpy(&word, end - 8, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    word >>= 8 * (8 - left);
    const std::uint64_t digits = word ^ kEightZeros;
    const std::uint64_t first = (std::uint64_t(1) << (8 * left)) - 1;
    // A byte's high bit where it is 10 or more: no digit.
    const std::uint64_t high = (((digits & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | digits) & 0x8080808080808080u;
    if ((high & first) == 0) {
      fraction = digits & first;
      p = end;
      return true;
    }
  }
  int count = 0;
  for (; p != end && unsigned(*p) - '0' <= 9; ++p, ++count) {
    if (count == 7) return false;
    fraction |= std::uint64_t(*p - '0') << (8 * count);
  }
  return count > 0;
}

// True with the time when text has one of the shapes and the safe reading
// reads it; false when the general reading must decide, which then gives
// the same time or the reason there is none.
template <Fractions kFractions = Fractions::kNone>
AMBRELON_ALWAYS_INLINE bool ReadCommonShape(std::string_view text, PlainTime& time) noexcept {
  // "12:59:59 pm", or "12:59:59.1234567 pm" with a fraction.
  constexpr std::size_t kLongest = kFractions == Fractions::kAllowed ? 19 : 11;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  if (text.size() - 1 >= kLongest) return false;  // empty, or too long
  unsigned hour = unsigned(*p++) - '0';
  if (hour > 9) return false;
  if (p < end && unsigned(*p) - '0' <= 9) hour = hour * 10 + (unsigned(*p++) - '0');
  unsigned minute = 0, second = 0;
  std::uint64_t fraction = 0;
  if (p != end && *p == ':') {
    if (!ReadSeparatedTwoDigits(p, end, minute)) return false;
    if (p != end && *p == ':') {
      if (!ReadSeparatedTwoDigits(p, end, second)) return false;
      if constexpr (kFractions == Fractions::kAllowed) {
        if (p != end && (*p == '.' || *p == ',')) {
          ++p;
          if (!ReadFractionDigits(p, end, fraction)) return false;
        }
      }
    }
  }
  if (p == end) {
    if (hour > 23) return false;
    time = {hour, minute, second, fraction};
    return true;
  }
  if (*p == ' ' && ++p == end) return false;
  const unsigned letter = *p++ | 0x20u;
  if (letter != 'a' && letter != 'p') return false;
  if (p != end && (*p | 0x20u) == 'm') ++p;
  if (p != end || hour > 12) return false;
  // 12 am is midnight, and pm adds 12 up to noon ("0 pm" is noon too).
  const unsigned hour24 = letter == 'a' ? (hour == 12 ? 0 : hour) : (hour == 12 ? 12 : hour + 12);
  time = {hour24, minute, second, fraction};
  return true;
}

}  // namespace ambrelon::detail
