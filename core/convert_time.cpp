#include <ambrelon/convert.h>

#include "common_shape.h"
#include "locale_reading.h"
#include "time_reading.h"
#include "time_render.h"

namespace ambrelon::inline v1 {
namespace {

// Texts of other shapes, and other readings: kept apart, so that the
// common shapes' path saves no more registers than it needs.
[[gnu::noinline]] ConvertToResult ConvertInGeneral(char* out, std::size_t size, std::string_view text,
                                                   const TimeFormat& format, const std::optional<TimePattern>& pattern,
                                                   const ReadOptions& options) noexcept {
  if (pattern) {
    const TimeReading reading = ReadTime(text, options);
    if (reading.blank) return {ConvertStatus::kMissing, out, 0, reading.why};
    if (!reading.time) return {ConvertStatus::kUnreadable, out, 0, reading.why};
    const FormatToResult written = FormatTimeTo(out, size, *reading.time, *pattern);
    return {ConvertStatus::kConverted, written.out, written.size, reading.why};
  }
  if (options.reading == Reading::kProgram) {
    // The program writes a time as its reading found it.
    const detail::ExactReading exact = detail::ReadTimeExact(text, options.separator);
    if (!exact.time) return {ConvertStatus::kUnreadable, out, 0, Unreadable::kNotATime};
    const FormatToResult written = detail::WriteTimeTo(out, size, *exact.time, format, exact.written);
    return {ConvertStatus::kConverted, written.out, written.size, Unreadable::kNotATime};
  }
  const TimeReading reading = detail::ReadTimeSafe(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, out, 0, reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, out, 0, reading.why};
  const FormatToResult written = FormatTimeTo(out, size, *reading.time, format);
  return {ConvertStatus::kConverted, written.out, written.size, reading.why};
}

}  // namespace

TimeConverter::TimeConverter(const TimeFormat& format, const ReadOptions& options) noexcept
    : format_(format),
      options_(options),
      common_shapes_(options.reading == Reading::kSafe && options.separator == ":" && format.fraction.count() == 0 &&
                     !format.locale && !options.locale) {}

TimeConverter::TimeConverter(const TimePattern& pattern, const ReadOptions& options) noexcept
    : pattern_(pattern), options_(options), common_shapes_(false) {}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text) const noexcept {
  // Most texts have a common shape: read and written in one short pass.
  detail::PlainTime plain;
  if (common_shapes_ && size >= TimeText::kCapacity &&
      (detail::ReadCommonShape(text, plain) || detail::ReadAnyLocaleShape(text, plain))) {
    char* const end =
        detail::WritePlainTime(out, plain.hour, plain.minute, plain.second, format_.clock, detail::LayoutOf(format_));
    return {ConvertStatus::kConverted, end, std::size_t(end - out), Unreadable::kNotATime};
  }
  return ConvertInGeneral(out, size, text, format_, pattern_, options_);
}

Conversion TimeConverter::Convert(std::string_view text) const noexcept {
  char rendered[TimeText::kCapacity];
  const ConvertToResult converted = ConvertTo(rendered, sizeof rendered, text);
  return {converted.status, TimeText(std::string_view(rendered, converted.size)), converted.why};
}

ConvertToResult ConvertTimeTo(char* out, std::size_t size, std::string_view text, const TimeFormat& format,
                              const ReadOptions& options) noexcept {
  return TimeConverter(format, options).ConvertTo(out, size, text);
}

Conversion ConvertTime(std::string_view text, const TimeFormat& format, const ReadOptions& options) noexcept {
  return TimeConverter(format, options).Convert(text);
}

Conversion ConvertTime(std::string_view text, const TimePattern& pattern, const ReadOptions& options) noexcept {
  return TimeConverter(pattern, options).Convert(text);
}

}  // namespace ambrelon::inline v1
