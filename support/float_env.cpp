/*
 * Sets and reads the floating-point mode, on x86 through the x87 control word and elsewhere
 * through the standard fenv functions.
 */
#include "support/float_env.h"

#include <cfenv>

namespace ambrelon {

#if defined(__i386__) || defined(__x86_64__)

void LoadFloatingPointSettings() {
  // fldcw loads from memory only, hence the local copy.
  const std::uint16_t word = kRunControlWord;
  asm volatile("fldcw %0" : : "m"(word));
}

std::uint16_t ReadControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

#else

void LoadFloatingPointSettings() {
  std::fenv_t previous;
  std::feholdexcept(&previous);  // masks every exception
  std::fesetround(FE_TONEAREST);
}

std::uint16_t ReadControlWord() { return 0; }

#endif

}  // namespace ambrelon
