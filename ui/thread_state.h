// The library's per-thread record, prepared by start-up before the main flow
// runs and released after it.
#pragma once

#include <cstdint>

namespace ambrelon::program {

// The character set of texts where they cross to the user interface.
inline constexpr std::uint32_t kAnsiCodePage = 0;      // the system's ANSI code page
inline constexpr std::uint32_t kUtf8CodePage = 65001;  // UTF-8

struct ThreadState {
  std::uint32_t code_page;
};

// False when the record or its slot cannot be had.
bool SetUpThreadState(std::uint32_t code_page);
void ReleaseThreadState();

// The calling thread's record; nullptr when none is set up.
const ThreadState* CurrentThreadState();

}  // namespace ambrelon::program
