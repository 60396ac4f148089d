#include <ambrelon/convert.h>

namespace ambrelon {

ConvertToResult ConvertTimeTo(char* out, std::size_t size, std::string_view text, const TimeFormat& format,
                              const ReadOptions& options) noexcept {
  const TimeReading reading = ReadTime(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, out, 0, reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, out, 0, reading.why};
  const FormatToResult written = FormatTimeTo(out, size, *reading.time, format);
  return {ConvertStatus::kConverted, written.out, written.size, reading.why};
}

Conversion ConvertTime(std::string_view text, const TimeFormat& format, const ReadOptions& options) noexcept {
  const TimeReading reading = ReadTime(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, {}, reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, {}, reading.why};
  return {ConvertStatus::kConverted, FormatTime(*reading.time, format), reading.why};
}

}  // namespace ambrelon
