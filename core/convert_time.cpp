#include <ambrelon/convert.h>

#include <cstring>

#include "always_inline.h"
#include "common_shape.h"
#include "date_prefix.h"
#include "locale_shape.h"
#include "shape_memo.h"
#include "time_reading.h"
#include "time_render.h"

namespace ambrelon::inline v1 {
namespace {

// A date kept on the common shapes' path leaves room for the longest plain
// time, "12:59:59 pm", and the whole words its writer stores.
constexpr std::size_t kLongestKeptDate = TimeText::kCapacity - 32;

// Copies size bytes, up to kLongestKeptDate, in whole words where it can:
// most dates are 8 to 16 bytes, and many none.
AMBRELON_ALWAYS_INLINE void CopyShort(char* out, const char* from, std::size_t size) {
  if (size == 0) return;
  if (size >= 8 && size <= 16) {
    std::memcpy(out, from, 8);
    std::memcpy(out + size - 8, from + size - 8, 8);
  } else {
    std::memcpy(out, from, size);
  }
}

// A time of a common shape written after the kept bytes already at out
// (none, or a date up to kLongestKeptDate), in a buffer of TimeText's
// capacity.
AMBRELON_ALWAYS_INLINE ConvertToResult PlainConverted(char* out, std::size_t kept, const detail::PlainTime& plain,
                                                      detail::PlainLayout layout) noexcept {
  char* const end = detail::WritePlainTime(out + kept, plain, layout);
  return {ConvertStatus::kConverted, end, std::size_t(end - out), Unreadable::kNotATime};
}

// The text a conversion writes before the time: with DatePolicy::kKeep,
// the date and what parted it from the time, as they came.
std::string_view KeptBefore(const TimeReading& reading, const ReadOptions& options) {
  return options.dates == DatePolicy::kKeep ? reading.before_time : std::string_view();
}

// A time written after the text kept before it, the whole within a
// TimeText's capacity, as every caller's buffer holds: a longer one is
// kTooLong.
ConvertToResult WrittenAfter(char* out, std::size_t size, std::string_view before, const TimeOfDay& time,
                             const TimeFormat& format, const std::optional<TimePattern>& pattern, Unreadable why) {
  char time_text[TimeText::kCapacity];
  const FormatToResult written = pattern ? FormatTimeTo(time_text, sizeof time_text, time, *pattern)
                                         : FormatTimeTo(time_text, sizeof time_text, time, format);
  const std::size_t total = before.size() + written.size;
  if (total > TimeText::kCapacity) return {ConvertStatus::kUnreadable, out, 0, Unreadable::kTooLong};
  if (total > size) return {ConvertStatus::kConverted, out, total, why};
  std::memcpy(out, before.data(), before.size());
  std::memcpy(out + before.size(), time_text, written.size);
  return {ConvertStatus::kConverted, out + total, total, why};
}

// Texts of other shapes, and other readings: kept apart, so that the
// common shapes' path saves no more registers than it needs.
[[gnu::noinline]] ConvertToResult ConvertInGeneral(char* out, std::size_t size, std::string_view text,
                                                   const TimeFormat& format, const std::optional<TimePattern>& pattern,
                                                   const ReadOptions& options,
                                                   detail::Shapes shapes = detail::Shapes::kTry) noexcept {
  if (options.reading == Reading::kProgram && !pattern) {
    // The program writes a time as its reading found it.
    const detail::ExactReading exact = detail::ReadTimeExact(text, options.separator);
    if (!exact.time) return {ConvertStatus::kUnreadable, out, 0, Unreadable::kNotATime};
    const FormatToResult written = detail::WriteTimeTo(out, size, *exact.time, format, exact.written);
    return {ConvertStatus::kConverted, written.out, written.size, Unreadable::kNotATime};
  }
  const TimeReading reading =
      options.reading == Reading::kSafe ? detail::ReadTimeSafe(text, options, shapes) : ReadTime(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, out, 0, reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, out, 0, reading.why};
  if (const std::string_view before = KeptBefore(reading, options); !before.empty()) {
    return WrittenAfter(out, size, before, *reading.time, format, pattern, reading.why);
  }
  const FormatToResult written =
      pattern ? FormatTimeTo(out, size, *reading.time, *pattern) : FormatTimeTo(out, size, *reading.time, format);
  return {ConvertStatus::kConverted, written.out, written.size, reading.why};
}

// The common shapes after any date, or alone; the date written again
// before the time when it is kept.
[[gnu::noinline]] ConvertToResult ConvertAfterDate(char* out, std::size_t size, std::string_view text,
                                                   const TimeConverter& converter, detail::PlainLayout layout) noexcept {
  const ReadOptions& options = converter.options();
  const detail::DatePrefix date = detail::ReadDatePrefix(text, options.locale);
  const std::size_t kept = options.dates == DatePolicy::kKeep ? date.time_at : 0;
  const std::string_view time_text(text.data() + date.time_at, text.size() - date.time_at);
  detail::PlainTime plain;
  if ((date.date_size == 0 || date.time_at < text.size()) && kept <= kLongestKeptDate &&
      (detail::ReadCommonShape(time_text, plain) ||
       detail::ReadAnyLocaleShape(time_text, plain))) {
    CopyShort(out, text.data(), kept);
    return PlainConverted(out, kept, plain, layout);
  }
  return ConvertInGeneral(out, size, text, converter.format(), converter.pattern(), options);
}

// ISO 8601's extended date and a time of a common shape, the commonest
// timestamp, converted with nothing called but, for any other, the way
// above, so that no register needs saving.
[[gnu::noinline]] ConvertToResult ConvertWithDate(char* out, std::size_t size, std::string_view text,
                                                  const TimeConverter& converter, detail::PlainLayout layout) noexcept {
  detail::DatePrefix date;
  detail::PlainTime plain;
  if (detail::ReadIsoDate(text, date) &&
      detail::ReadCommonShape(
          std::string_view(text.data() + date.time_at, text.size() - date.time_at), plain)) {
    // The date and its blank or T, 11 bytes, copied as two words.
    static_assert(detail::kIsoDateAndSeparator == 11);
    const bool keep = converter.options().dates == DatePolicy::kKeep;
    if (keep) {
      std::memcpy(out, text.data(), 8);
      std::memcpy(out + 3, text.data() + 3, 8);
    }
    return PlainConverted(out, keep ? detail::kIsoDateAndSeparator : 0, plain, layout);
  }
  return ConvertAfterDate(out, size, text, converter, layout);
}

// The texts the shortest path has read neither as the short shapes nor as
// other locales' shapes.
[[gnu::noinline]] ConvertToResult ConvertAfterShortest(char* out, std::size_t size, std::string_view text,
                                                       const TimeConverter& converter,
                                                       detail::PlainLayout layout) noexcept {
  if (detail::PlainTime plain; text.size() > detail::kLongestShort &&
                               detail::ReadCommonShape(text, plain)) {
    return PlainConverted(out, 0, plain, layout);
  }
  return ConvertInGeneral(out, size, text, converter.format(), converter.pattern(), converter.options(),
                          detail::Shapes::kTried);
}

// Every text the converter's shortest path leaves, handed on with nothing
// saved: with shapes (the safe reading, ":" and no locale) and room, dates
// are read when they may come, and the shortest path has run when they
// may not.
[[gnu::noinline]] ConvertToResult ConvertOther(char* out, std::size_t size, std::string_view text,
                                               const TimeConverter& converter, detail::PlainLayout layout,
                                               bool shapes) noexcept {
  if (!shapes || size < TimeText::kCapacity) {
    return ConvertInGeneral(out, size, text, converter.format(), converter.pattern(), converter.options());
  }
  if (converter.options().dates != DatePolicy::kRefuse) return ConvertWithDate(out, size, text, converter, layout);
  return ConvertAfterShortest(out, size, text, converter, layout);
}

}  // namespace

TimeConverter::TimeConverter(const TimeFormat& format, const ReadOptions& options) noexcept
    : format_(format),
      options_(options),
      plain_(detail::PlainLayoutOf(format)),
      shapes_(options.reading == Reading::kSafe && options.separator == ":" && !format.locale && !options.locale),
      shortest_(shapes_ && options.dates == DatePolicy::kRefuse) {}

TimeConverter::TimeConverter(const TimePattern& pattern, const ReadOptions& options) noexcept
    : pattern_(pattern), options_(options), plain_(detail::PlainLayoutOf(format_)), shapes_(false), shortest_(false) {}

AMBRELON_ALWAYS_INLINE ConvertToResult TimeConverter::ConvertThrough(char* out, std::size_t size, std::string_view text,
                                                                     ShapeMemo* memo) const noexcept {
  // Most texts have a common shape: read and written in one short pass.
  if (detail::PlainTime plain;
      shortest_ && size >= TimeText::kCapacity &&
      (detail::ReadShortCommonShape(text, plain) || detail::LocaleShapeMemo::Read(memo, text, plain))) {
    return PlainConverted(out, 0, plain, plain_);
  }
  return ConvertOther(out, size, text, *this, plain_, shapes_);
}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text) const noexcept {
  return ConvertThrough(out, size, text, nullptr);
}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text,
                                         ShapeMemo& memo) const noexcept {
  return ConvertThrough(out, size, text, &memo);
}

ShapeMemo::ShapeMemo() : skeletons_(std::make_unique<detail::LocaleShapeMemo>()) {}
ShapeMemo::~ShapeMemo() = default;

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
