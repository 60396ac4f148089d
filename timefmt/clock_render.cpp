#include "timefmt/clock_render.h"

#include "timefmt/time_parser.h"

namespace ambrelon {
namespace {

struct ParsedTime {
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
  std::int32_t afternoon_offset = 0;
};

bool Parse(std::string& time_text, const OptionalText& separator, ParsedTime& time) {
  const std::string_view used = ArgumentOmitted(separator) ? std::string_view(":") : *separator;
  return ParseTimeText(time_text, used, time.hour, time.minute, time.second, time.afternoon_offset) != kFalse;
}

// Writes value in decimal with at least min_digits digits (at most 2), as
// FormatNumber does for a mask of that many zeros; returns the end.
char* WriteNumber(char* out, std::int32_t value, int min_digits) {
  char digits[10];
  int count = 0;
  std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  for (int i = count; i < min_digits; ++i) *out++ = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The numeric fields the code selects: the hour with one digit at least
// under the short hour bit, else two; minutes and seconds with two. Then
// the designator, if any.
std::string Render(std::int32_t format_code, std::int32_t hour, std::int32_t minute, std::int32_t second,
                   std::string_view designator) {
  char line[3 * 12 + 2 + 3];  // three signed 10-digit numbers, two colons, " am"
  char* end = line;
  const std::int32_t field_count = FieldCountOf(format_code);
  if (field_count > 0) end = WriteNumber(end, hour, (format_code & kShortHourBit) ? 1 : 2);
  if (field_count > 1) {
    *end++ = ':';
    end = WriteNumber(end, minute, 2);
  }
  if (field_count > 2) {
    *end++ = ':';
    end = WriteNumber(end, second, 2);
  }
  for (char c : designator) *end++ = c;
  return std::string(line, end);
}

}  // namespace

std::string FormatMilitary(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  ParsedTime time;
  if (!Parse(time_text, separator, time)) return {};
  // 12 am and a plain 12 are midnight; 12 pm is noon.
  if (time.hour == 12) {
    if (time.afternoon_offset == 0) time.hour = 0;
    time.afternoon_offset = 0;
  }
  return Render(format_code, time.hour + time.afternoon_offset, time.minute, time.second, {});
}

std::string FormatStandard(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  ParsedTime time;
  if (!Parse(time_text, separator, time)) return {};
  if (time.afternoon_offset == 0 && time.hour == 0) time.hour = 12;
  return Render(format_code, time.hour, time.minute, time.second, time.afternoon_offset != 0 ? " pm" : " am");
}

}  // namespace ambrelon
