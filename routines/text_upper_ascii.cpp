// Uppercase conversion where no system service for the ANSI code page
// exists: only the ASCII letters a to z change.
#include "text.h"

namespace ambrelon::program {

void TextUpperInPlace(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
  }
}

}  // namespace ambrelon::program
