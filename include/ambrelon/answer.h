// The format as typed at the Ambrelon program's prompt: its own rule, for
// callers that take the same answers.
//
//   #include <ambrelon/answer.h>
//   std::optional<ambrelon::TimeFormat> f = ambrelon::FormatFromAnswer("3M");  // HH:MM:SS, 24-hour
//   ambrelon::FormatFromAnswer("M");                                          // no value: no field
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ambrelon/format.h"

namespace ambrelon {
inline namespace v1 {

// A format code as the prompt offers it: 1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H,
// 6 H:MM, 7 H:MM:SS. Its 4 bit shortens the hour and the rest counts the
// fields, three at most: 8 is 3 and 12 is 7. No value for 0, 4 and
// negative codes, which write no field.
constexpr std::optional<TimeFormat> FormatFromCode(std::int32_t code, Clock clock) noexcept {
  const std::int32_t fields = code & ~std::int32_t(4);
  if (fields <= 0) return std::nullopt;
  return TimeFormat{clock, fields >= 3 ? Fields::kHourMinuteSecond : Fields(fields), (code & 4) != 0, FractionDigits()};
}

// An M or m anywhere asks for the 24-hour clock, and the rest is read as a
// number and rounded to the nearest code, ties to even: "3M", "m3" and
// "3.0m" are all HH:MM:SS on the 24-hour clock, "2.5" is code 2, and no
// number is code 0, so no value.
std::optional<TimeFormat> FormatFromAnswer(std::string_view answer) noexcept;

}  // namespace v1
}  // namespace ambrelon
