// The options of a database function as one text of name=value items:
// "zone=keep, fraction=3", "separator=comma".
//
//   Settings settings;
//   ReadOptionText("zone = KEEP, fraction=3", Use::kText, settings)  // empty: read
//   ReadOptionText("zone=keep,zone=drop", Use::kText, settings)      // "option \"zone\" is given twice"
#pragma once

#include <string>
#include <string_view>

#include "settings.h"

namespace ambrelon::faces {

// Blanks around items and around = are ignored and words may be in any
// case; an empty, unknown or repeated item, or a NUL, is an error, and so
// is an output option where no text is written. An error message, or
// empty; the format and errors are no part of an option text.
std::string ReadOptionText(std::string_view text, Use use, Settings& settings);

}  // namespace ambrelon::faces
