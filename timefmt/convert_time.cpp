#include "ambrelon/convert.h"
#include "timefmt/time_reading.h"

namespace ambrelon {

Conversion ConvertTime(std::string_view text, const TimeFormat& format, Reading reading,
                       std::string_view separator) {
  bool blank = false;
  const std::optional<TimeOfDay> time = reading == Reading::kSafe ? ReadTimeSafe(text, separator, blank)
                                                                   : ReadTimeExact(text, separator).time;
  if (blank) return {ConvertStatus::kMissing, {}};
  if (!time) return {ConvertStatus::kUnreadable, {}};
  if (format.fields <= 0) return {ConvertStatus::kNoField, {}};
  return {ConvertStatus::kConverted, FormatTime(*time, format)};
}

}  // namespace ambrelon
