/*
 * Uppercases a time text, reads it and cuts off its designator. ParseTimeText spreads that reading
 * over its output parameters and leaves them untouched on failure.
 */
#include "time_parser.h"

#include "time_reading.h"

namespace ambrelon::program {

Truth ParseTimeText(std::string& time_text, std::string_view separator, std::int32_t& hour, std::int32_t& minute,
                    std::int32_t& second, std::int32_t& afternoon_offset) {
  const detail::ExactReading reading = ReadTimeText(time_text, separator);
  if (!reading.time) return kFalse;
  // The hour goes out without the afternoon added: "8:00 pm" gives 8 and an offset of 12.
  hour = reading.hour_as_written;
  minute = reading.time->minute();
  second = reading.time->second();
  afternoon_offset = reading.pm ? 12 : 0;
  return kTrue;
}

detail::ExactReading ReadTimeText(std::string& time_text, std::string_view separator) {
  TextUpperInPlace(time_text);
  const detail::ExactReading reading = detail::ReadTimeExact(time_text, separator);
  // The cut does not depend on reading.time, so a rejected time can lose its designator too.
  if (reading.designator_at != std::string::npos) time_text.resize(reading.designator_at);
  return reading;
}

}  // namespace ambrelon::program
