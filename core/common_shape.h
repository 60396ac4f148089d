// The shapes most time texts have, read in one short pass before the
// general reading: H:MM, HH:MM, H:MM:SS and HH:MM:SS, each alone or
// followed by a, p, am or pm in any case, after one blank or none; H and
// HH followed by one of those (alone they are bare numbers); and
// H:MM:SS and HH:MM:SS with up to 7 digits of a fraction after "." or ",",
// as logs write them.
//
//   PlainTime t;
//   ReadCommonShape("8:05 pm", t)       // true, t is 20:05:00
//   ReadCommonShape("8:05 p.m.", t)     // false: the general reading decides
//   ReadCommonShape("08:05:09.25", t)   // true, t.Nanoseconds() is 250000000
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "always_inline.h"
#include "ambrelon_text/clock.h"
#include "ambrelon_text/words.h"

namespace ambrelon::detail {

// Eight '0' digits, as a word's bytes, the first lowest.
inline constexpr std::uint64_t kEightZeros = 0x3030303030303030u;

// "00:00:00" as a word's bytes, the first lowest.
inline constexpr std::uint64_t kClockZeros = 0x30303A30303A3030u;

// Of the bytes of a word less kClockZeros (by exclusive or), the high bit
// of each that "HH:MM:SS" does not allow there: a digit, a colon, a digit
// from 0 to 5 for the tens of minutes and seconds. Of "08:35:60" it is
// 0x80 << 48, byte 6's: the 6.
constexpr std::uint64_t ClockMisfits(std::uint64_t fields) noexcept {
  return (((fields & 0x7F7F7F7F7F7F7F7Fu) + 0x767A7F767A7F7676u) | fields) & 0x8080808080808080u;
}

// ":MM:SS" as PlainTime::clock holds it, for minute and second 0 to 59.
constexpr std::uint64_t ClockText(unsigned minute, unsigned second) noexcept {
  return 0x30303A30303A0000u | std::uint64_t(minute / 10) << 24 | std::uint64_t(minute % 10) << 32 |
         std::uint64_t(second / 10) << 48 | std::uint64_t(second % 10) << 56;
}

// A time on the 24-hour clock, 00:00:00 to 23:59:59: its hour; its minute
// and second as the text ":MM:SS" in bytes 2 to 7 of a word, the first
// lowest, as "HH:MM:SS" is written, and 0 in bytes 0 and 1; and the first
// eight digits of its fraction, a byte each, the first lowest, 0 past
// those it had: with kEightZeros added, they are text.
struct PlainTime {
  unsigned hour;
  std::uint64_t clock;
  std::uint64_t fraction = 0;

  unsigned Minute() const noexcept { return unsigned(clock >> 24 & 0xF) * 10 + unsigned(clock >> 32 & 0xF); }
  unsigned Second() const noexcept { return unsigned(clock >> 48 & 0xF) * 10 + unsigned(clock >> 56 & 0xF); }

