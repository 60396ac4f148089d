#include "timefmt/clock_render.h"

#include "support/number.h"
#include "timefmt/time_parser.h"

namespace ambrelon {
namespace {

constexpr std::int32_t kShortHourBit = 4;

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

// The hour with one digit at least under the short hour bit, else two;
// minutes and seconds with two.
std::string NumericFields(std::int32_t format_code, std::int32_t hour, std::int32_t minute,
                          std::int32_t second) {
  const std::int32_t field_count = format_code & ~kShortHourBit;
  std::string fields;
  if (field_count > 0) AppendNumber(fields, hour, (format_code & kShortHourBit) ? 1 : 2);
  if (field_count > 1) {
    fields.push_back(':');
    AppendNumber(fields, minute, 2);
  }
  if (field_count > 2) {
    fields.push_back(':');
    AppendNumber(fields, second, 2);
  }
  return fields;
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
  return NumericFields(format_code, time.hour + time.afternoon_offset, time.minute, time.second);
}

std::string FormatStandard(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  ParsedTime time;
  if (!Parse(time_text, separator, time)) return {};
  if (time.afternoon_offset == 0 && time.hour == 0) time.hour = 12;
  std::string line = NumericFields(format_code, time.hour, time.minute, time.second);
  line.append(time.afternoon_offset != 0 ? " pm" : " am");
  return line;
}

}  // namespace ambrelon
