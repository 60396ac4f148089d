// Process start-up and shutdown around the main flow.
#pragma once

namespace ambrelon::program {

// Prepares the per-thread state, the floating-point settings and the two
// format settings, runs ProgramMain once and ends the process with its
// result. Command-line arguments change nothing.
[[noreturn]] void ProcessEntry();

}  // namespace ambrelon::program
