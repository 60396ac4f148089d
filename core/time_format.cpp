#include <ambrelon/answer.h>
#include <ambrelon/format.h>

#include <algorithm>

#include "number.h"
#include "time_access.h"
#include "time_render.h"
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

FormatToResult WriteTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format,
                           Written written) noexcept {
  char text[TimeText::kCapacity];
  char* const target = size >= TimeText::kCapacity ? out : text;
  const std::size_t length = std::size_t(WriteTime(target, time, format.clock, LayoutOf(format), written) - target);
  const std::size_t copied = std::min(size, length);
  if (target == text) std::copy_n(text, copied, out);
  return {out + copied, length};
}

}  // namespace ambrelon::detail

namespace ambrelon::inline v1 {

std::optional<TimeFormat> FormatFromAnswer(std::string_view answer) noexcept {
  const bool military = answer.find_first_of("Mm") != std::string_view::npos;
  return FormatFromCode(detail::FormatCodeOfAnswer(answer), military ? Clock::k24Hour : Clock::k12Hour);
}

TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept {
  char text[TimeText::kCapacity];
  const char* end = detail::WriteTime(text, time, format.clock, detail::LayoutOf(format));
  return TimeText(std::string_view(text, std::size_t(end - text)));
}

FormatToResult FormatTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format) noexcept {
  return detail::WriteTimeTo(out, size, time, format, detail::Written::kAsMeant);
}

}  // namespace ambrelon::inline v1