  unsigned Nanoseconds() const noexcept {
    unsigned nanoseconds = 0;
    for (int i = 0; i < 8; ++i) nanoseconds = nanoseconds * 10 + unsigned(fraction >> (8 * i) & 0xFF);
    return nanoseconds * 10;
  }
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

// 1 to 7 digits at p, up to the end or to a byte that is no digit, as
// PlainTime::fraction holds them; p then past them. The text before
// p holds at least 8 bytes, as "H:MM:SS." does.
AMBRELON_ALWAYS_INLINE bool ReadFractionDigits(const unsigned char*& p, const unsigned char* end,
                                               std::uint64_t& fraction) noexcept {
  const std::size_t left = std::size_t(end - p);
  if (left - 1 < 7) {
    // Digits to the end, the commonest case, checked at once in the
    // text's last 8 bytes.
    std::uint64_t word = text::LoadLittle<std::uint64_t>(end - 8);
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

// "12:59:59.1234567 pm".
inline constexpr std::size_t kLongestShape = 19;

// The designator after a time's fields, in the size bytes of rest, the
// first lowest: none, or a, p, am or pm in any case after one blank or
// none. True with the hour on the 24-hour clock when hour (0 to 99) fits.
AMBRELON_ALWAYS_INLINE bool ReadDesignatorWord(std::uint64_t rest, std::size_t size, unsigned& hour) noexcept {
  if (size == 0) return hour <= 23;
  if ((rest & 0xFF) == ' ') {
    rest >>= 8;
    --size;
  }
  if (size - 1 >= 2 || hour > 12) return false;
  // In lower case, and "a" and "p" as "am" and "pm".
  const std::uint32_t word =
      size == 2 ? (std::uint32_t(rest) | 0x2020u) & 0xFFFFu : (std::uint32_t(rest) & 0xFFu) | 0x6D20u;
  if (word != 0x6D61u && word != 0x6D70u) return false;  // "am", "pm"
  // 12 am is midnight, and pm adds 12 up to noon ("0 pm" is noon too).
  hour = text::Hour24(hour, word == 0x6D70u);
  return true;
}

// What ReadFractionWord reads, small enough to come back in registers.
struct FractionAndHour {
  std::uint64_t fraction;  // as PlainTime holds it
  unsigned hour;           // on the 24-hour clock
  bool read;
};

// A fraction's 1 to 7 digits, a byte each, in the size bytes of rest,
// the first lowest, and the designator after them, after an hour (0 to
// 99) as ReadCommonShapeWords read it. Kept out of line, so that the
// reading of the texts without a fraction stays small.
[[gnu::noinline]] inline FractionAndHour ReadFractionWord(std::uint64_t rest, std::size_t size,
                                                          unsigned hour) noexcept {
  const std::uint64_t digits = rest ^ kEightZeros;
  const std::uint64_t no_digit = (((digits & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | digits) & 0x8080808080808080u;
  const int count = std::countr_zero(no_digit) / 8;  // the 0 after the text stops it
  if (count == 0) return {0, hour, false};
  size -= std::size_t(count);
  const bool read = size <= 3 && ReadDesignatorWord(rest >> (8 * count), size, hour);
  return {digits & ((std::uint64_t(1) << (8 * count)) - 1), hour, read};
}

// The reading of a text of 1 to 15 bytes on a little-endian machine, as
// ReadCommonShapeBytes reads it, from two words of its bytes: a one-digit
// hour is given a leading '0', the fields are then checked against
// "00:00:00" all at once, and what follows them is read from the words.
AMBRELON_ALWAYS_INLINE bool ReadCommonShapeWords(std::string_view text, PlainTime& time) noexcept {
  const char* const p = text.data();
  std::size_t size = text.size();
  // The text's bytes, zero past its end; loads that overlap read no byte
  // outside it. On this little-endian path they are plain copies, which
  // GCC schedules into fewer instructions here than the text layer's
  // BytesAt (a few a text).
  const auto load = [p](std::size_t at, auto word) {
    std::memcpy(&word, p + at, sizeof word);
    return std::uint64_t(word);
  };
  // A digit first, tested before any load, which texts of other forms
  // then skip.
  if (unsigned(std::uint8_t(p[0])) - '0' > 9) return false;
  std::uint64_t low, high = 0;
  if (size > 8) {
    low = load(0, std::uint64_t());
    // 128 - 8 * size bits, 8 to 56: the same count modulo 64, which a
    // shift takes as it is.
    high = load(size - 8, std::uint64_t()) >> ((0 - 8 * size) & 63);
  } else if (size >= 4) {
    low = load(0, std::uint32_t()) | load(size - 4, std::uint32_t()) << (8 * size - 32);
  } else if (size >= 2) {
    low = load(0, std::uint16_t()) | load(size - 2, std::uint16_t()) << (8 * size - 16);
  } else {
    return false;  // a digit alone is a bare number
  }
  if ((low >> 8 & 0xFF) - '0' > 9) {
    high = high << 8 | low >> 56;
    low = low << 8 | '0';
    ++size;
  }
  // Bytes past the end are 0, which "00:00:00" allows nowhere.
  const std::uint64_t fields = low ^ kClockZeros;
  const std::uint64_t over = ClockMisfits(fields);
  // "HH", "HH:MM" or "HH:MM:SS", and the bytes after them; the fields
  // the text has not are ":00".
  // "HH:MM:SS", the commonest, tested first.
  std::size_t read = 8;
  std::uint64_t clock = low & ~std::uint64_t(0xFFFF), rest = high;
  if (over != 0) {
    const bool minutes = (over & 0x8080808080u) == 0;
    read = minutes ? 5 : 2;
    clock = minutes ? (low & 0xFFFFFF0000u) | (ClockText(0, 0) & ~0xFFFFFFFFFFu) : ClockText(0, 0);
    rest = minutes ? low >> 40 : low >> 16;
  }
  unsigned hour = unsigned(fields & 0xFF) * 10 + unsigned(fields >> 8 & 0xFF);
  size -= read;
  if (read == 8 && ((rest & 0xFF) == '.' || (rest & 0xFF) == ',')) {
    const FractionAndHour fraction = ReadFractionWord(rest >> 8, size - 1, hour);
    time = {fraction.hour, clock, fraction.fraction};
    return fraction.read;
  }
  // An hour alone is a bare number, which the general reading refuses.
  if (size > 3 || (size == 0 && read == 2) || !ReadDesignatorWord(rest, size, hour)) return false;
  time = {hour, clock, 0};
  return true;
}

// The reading byte by byte, for any text of 1 to kLongestShape bytes.
AMBRELON_ALWAYS_INLINE bool ReadCommonShapeBytes(std::string_view text, PlainTime& time) noexcept {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  unsigned hour = unsigned(*p++) - '0';
  if (hour > 9) return false;
  if (p < end && unsigned(*p) - '0' <= 9) hour = hour * 10 + (unsigned(*p++) - '0');
  unsigned minute = 0, second = 0;
  std::uint64_t fraction = 0;
  if (p == end) return false;  // a bare number, which the general reading refuses
  if (*p == ':') {
    if (!ReadSeparatedTwoDigits(p, end, minute)) return false;
    if (p != end && *p == ':') {
      if (!ReadSeparatedTwoDigits(p, end, second)) return false;
      if (p != end && (*p == '.' || *p == ',')) {
        ++p;
        if (!ReadFractionDigits(p, end, fraction)) return false;
      }
    }
  }
  if (p == end) {
    if (hour > 23) return false;
    time = {hour, ClockText(minute, second), fraction};
    return true;
  }
  if (*p == ' ' && ++p == end) return false;
  const unsigned letter = *p++ | 0x20u;
  if (letter != 'a' && letter != 'p') return false;
  if (p != end && (*p | 0x20u) == 'm') ++p;
  if (p != end || hour > 12) return false;
  // 12 am is midnight, and pm adds 12 up to noon ("0 pm" is noon too).
  const unsigned hour24 = text::Hour24(hour, letter == 'p');
  time = {hour24, ClockText(minute, second), fraction};
  return true;
}

// The texts of 1 to kLongestShort bytes, all but the longest with a
// fraction, as ReadCommonShape reads them, false for any other: on a
// little-endian machine, small enough to be taken in where it is called.
inline constexpr std::size_t kLongestShort = 15;

AMBRELON_ALWAYS_INLINE bool ReadShortCommonShape(std::string_view text, PlainTime& time) noexcept {
  if (text.size() - 1 >= kLongestShort) return false;  // empty, or too long
  if constexpr (std::endian::native == std::endian::little) {
    return ReadCommonShapeWords(text, time);
  } else {
    return ReadCommonShapeBytes(text, time);
  }
}

// True with the time when text has one of the shapes and the safe reading
// reads it; false when the general reading must decide, which then gives
// the same time or the reason there is none.
AMBRELON_ALWAYS_INLINE bool ReadCommonShape(std::string_view text, PlainTime& time) noexcept {
  if (text.size() <= kLongestShort) return ReadShortCommonShape(text, time);
  return text.size() <= kLongestShape && ReadCommonShapeBytes(text, time);
}

}  // namespace ambrelon::detail
