/*
 * Renders one time by the two globals, read afresh on each call, and puts a line break before it.
 */
#include "time_line.h"

#include "text.h"
#include "clock_render.h"

namespace ambrelon::program {

std::int32_t gMilitaryMode = 0;
std::int32_t gFormatCode = 0;

std::string FormatTimeLine(std::string& time_text) {
  const std::string rendered =
      gMilitaryMode != 0 ? FormatMilitary(time_text, gFormatCode, ":") : FormatStandard(time_text, gFormatCode, ":");
  // On the 12-hour clock the designator alone makes the text non-empty, so even code 0 yields a
  // line there.
  if (TextEquals(rendered, "") != kFalse) return {};
  return TextConcat("\r\n", rendered);
}

}  // namespace ambrelon::program
