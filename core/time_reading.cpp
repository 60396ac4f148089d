#include "time_reading.h"

namespace ambrelon {

TimeReading ReadTime(std::string_view text, const ReadOptions& options) noexcept {
  if (options.reading == Reading::kSafe) return detail::ReadTimeSafe(text, options);
  return {detail::ReadTimeExact(text, options.separator).time};
}

std::string_view Describe(Unreadable why) noexcept {
  switch (why) {
    case Unreadable::kZone:
      return "it has a zone";
    case Unreadable::kCompact:
      return "compact digits";
    case Unreadable::kHourOver12WithAm:
      return "an hour over 12 with am";
    case Unreadable::kHourOver12WithPm:
      return "an hour over 12 with pm";
    case Unreadable::kNotATime:
      break;
  }
  return {};
}

std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options) noexcept {
  return ReadTime(text, options).time;
}

}  // namespace ambrelon
