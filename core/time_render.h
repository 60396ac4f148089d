// Rendering a time as the program's format codes lay it out, a code that
// writes no field included: the 12-hour clock then writes " am" alone.
//
//   char out[TimeText::kCapacity];
//   char* end = WriteTime(out, time, Clock::k12Hour, LayoutOfCode(6));  // "8:00 pm"
#pragma once

#include <ambrelon/convert.h>
#include <ambrelon/format.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "always_inline.h"
#include "common_shape.h"
#include "time_access.h"

namespace ambrelon::detail {

struct Layout {
  int fields;  // 0 to 3
  bool short_hour;
  int fraction_digits = 0;  // 0 to 9, written after the seconds
};

// The code's 4 bit shortens the hour; the rest counts the fields.
constexpr Layout LayoutOfCode(std::int32_t code) noexcept {
  const std::int32_t fields = code & ~std::int32_t(4);
  return Layout{fields <= 0 ? 0 : fields >= 3 ? 3 : int(fields), (code & 4) != 0, 0};
}

constexpr Layout LayoutOf(const TimeFormat& format) noexcept {
  const int fields = int(format.fields);
  return Layout{fields < 1 ? 1 : fields > 3 ? 3 : fields, format.short_hour, format.fraction.count()};
}

// The answer without its M and m letters, read as a number and rounded to
// the nearest integer, ties to even: "3M" gives 3, "2.5" 2, "x" 0.
std::int32_t FormatCodeOfAnswer(std::string_view answer);

// "00" to "99", so that a field is written without dividing.
inline constexpr struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
} kDigitPairs;

// 0 to 99 in two digits, or in one below 10 when short.
AMBRELON_ALWAYS_INLINE char* WriteField(char* out, unsigned value, bool short_field) noexcept {
  const char* pair = kDigitPairs.text + 2 * value;
  if (value >= 10 || !short_field) *out++ = pair[0];
  *out++ = pair[1];
  return out;
}

// The fields a layout selects, with the hour as given: "08:05:09".
AMBRELON_ALWAYS_INLINE char* WriteFields(char* out, unsigned hour, unsigned minute, unsigned second,
                                         const Layout& layout) noexcept {
  if (layout.fields > 0) out = WriteField(out, hour, layout.short_hour);
  if (layout.fields > 1) {
    *out++ = ':';
    out = WriteField(out, minute, false);
  }
  if (layout.fields > 2) {
    *out++ = ':';
    out = WriteField(out, second, false);
  }
  return out;
}

AMBRELON_ALWAYS_INLINE char* WriteDesignator(char* out, bool pm) noexcept {
  out[0] = ' ';
  out[1] = pm ? 'p' : 'a';
  out[2] = 'm';
  return out + 3;
}

AMBRELON_ALWAYS_INLINE std::uint64_t DigitPairWord(unsigned value) noexcept {
  std::uint16_t word;
  std::memcpy(&word, kDigitPairs.text + 2 * value, sizeof word);
  return word;
}

// How the converters' short paths write a time, worked out once from its
// format: "HH:MM:SS" is 8 bytes of fields.
struct PlainLayout {
  std::uint8_t fields_size;      // 2, 5 or 8
  std::uint8_t fraction_size;    // the "." and its digits; 0 unless the seconds are written
  std::uint8_t designator_size;  // " am": 3 on the 12-hour clock, else 0
  bool short_hour;
};

// The hour each clock writes for the hours 0 to 23: on 24 hours, then on
// 12 from 24, 8 times the size of the designator it writes, so that the
// layout of 4 bytes is passed in one register.
inline constexpr struct ClockHours {
  unsigned char hour[48];
  constexpr ClockHours() : hour() {
    for (unsigned h = 0; h < 24; ++h) {
      hour[h] = static_cast<unsigned char>(h);
      hour[24 + h] = static_cast<unsigned char>(h > 12 ? h - 12 : h == 0 ? 12 : h);
    }
  }
} kClockHours;

// The fields counted as LayoutOf counts them, 1 for fewer and 3 for more,
// each size chosen with no branch: ConvertTime works this out each call.
constexpr PlainLayout PlainLayoutOf(const TimeFormat& format) noexcept {
  const unsigned fields = unsigned(format.fields);
  const bool seconds = fields >= 3;
  const int digits = format.fraction.count();
  return PlainLayout{std::uint8_t(seconds ? 8 : fields == 2 ? 5 : 2),
                     std::uint8_t(seconds && digits > 0 ? 1 + digits : 0),
                     std::uint8_t(format.clock == Clock::k12Hour ? 3 : 0), format.short_hour};
}

// A time without zone or a written form of its own, as WriteTime writes
// it, for the paths that read such times directly, with no branch on the
// layout: the hour's digits and the time's ":MM:SS" are put together in
// one word and stored at once; the fraction's "." and digits, and the
// designator, are stored whether the layout writes them or not, and out
// then moves past what it writes. out must have room for 22 characters,
// those past the end it returns among them.
AMBRELON_ALWAYS_INLINE char* WritePlainTime(char* out, PlainTime time, PlainLayout layout) noexcept {
  const unsigned hour24 = time.hour;
  const unsigned hour = kClockHours.hour[8 * layout.designator_size + hour24];
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t fields = DigitPairWord(hour) | time.clock;
    std::size_t size = layout.fields_size;
    if (layout.short_hour && hour < 10) {
      fields >>= 8;
      --size;
    }
    std::memcpy(out, &fields, sizeof fields);
    out += size;
  } else {
    out = WriteFields(out, hour, time.Minute(), time.Second(), Layout{(layout.fields_size + 1) / 3, layout.short_hour});
  }
  out[0] = '.';
  std::uint64_t digits = time.fraction + 0x3030303030303030u;  // each byte 0 to 9: no carry
  if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
  std::memcpy(out + 1, &digits, sizeof digits);
  out[9] = '0';  // the ninth digit: the fractions read here have fewer
  out += layout.fraction_size;
  std::memcpy(out, hour24 >= 12 ? " pm" : " am", 4);
  return out + layout.designator_size;
}

// Writes at most TimeText::kCapacity characters, the time's zone after
// them when it has one; returns their end. The 12-hour clock writes the
// time as the program's reading found it where written says so.
char* WriteTime(char* out, const TimeOfDay& time, Clock clock, Layout layout,
                Written written = Written::kAsMeant) noexcept;

// WriteTime into a buffer of size characters, as FormatTimeTo writes.
FormatToResult WriteTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format,
                           Written written) noexcept;

struct CivilDate;

// A pattern's date directives (%Y %m %d %F %y %b %B %a %A %e %j, and %-m
// %-d), which a time alone leaves empty.
bool IsDateDirective(char letter) noexcept;
bool PatternWritesDate(std::string_view pattern) noexcept;

// A pattern ReadPattern accepted, filled in with the date and the time:
// at most TimeText::kCapacity characters, their count returned.
//   WriteDatedPattern(out, {2024, 3, 1}, 20:05, "%FT%T")  // "2024-03-01T20:05:00"
std::size_t WriteDatedPattern(char* out, const CivilDate& date, const TimeOfDay& time,
                              std::string_view pattern) noexcept;

}  // namespace ambrelon::detail
