// Rendering a time as the program's format codes lay it out, a code that
// writes no field included: the 12-hour clock then writes " am" alone.
//
//   char out[TimeText::kCapacity];
//   char* end = WriteTime(out, time, Clock::k12Hour, LayoutOfCode(6));  // "8:00 pm"
#pragma once

#include <ambrelon/format.h>

#include <cstdint>
#include <string_view>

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

// Writes at most TimeText::kCapacity characters, the time's zone after
// them when it has one; returns their end.
char* WriteTime(char* out, const TimeOfDay& time, Clock clock, Layout layout) noexcept;

}  // namespace ambrelon::detail
