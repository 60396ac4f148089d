// Uppercase conversion by the system's rules for the ANSI code page.
#include <windows.h>

#include "text.h"

namespace ambrelon::program {

void TextUpperInPlace(std::string& text) {
  // Texts carry a 32-bit length, so one call covers the whole text.
  if (!text.empty()) CharUpperBuffA(text.data(), DWORD(text.size()));
}

}  // namespace ambrelon::program
