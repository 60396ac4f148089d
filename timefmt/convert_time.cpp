/*
 * Converts a time text, reporting failure as a status. ConvertTime lets ConvertTimeTo write
 * straight into its result's storage and takes the size from the returned end.
 */
#include "ambrelon/convert.h"
#include "timefmt/time_reading.h"

namespace ambrelon {

ConvertedTo ConvertTimeTo(char* out, std::string_view text, const TimeFormat& format, Reading reading,
                          std::string_view separator) noexcept {
  bool blank = false;
  const std::optional<TimeOfDay> time = reading == Reading::kSafe ? ReadTimeSafe(text, separator, blank)
                                                                   : ReadTimeExact(text, separator).time;
  if (blank) return {ConvertStatus::kMissing, out};
  if (!time) return {ConvertStatus::kUnreadable, out};
  // Without this test a 12-hour format with no fields would write just " am" or " pm".
  if (format.fields <= 0) return {ConvertStatus::kNoField, out};
  return {ConvertStatus::kConverted, FormatTimeTo(out, *time, format)};
}

Conversion ConvertTime(std::string_view text, const TimeFormat& format, Reading reading,
                       std::string_view separator) noexcept {
  Conversion converted;
  char* const out = converted.text.data_;
  const ConvertedTo written = ConvertTimeTo(out, text, format, reading, separator);
  converted.status = written.status;
  // On failure the end equals out, so the size becomes 0.
  converted.text.size_ = static_cast<unsigned char>(written.end - out);
  return converted;
}

}  // namespace ambrelon
