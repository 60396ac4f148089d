/*
 * Writes a time as a TimeFormat lays it out, into a TimeText or a caller's buffer of any size.
 * Both public writers pass through WriteTimeTo, which picks the locale writer or the plain one and
 * cuts the text to the room given.
 */
#include <ambrelon/answer.h>
#include <ambrelon/format.h>

#include <algorithm>

#include "locale_writing.h"
#include "time_render.h"

namespace ambrelon::detail {

FormatToResult WriteTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format,
                           Written written) noexcept {
  char text[TimeText::kCapacity];
  // The writers take no size, so they write straight into out only when it holds the longest text;
  // a smaller buffer gets its part from the local array.
  char* const target = size >= TimeText::kCapacity ? out : text;
  char* const end = format.locale ? WriteInLocale(target, time, *format.locale, format.clock, LayoutOf(format))
                                  : WriteTime(target, time, format.clock, LayoutOf(format), written);
  const std::size_t length = std::size_t(end - target);
  const std::size_t copied = std::min(size, length);
  if (target == text) std::copy_n(text, copied, out);
  // The size is the whole length even when the text was cut.
  return {out + copied, length};
}

}  // namespace ambrelon::detail

namespace ambrelon::inline v1 {

std::optional<TimeFormat> FormatFromAnswer(std::string_view answer) noexcept {
  // "3M" is code 3 on the 24-hour clock, "3" the same code on the 12-hour one.
  const bool military = answer.find_first_of("Mm") != std::string_view::npos;
  return FormatFromCode(detail::FormatCodeOfAnswer(answer), military ? Clock::k24Hour : Clock::k12Hour);
}

TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept {
  char text[TimeText::kCapacity];
  const FormatToResult written = detail::WriteTimeTo(text, sizeof text, time, format, detail::Written::kAsMeant);
  return TimeText(std::string_view(text, written.size));
}

FormatToResult FormatTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format) noexcept {
  return detail::WriteTimeTo(out, size, time, format, detail::Written::kAsMeant);
}

}  // namespace ambrelon::inline v1
