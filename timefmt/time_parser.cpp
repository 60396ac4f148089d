/*
 * Parses a time text and edits it in place: uppercase first, then read, then cut at the
 * designator.
 */
#include "timefmt/time_parser.h"

#include "timefmt/time_reading.h"

namespace ambrelon {

std::optional<TimeOfDay> ReadTimeText(std::string& time_text, std::string_view separator) {
  TextUpperInPlace(time_text);
  const ExactReading reading = ReadTimeExact(time_text, separator);
  // The cut doesn't depend on success: "13:05 PM" is refused yet left as "13:05".
  if (reading.designator_at != std::string::npos) time_text.resize(reading.designator_at);
  return reading.time;
}

Truth ParseTimeText(std::string& time_text, std::string_view separator, std::int32_t& hour,
                    std::int32_t& minute, std::int32_t& second, std::int32_t& afternoon_offset) {
  const std::optional<TimeOfDay> time = ReadTimeText(time_text, separator);
  // A refused time leaves the four outputs untouched.
  if (!time) return kFalse;
  hour = time->hour;
  minute = time->minute;
  second = time->second;
  afternoon_offset = time->designator == Designator::kPm ? 12 : 0;
  return kTrue;
}

}  // namespace ambrelon
