// One line of the result message: a time rendered under the user's choice.
#pragma once

#include <cstdint>
#include <string>

namespace ambrelon::program {

// The user's choice, set once by the main flow: non-zero for 24-hour output,
// and the format code (see clock_render.h). Both start at 0.
extern std::int32_t gMilitaryMode;
extern std::int32_t gFormatCode;

// CR LF followed by the rendered time, or the empty text when the time is
// unreadable or the code writes nothing, so lines join by concatenation.
std::string FormatTimeLine(std::string& time_text);

}  // namespace ambrelon::program
