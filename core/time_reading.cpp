#include "time_reading.h"

namespace ambrelon {

TimeReading ReadTime(std::string_view text, const ReadOptions& options) noexcept {
  if (options.reading == Reading::kSafe) return detail::ReadTimeSafe(text, options);
  return {detail::ReadTimeExact(text, options.separator).time};
}

std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options) noexcept {
  return ReadTime(text, options).time;
}

}  // namespace ambrelon
