#include <ambrelon/convert.h>

#include <algorithm>

#include "time_reading.h"
#include "time_render.h"

namespace ambrelon {

namespace {

// The reading, and whether the text held nothing but blanks.
std::optional<TimeOfDay> Read(std::string_view text, const ReadOptions& options, bool& blank) {
  blank = false;
  if (options.reading == Reading::kSafe) return detail::ReadTimeSafe(text, options.separator, blank);
  return detail::ReadTimeExact(text, options.separator).time;
}

}  // namespace

ConvertToResult ConvertTimeTo(char* out, std::size_t size, std::string_view text, const TimeFormat& format,
                              const ReadOptions& options) noexcept {
  bool blank;
  const std::optional<TimeOfDay> time = Read(text, options, blank);
  if (blank) return {ConvertStatus::kMissing, out, 0};
  if (!time) return {ConvertStatus::kUnreadable, out, 0};
  const FormatToResult written = FormatTimeTo(out, size, *time, format);
  return {ConvertStatus::kConverted, written.out, written.size};
}

Conversion ConvertTime(std::string_view text, const TimeFormat& format, const ReadOptions& options) noexcept {
  bool blank;
  const std::optional<TimeOfDay> time = Read(text, options, blank);
  if (blank) return {ConvertStatus::kMissing, {}};
  if (!time) return {ConvertStatus::kUnreadable, {}};
  return {ConvertStatus::kConverted, FormatTime(*time, format)};
}

}  // namespace ambrelon
