// The shapes most time texts have, read in one short pass before the
// general reading: H, HH, H:MM, HH:MM, H:MM:SS and HH:MM:SS, each alone or
// followed by a, p, am or pm in any case, after one blank or none.
//
//   PlainTime t;
//   ReadCommonShape("8:05 pm", t)   // true, t is 20:05:00
//   ReadCommonShape("8:05 p.m.", t) // false: the general reading decides
#pragma once

#include <string_view>

#include "always_inline.h"

namespace ambrelon::detail {

// A time on the 24-hour clock, 00:00:00 to 23:59:59.
struct PlainTime {
  unsigned hour, minute, second;
};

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

// True with the time when text has one of the shapes and the safe reading
// reads it; false when the general reading must decide, which then gives
// the same time or the reason there is none.
AMBRELON_ALWAYS_INLINE bool ReadCommonShape(std::string_view text, PlainTime& time) noexcept {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  if (text.size() - 1 > 10) return false;  // empty, or longer than "12:59:59 pm"
  unsigned hour = unsigned(*p++) - '0';
  if (hour > 9) return false;
  if (p < end && unsigned(*p) - '0' <= 9) hour = hour * 10 + (unsigned(*p++) - '0');
  unsigned minute = 0, second = 0;
  if (p != end && *p == ':') {
    if (!ReadSeparatedTwoDigits(p, end, minute)) return false;
    if (p != end && *p == ':' && !ReadSeparatedTwoDigits(p, end, second)) return false;
  }
  if (p == end) {
    if (hour > 23) return false;
    time = {hour, minute, second};
    return true;
  }
  if (*p == ' ' && ++p == end) return false;
  const unsigned letter = *p++ | 0x20u;
  if (letter != 'a' && letter != 'p') return false;
  if (p != end && (*p | 0x20u) == 'm') ++p;
  if (p != end || hour > 12) return false;
  // 12 am is midnight, and pm adds 12 up to noon ("0 pm" is noon too).
  const unsigned hour24 = letter == 'a' ? (hour == 12 ? 0 : hour) : (hour == 12 ? 12 : hour + 12);
  time = {hour24, minute, second};
  return true;
}

}  // namespace ambrelon::detail
