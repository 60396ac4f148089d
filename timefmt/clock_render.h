// Rendering a time of day on the 24-hour and the 12-hour clock.
//
// The format code selects the fields: with the bit of value 4 cleared, more
// than 0 writes the hour, more than 1 the minutes, more than 2 the seconds;
// the bit of value 4 writes the hour without a leading zero. So 1 HH,
// 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS; 0, 4 and negative codes write
// no field. The separator (":" when omitted) only governs how the time text
// is read; the output always uses ":".
#pragma once

#include <cstdint>
#include <string>

#include "support/text.h"

namespace ambrelon {

// Set: the hour is written without a leading zero.
inline constexpr std::int32_t kShortHourBit = 4;

// How many numeric fields a format code writes; 0 or less writes none.
constexpr std::int32_t FieldCountOf(std::int32_t format_code) { return format_code & ~kShortHourBit; }

// "20:00:00" for 8:00 pm and code 3; the empty text for an unreadable time.
std::string FormatMilitary(std::string& time_text, std::int32_t format_code,
                           OptionalText separator = std::nullopt);

// "08:00:00 pm" for 8:00 pm and code 3; the designator is always written,
// even when the code writes no field. The empty text for an unreadable time.
std::string FormatStandard(std::string& time_text, std::int32_t format_code,
                           OptionalText separator = std::nullopt);

}  // namespace ambrelon
