// The process's floating-point settings: round to nearest with ties to
// even, full 64-bit significand, every exception masked.
#pragma once

#include <cstdint>

namespace ambrelon {

// The x87 control word that stands for the settings above.
inline constexpr std::uint16_t kRunControlWord = 0x133F;

void LoadFloatingPointSettings();

// The current x87 control word; 0 on processors without one.
std::uint16_t ReadControlWord();

}  // namespace ambrelon
