#include "ambrelon/convert.h"
#include "timefmt/time_reading.h"

namespace ambrelon {

Conversion ConvertTime(std::string_view text, const TimeFormat& format, Reading reading,
                       std::string_view separator) {
  if (reading == Reading::kSafe && IsBlankText(text)) return {ConvertStatus::kMissing, {}};
  const std::optional<TimeOfDay> time = ParseTime(text, reading, separator);
  if (!time) return {ConvertStatus::kUnreadable, {}};
  if (format.fields <= 0) return {ConvertStatus::kNoField, {}};
  return {ConvertStatus::kConverted, FormatTime(*time, format)};
}

}  // namespace ambrelon
