// The process's floating-point settings: round to nearest with ties to
// even, full 64-bit significand, every exception masked.
#pragma once

#include <cstdint>

namespace ambrelon::detail {

// The x87 control word that stands for the settings above.
inline constexpr std::uint16_t kRunControlWord = 0x133F;

void LoadFloatingPointSettings();

// The current x87 control word; 0 on processors without one.
std::uint16_t ReadControlWord();

// Holds the settings above for its lifetime and then gives the calling
// thread back its own, so that library callers need not load them.
class ExtendedPrecisionScope {
 public:
  ExtendedPrecisionScope();
  ~ExtendedPrecisionScope();
  ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
  ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace ambrelon::detail
