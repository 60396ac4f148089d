#include "float_env.h"

#include <cfenv>

namespace ambrelon::detail {

#if defined(__i386__) || defined(__x86_64__)

namespace {

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

// Bit 6 is reserved and reads back as 1 whatever was loaded.
bool IsRunControlWord(std::uint16_t word) { return (word | 0x40) == (kRunControlWord | 0x40); }

}  // namespace

void LoadFloatingPointSettings() { LoadControlWord(kRunControlWord); }

std::uint16_t ReadControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// Only the x87 unit computes on long double, so its control word is all
// the state there is to hold. Loading it costs more than reading it.
ExtendedPrecisionScope::ExtendedPrecisionScope() : saved_(ReadControlWord()) {
  if (!IsRunControlWord(saved_)) LoadControlWord(kRunControlWord);
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
  if (!IsRunControlWord(saved_)) LoadControlWord(saved_);
}

#else

void LoadFloatingPointSettings() {
  std::fenv_t previous;
  std::feholdexcept(&previous);  // masks every exception
  std::fesetround(FE_TONEAREST);
}

std::uint16_t ReadControlWord() { return 0; }

ExtendedPrecisionScope::ExtendedPrecisionScope() : saved_(std::uint16_t(std::fegetround())) {
  if (saved_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
  if (saved_ != FE_TONEAREST) std::fesetround(saved_);
}

#endif

}  // namespace ambrelon::detail
