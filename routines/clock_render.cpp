/*
 * Both public functions differ only in the clock they pass to Render. It reads the text through
 * ReadTimeText, which changes the caller's string, and writes the time into a stack buffer that is
 * copied out up to the returned end.
 */
#include "clock_render.h"

#include "time_parser.h"
#include "time_render.h"

namespace ambrelon::program {
namespace {

// time_text is left as ParseTimeText leaves it.
std::string Render(std::string& time_text, std::int32_t format_code, const OptionalText& separator, Clock clock) {
  // Only an omitted separator becomes the colon; an explicitly empty one is passed on as it is.
  const std::string_view used = ArgumentOmitted(separator) ? std::string_view(":") : *separator;
  const detail::ExactReading reading = ReadTimeText(time_text, used);
  // The caller's text has been uppercased by now, even though nothing is rendered.
  if (!reading.time) return {};
  char text[TimeText::kCapacity];
  const char* const end =
      detail::WriteTime(text, *reading.time, clock, detail::LayoutOfCode(format_code), reading.written);
  return std::string(text, std::size_t(end - text));
}

}  // namespace

std::string FormatMilitary(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  return Render(time_text, format_code, separator, Clock::k24Hour);
}

std::string FormatStandard(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  return Render(time_text, format_code, separator, Clock::k12Hour);
}

}  // namespace ambrelon::program
