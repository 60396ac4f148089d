// The program's formats and the plain layouts: what the Ambrelon program
// itself links, kept apart from the locales' tables.
#include "time_render.h"

#include <string>

#include "number.h"
#include "zone.h"

namespace ambrelon::detail {

std::int32_t FormatCodeOfAnswer(std::string_view answer) {
  std::string number;
  number.reserve(answer.size());
  for (char c : answer) {
    if (c != 'M' && c != 'm') number.push_back(c);
  }
  return ReadRoundedNumber(number);
}

char* WriteTime(char* out, const TimeOfDay& time, Clock clock, Layout layout, Written written) noexcept {
  const bool standard = clock == Clock::k12Hour;
  bool pm = time.IsPm();
  unsigned hour = unsigned(time.hour());
  if (standard) {
    if (written == Written::kHourOver12Am) {
      pm = false;
    } else if (written == Written::kZeroPm) {
      hour = 0;
    } else {
      hour = unsigned(time.Hour12());
    }
  }
  out = WriteFields(out, hour, unsigned(time.minute()), unsigned(time.second()), layout);
  if (layout.fields > 2 && layout.fraction_digits > 0) {
    // Cut, never rounded: 23:59:59.9996 with three digits is 23:59:59.999.
    *out++ = '.';
    int rest = time.nanosecond();
    char digits[9];
    for (int i = 8; i >= 0; --i, rest /= 10) digits[i] = char('0' + rest % 10);
    for (int i = 0; i < layout.fraction_digits; ++i) *out++ = digits[i];
  }
  if (standard) out = WriteDesignator(out, pm);
  if (const std::optional<Zone> zone = time.zone()) out = WriteZone(out, *zone, standard);
  return out;
}

}  // namespace ambrelon::detail
