// ParseTimeText, the renderers and FormatTimeLine on any time text, in both
// modes and with every format code from -8 to 16.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "float_env.h"
#include "clock_render.h"
#include "time_line.h"
#include "time_parser.h"

namespace {

using namespace ambrelon;
using namespace ambrelon::detail;
using namespace ambrelon::program;

struct Time {
  std::int32_t hour = -1, minute = -1, second = -1, offset = -1;
};

bool Parse(std::string text, Time& time) {
  return ParseTimeText(text, ":", time.hour, time.minute, time.second, time.offset) == kTrue;
}

// The hour each renderer writes. A plain 12 is midnight on the 24-hour
// clock, so noon written as 12:00 reads back as midnight: the round trip
// holds for the numbers written, not for the time of day.
std::int32_t MilitaryHour(const Time& time) {
  if (time.hour == 12) return time.offset != 0 ? 12 : 0;
  return time.hour + time.offset;
}

std::int32_t StandardHour(const Time& time) { return time.hour == 0 && time.offset == 0 ? 12 : time.hour; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadFloatingPointSettings();
  const std::string input(reinterpret_cast<const char*>(data), size);

  Time time;
  std::string changed = input;
  const Truth result = ParseTimeText(changed, ":", time.hour, time.minute, time.second, time.offset);
  FUZZ_CHECK(result == kTrue || result == kFalse);
  FUZZ_CHECK(changed.size() <= input.size());
  if (result == kTrue) {
    FUZZ_CHECK(time.hour >= 0 && time.hour <= 23);
    FUZZ_CHECK(time.minute >= 0 && time.minute <= 59);
    FUZZ_CHECK(time.second >= 0 && time.second <= 59);
    FUZZ_CHECK(time.offset == 0 || time.offset == 12);
    FUZZ_CHECK(time.offset == 0 || time.hour <= 12);

    // What either renderer writes reads back as the numbers it wrote.
    for (bool military : {true, false}) {
      std::string text = input;
      const std::string rendered = military ? FormatMilitary(text, 3) : FormatStandard(text, 3);
      Time again;
      FUZZ_CHECK(Parse(rendered, again));
      FUZZ_CHECK(again.hour == (military ? MilitaryHour(time) : StandardHour(time)));
      FUZZ_CHECK(again.offset == (military ? 0 : time.offset));
      FUZZ_CHECK(again.minute == time.minute && again.second == time.second);
    }
  }

  for (std::int32_t code = -8; code <= 16; ++code) {
    for (std::int32_t mode : {-1, 0}) {
      gMilitaryMode = mode;
      gFormatCode = code;
      std::string text = input;
      const std::string line = FormatTimeLine(text);
      const bool writes_nothing = mode != 0 && (code & ~4) <= 0;
      FUZZ_CHECK(line.empty() == (result != kTrue || writes_nothing));
      if (!line.empty()) {
        FUZZ_CHECK(line.starts_with("\r\n"));
        if (mode == 0) FUZZ_CHECK(line.ends_with(" am") || line.ends_with(" pm"));
      }
    }
  }
  return 0;
}
