// Uppercase conversion by the system's rules for the ANSI code page.
#include <windows.h>

#include "support/text.h"

namespace ambrelon {

void TextUpperInPlace(std::string& text) {
  // Texts carry a 32-bit length, so one call covers the whole text.
  if (!text.empty()) CharUpperBuffA(text.data(), DWORD(text.size()));
}

}  // namespace ambrelon
