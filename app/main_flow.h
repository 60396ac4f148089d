// The program's own logic: ask for a format, convert the sample times, show
// the result.
#pragma once

#include <cstdint>

namespace ambrelon::program {

// Prompts, sets gMilitaryMode and gFormatCode from the answer, converts the
// five sample times and shows them in one message. Always returns 0.
std::int32_t ProgramMain();

}  // namespace ambrelon::program
