/*
 * Renders a time text on either clock through one shared path: read it with the separator, then
 * format it by code. The two public functions differ only in the clock they pass.
 */
#include "timefmt/clock_render.h"

#include "ambrelon/format.h"
#include "timefmt/time_parser.h"

namespace ambrelon {
namespace {

// time_text is left as ParseTimeText leaves it.
std::string Render(std::string& time_text, std::int32_t format_code, const OptionalText& separator, Clock clock) {
  // Only an omitted separator becomes ":"; an empty one is passed on as given.
  const std::string_view used = ArgumentOmitted(separator) ? std::string_view(":") : *separator;
  const std::optional<TimeOfDay> time = ReadTimeText(time_text, used);
  if (!time) return {};
  return FormatTime(*time, FormatFromCode(format_code, clock)).str();
}

}  // namespace

std::string FormatMilitary(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  return Render(time_text, format_code, separator, Clock::k24Hour);
}

std::string FormatStandard(std::string& time_text, std::int32_t format_code, OptionalText separator) {
  return Render(time_text, format_code, separator, Clock::k12Hour);
}

}  // namespace ambrelon
