// Uses the installed headers and library: prints the parts of a time.
#include <cstdio>
#include <string>

#include "support/float_env.h"
#include "support/number.h"
#include "timefmt/clock_render.h"
#include "timefmt/time_parser.h"

int main() {
  using namespace ambrelon;
  LoadFloatingPointSettings();
  std::string text = "8:56 pm";
  std::int32_t hour, minute, second, offset;
  const Truth valid = ParseTimeText(text, ":", hour, minute, second, offset);
  std::string military = "8:56 pm";
  std::string standard = "20:56";
  std::printf("%d %d %d %d %d %s %s %d\n", valid, hour, minute, second, offset,
              FormatMilitary(military, 3).c_str(), FormatStandard(standard, 6).c_str(),
              RoundToLong(TextToNumber("2.5")));
}
