// Rendering a time text on the 24-hour and the 12-hour clock: the program's
// own form of FormatTime (see <ambrelon/format.h>).
//
// The format code selects the fields as FormatFromCode reads it: 1 HH,
// 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS; 0, 4 and negative codes
// write no field. The separator (":" when omitted) only governs how the
// time text is read; the output always uses ":".
#pragma once

#include <cstdint>
#include <string>

#include "text.h"

namespace ambrelon::program {

// "20:00:00" for 8:00 pm and code 3; the empty text for an unreadable time.
std::string FormatMilitary(std::string& time_text, std::int32_t format_code, OptionalText separator = std::nullopt);

// "08:00:00 pm" for 8:00 pm and code 3; the designator is always written,
// even when the code writes no field. The empty text for an unreadable time.
std::string FormatStandard(std::string& time_text, std::int32_t format_code, OptionalText separator = std::nullopt);

}  // namespace ambrelon::program
