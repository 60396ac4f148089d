// Converting a time text: the readings it goes through, decided once for a
// converter's format and options, and the writing of their time.
//
//   TimeConverter(TimeFormat{}).Convert("8:05 pm").text.view()  // "20:05:00", by the common shapes
//   TimeConverter(TimeFormat{}).Convert("8:05 p.m.").text.view()  // "20:05:00", by the general reading
#include <ambrelon/convert.h>

#include <bit>
#include <cstring>

#include "always_inline.h"
#include "civil_date.h"
#include "common_shape.h"
#include "date_prefix.h"
#include "locale_dates.h"
#include "locale_shape.h"
#include "shape_memo.h"
#include "time_reading.h"
#include "time_render.h"

namespace ambrelon::detail {

// Writes a converted text in place, as a Conversion holds it.
struct TimeTextWriter {
  // A text with nothing stored, for a converter to write in place.
  static TimeText Unwritten() noexcept { return TimeText(TimeText::Unwritten{}); }
  // A text written in place by write(data), which gives its size.
  template <class Write>
  static TimeText Written(Write write) noexcept {
    return TimeText(TimeText::Unwritten{}, write);
  }
  static char* Data(TimeText& text) noexcept { return text.data_; }
  static void SetSize(TimeText& text, std::size_t size) noexcept { text.size_ = static_cast<unsigned char>(size); }
};

}  // namespace ambrelon::detail

namespace ambrelon {
namespace {

using detail::PlainTime;

// A date kept on the common shapes' path leaves room for the longest plain
// time, "12:59:59 pm", and the whole words its writer stores.
constexpr std::size_t kLongestKeptDate = TimeText::kCapacity - 32;

// The first two readings: the common shapes of up to kLongestShort bytes,
// then other locales', through memo: none to read them in one pass, and
// for a converter that reads none one that finds none.
AMBRELON_ALWAYS_INLINE bool FirstReadings(ShapeMemo* memo, std::string_view text, PlainTime& plain) noexcept {
  return detail::ReadShortCommonShape(text, plain) || detail::LocaleShapeMemo::Read(memo, text, plain);
}

// The plain writer's layout, as a converter's plan holds it.
template <class Plan>
AMBRELON_ALWAYS_INLINE detail::PlainLayout Layout(const Plan& plan) noexcept {
  return {plan.fields_size, plan.fraction_size, plan.designator_size, plan.short_hour};
}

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

// The text a conversion writes before the time: with DatePolicy::kKeep,
// the date and what parted it from the time, as they came; and after it,
// the date's text there.
std::string_view KeptBefore(const TimeReading& reading, const ReadOptions& options) {
  return options.dates == DatePolicy::kKeep ? reading.before_time : std::string_view();
}
std::string_view KeptAfter(const TimeReading& reading, const ReadOptions& options) {
  return options.dates == DatePolicy::kKeep ? reading.after_time : std::string_view();
}

// A time written after the text kept before it and before the text kept
// after it, the whole within a TimeText's capacity, as every caller's
// buffer holds: a longer one is kTooLong.
ConvertToResult WrittenAfter(char* out, std::size_t size, std::string_view before, const TimeOfDay& time,
                             const TimeConverter& converter, Unreadable why, std::string_view after = {}) {
  char time_text[TimeText::kCapacity];
  const FormatToResult written = converter.pattern()
                                     ? FormatTimeTo(time_text, sizeof time_text, time, *converter.pattern())
                                     : FormatTimeTo(time_text, sizeof time_text, time, converter.format());
  const std::size_t total = before.size() + written.size + after.size();
  if (total > TimeText::kCapacity) return {ConvertStatus::kUnreadable, out, 0, Unreadable::kTooLong};
  if (total > size) return {ConvertStatus::kConverted, out, total, why};
  if (!before.empty()) std::memcpy(out, before.data(), before.size());
  std::memcpy(out + before.size(), time_text, written.size);
  if (!after.empty()) std::memcpy(out + before.size() + written.size, after.data(), after.size());
  return {ConvertStatus::kConverted, out + total, total, why};
}

// With DatePolicy::kIso, the date written before the time, a blank after
// it: as ISO 8601 writes it, or as the output locale's yMd pattern does.
constexpr std::size_t kLongestDateBefore = detail::kLongestLocaleDate + 1;
std::string_view DateBefore(char (&buffer)[kLongestDateBefore], const detail::CivilDate& date,
                            const TimeConverter& converter) noexcept {
  const std::optional<Locale>& locale = converter.format().locale;
  char* end = locale ? detail::WriteLocaleDate(buffer, date, *locale) : detail::WriteIsoDate(buffer, date);
  *end++ = ' ';
  return std::string_view(buffer, std::size_t(end - buffer));
}

// With DatePolicy::kIso, the time after its date as ISO 8601 writes the
// date and a blank, or as the pattern writes both, 24:00 after a date
// being the next day's 00:00, and with ZonePolicy::kUtc both moved to
// UTC; a time with no date before it is written alone, unless the
// pattern writes a date or the time is moved.
[[gnu::noinline]] ConvertToResult WrittenDated(char* out, std::size_t size, const TimeReading& reading,
                                               const TimeConverter& converter) {
  const bool pattern_dated = converter.pattern() && detail::PatternWritesDate(converter.pattern()->text());
  TimeOfDay time = *reading.time;
  if (reading.date.empty()) {
    if (pattern_dated || converter.options().zones == ZonePolicy::kUtc) {
      return {ConvertStatus::kUnreadable, out, 0, Unreadable::kTimeWithoutDate};
    }
    return WrittenAfter(out, size, {}, time, converter, reading.why);
  }
  char joined[detail::kLongestJoinedDate];
  const detail::CivilDateReading read = detail::ReadCivilDate(
      detail::JoinedDate(reading.date, reading.after_time, joined), detail::DateContextOf(converter.options()));
  if (!read.date) return {ConvertStatus::kUnreadable, out, 0, read.why};
  const detail::ResolvedDateTime both = detail::Resolve(*read.date, time, converter.options().zones);
  if (!both.value) return {ConvertStatus::kUnreadable, out, 0, both.why};
  const detail::CivilDate& date = both.value->date;
  time = both.value->time;
  if (pattern_dated) {
    char text[TimeText::kCapacity];
    const std::size_t written = detail::WriteDatedPattern(text, date, time, converter.pattern()->text());
    if (written <= size) std::memcpy(out, text, written);
    return {ConvertStatus::kConverted, written <= size ? out + written : out, written, reading.why};
  }
  char before[kLongestDateBefore];
  return WrittenAfter(out, size, DateBefore(before, date, converter), time, converter, reading.why);
}

// A time of a common shape written after the kept text (none, or a date
// up to kLongestKeptDate) and the bytes already at out (copied), in a
// buffer of TimeText's capacity.
AMBRELON_ALWAYS_INLINE ConvertToResult PlainConverted(char* out, const char* kept, std::size_t kept_size,
                                                      const PlainTime& plain, detail::PlainLayout layout,
                                                      std::size_t copied = 0) noexcept {
  CopyShort(out, kept, kept_size);
  char* const end = detail::WritePlainTime(out + kept_size + copied, plain, layout);
  return {ConvertStatus::kConverted, end, std::size_t(end - out), Unreadable::kNotATime};
}

// The same by the converter's locale.
[[gnu::noinline]] ConvertToResult FormattedConverted(char* out, std::size_t size, std::string_view kept,
                                                     const PlainTime& plain, const TimeConverter& converter,
                                                     std::string_view kept_after = {}) noexcept {
  const TimeOfDay time = detail::TimeAccess::Make(int(plain.hour), int(plain.Minute()), int(plain.Second()),
                                                  int(plain.Nanoseconds()));
  return WrittenAfter(out, size, kept, time, converter, Unreadable::kNotATime, kept_after);
}

// A plain conversion with the date's text after the time (ctime's year)
// written after it.
AMBRELON_ALWAYS_INLINE ConvertToResult WithKeptAfter(ConvertToResult converted, std::string_view after) noexcept {
  if (after.empty()) return converted;
  std::memcpy(converted.out, after.data(), after.size());
  return {converted.status, converted.out + after.size(), converted.size + after.size(), converted.why};
}

// The general reading of a text, which reads no shape on shaped again.
[[gnu::noinline]] ConvertToResult ConvertInGeneral(char* out, std::size_t size, std::string_view text,
                                                   const TimeConverter& converter, std::string_view shaped) noexcept {
  const ReadOptions& options = converter.options();
  if (options.reading == Reading::kProgram && !converter.pattern()) {
    // The program writes a time as its reading found it.
    const detail::ExactReading exact = detail::ReadTimeExact(text, options.separator);
    if (!exact.time) return {ConvertStatus::kUnreadable, out, 0, Unreadable::kNotATime};
    const FormatToResult written = detail::WriteTimeTo(out, size, *exact.time, converter.format(), exact.written);
    return {ConvertStatus::kConverted, written.out, written.size, Unreadable::kNotATime};
  }
  const TimeReading reading =
      options.reading == Reading::kSafe ? detail::ReadTimeSafe(text, options, shaped) : ReadTime(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, out, 0, reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, out, 0, reading.why};
  if (options.dates == DatePolicy::kIso) return WrittenDated(out, size, reading, converter);
  if (const std::string_view before = KeptBefore(reading, options), after = KeptAfter(reading, options);
      !before.empty() || !after.empty()) {
    return WrittenAfter(out, size, before, *reading.time, converter, reading.why, after);
  }
  const FormatToResult written = converter.pattern() ? FormatTimeTo(out, size, *reading.time, *converter.pattern())
                                                     : FormatTimeTo(out, size, *reading.time, converter.format());
  return {ConvertStatus::kConverted, written.out, written.size, reading.why};
}

// What the shapes read after a date: the time, and the date with what
// parted it from the time, kept or not, with the date's text after the
// time (kept_after), and with DatePolicy::kIso the date read, to be
// written in kIsoDateAndSeparator bytes; or where they were read and gave
// none (shaped), empty when they were not read.
struct DatedShape {
  bool read;
  PlainTime plain;
  std::size_t kept;
  std::string_view shaped;
  std::string_view kept_after;
  detail::CivilDate date = {};
};

// A date, then a common shape or another locale's after it; ISO 8601's
// date, the commonest, already looked for (iso).
[[gnu::noinline]] DatedShape ReadAfterDate(std::string_view text, const detail::DatePrefix& iso, bool iso_read,
                                           const TimeConverter& converter, bool other_shapes) noexcept {
  const ReadOptions& options = converter.options();
  const detail::DatePrefix date = iso_read ? iso : detail::ReadDatePrefix(text, options.locale);
  const bool keep = options.dates == DatePolicy::kKeep;
  DatedShape dated{false, {}, keep ? date.time_at : 0, {}, {}};
  // A locale's own reading has read its shapes with no T before them; a
  // clock with dots is the general reading's.
  if ((date.date_size > 0 && date.time_at + date.after_size == text.size()) ||
      dated.kept + date.after_size > kLongestKeptDate || (date.iso_t && options.locale) || date.dotted_clock) {
    return dated;
  }
  // A date refused is left to the general reading, which says why; so is,
  // with DatePolicy::kIso, a date with text of it after the time (ctime's
  // year, a date after the time), which that reading puts together.
  if (const std::string_view written = text.substr(0, date.date_size); options.dates == DatePolicy::kIso) {
    if (date.after_size > 0) return dated;
    const detail::CivilDateReading read = detail::ReadCivilDate(written, detail::DateContextOf(options));
    if (date.date_size > 0 && !read.date) return dated;
    dated.date = read.date.value_or(detail::CivilDate{});
    dated.kept = date.date_size > 0 ? detail::kIsoDateAndSeparator : 0;
  } else if (char joined[detail::kLongestJoinedDate];
             !iso_read && date.date_size > 0 &&
             detail::CheckDateShape(detail::JoinedDate(written, text.substr(text.size() - date.after_size), joined),
                                    options.locale) != Unreadable::kNotATime) {
    return dated;
  }
  const std::string_view time(text.data() + date.time_at, text.size() - date.time_at - date.after_size);
  if (keep) dated.kept_after = text.substr(text.size() - date.after_size);
  // ISO 8601's date was read with the common shapes after it, unless it is
  // read for its meaning or written by a locale; after its T the time is
  // read as ISO 8601 writes it, in no locale's words.
  const bool shapes_tried = iso_read && options.dates != DatePolicy::kIso && !converter.format().locale;
  dated.read = (!shapes_tried && detail::ReadCommonShape(time, dated.plain)) ||
               (other_shapes && !date.iso_t && detail::ReadAnyLocaleShape(time, dated.plain));
  dated.shaped = time;
  return dated;
}

// Of a converter's plan, what the first readings look at: the plain
// writer's layout, and whether the common shapes go first. Other locales'
// shapes are left to the converter.
struct FirstPlan {
  std::uint8_t fields_size, fraction_size, designator_size;
  bool short_hour;
  bool shortest;
  static constexpr ShapeMemo* alone = nullptr;  // other locales' shapes read with no memo
};

// Whether the common shapes go first, all ConvertTime looks at before a
// text: the safe reading, ":", no pattern, no date and no locale (whose
// own reading is looked at only when a converter is made).
AMBRELON_ALWAYS_INLINE bool ShortestFirst(const TimeFormat& format, bool has_pattern,
                                          const ReadOptions& options) noexcept {
  return options.reading == Reading::kSafe && options.separator == ":" && !has_pattern && !options.locale &&
         !format.locale && options.dates == DatePolicy::kRefuse;
}

AMBRELON_ALWAYS_INLINE FirstPlan FirstPlanOf(const TimeFormat& format, bool has_pattern,
                                             const ReadOptions& options) noexcept {
  const detail::PlainLayout layout = detail::PlainLayoutOf(format);
  return {layout.fields_size, layout.fraction_size, layout.designator_size, layout.short_hour,
          ShortestFirst(format, has_pattern, options)};
}

}  // namespace

inline namespace v2 {

// Small enough to be taken in where a converter is made.
AMBRELON_ALWAYS_INLINE TimeConverter::Plan TimeConverter::PlanOf(const TimeFormat& format, bool has_pattern,
                                                                 const ReadOptions& options) noexcept {
  const FirstPlan first = FirstPlanOf(format, has_pattern, options);
  Plan plan{};
  plan.fields_size = first.fields_size;
  plan.fraction_size = first.fraction_size;
  plan.designator_size = first.designator_size;
  plan.short_hour = first.short_hour;
  // With a locale named for reading, the shapes go first only when its own
  // reading gives their texts the same time or none; a pattern's times
  // are all read the general way.
  plan.shapes = options.reading == Reading::kSafe && options.separator == ":" && !has_pattern &&
                (!options.locale || detail::CommonShapesKeepTheirTime(*options.locale)) &&
                options.zones != ZonePolicy::kUtc;  // every time in UTC has a zone, which the shapes have none of
  plan.other_shapes = plan.shapes && !options.locale;
  plan.dates = options.dates != DatePolicy::kRefuse;
  plan.plain = !format.locale;
  plan.iso_as_written = plan.plain && (options.dates == DatePolicy::kKeep || options.dates == DatePolicy::kDrop);
  plan.shortest = plan.shapes && !plan.dates && plan.plain;
  plan.alone = plan.other_shapes ? nullptr : detail::LocaleShapeMemo::FindingNone();
  return plan;
}

TimeConverter::TimeConverter(const TimeFormat& format, const ReadOptions& options) noexcept
    : format_(format), options_(options), plan_(PlanOf(format, false, options)) {}

TimeConverter::TimeConverter(const TimePattern& pattern, const ReadOptions& options) noexcept
    : pattern_(pattern), options_(options), plan_(PlanOf(format_, true, options)) {}

// Every reading a text may go through, in order, each giving the answer
// or handing the text on, and none reading it twice:
//   1. the common shapes of up to kLongestShort bytes, most texts, alone;
//   2. other locales' common shapes, through the memo when there is one;
//   3. the longer common shapes;
//   or, where a date may come first,
//   1. ISO 8601's date and a common shape after it, the commonest timestamp;
//   2. any date, and either shapes after it;
//   then the general reading, of every form and every reason, which reads
//   none of the shapes again. The plan says which go (no shapes under the
//   program's reading, a pattern, another separator, or a locale whose own
//   reading differs). With no date and the plain writer, the first two
//   are taken in where ConvertTo is; ConvertOther hands the rest on to
//   ConvertUndated, or to ConvertDated and then ConvertAfterDate, so that
//   the first paths and ISO 8601's save no register.
template <class First, class Rest>
AMBRELON_ALWAYS_INLINE ConvertToResult TimeConverter::ConvertThrough(char* out, std::size_t size, std::string_view text,
                                                                     ShapeMemo* memo, const First& plan,
                                                                     Rest rest) noexcept {
  if (PlainTime plain; plan.shortest && size >= TimeText::kCapacity && FirstReadings(memo, text, plain)) {
    return PlainConverted(out, text.data(), 0, plain, Layout(plan));
  }
  return rest(out, size, text, memo);
}

// The readings after those ConvertThrough takes in, by the plan: handed
// on with nothing saved.
[[gnu::noinline]] ConvertToResult TimeConverter::ConvertOther(char* out, std::size_t size, std::string_view text,
                                                              ShapeMemo* memo) const noexcept {
  if (!plan_.shapes || size < TimeText::kCapacity) return ConvertInGeneral(out, size, text, *this, {});
  if (plan_.dates) return ConvertDated(out, size, text);
  return ConvertUndated(out, size, text, memo);
}

// The shapes with no date before them.
[[gnu::noinline]] ConvertToResult TimeConverter::ConvertUndated(char* out, std::size_t size, std::string_view text,
                                                                ShapeMemo* memo) const noexcept {
  const Plan& plan = plan_;
  if (PlainTime plain; (!plan.shortest && (detail::ReadShortCommonShape(text, plain) ||
                                           (plan.other_shapes && detail::LocaleShapeMemo::Read(memo, text, plain)))) ||
                       (text.size() > detail::kLongestShort && detail::ReadCommonShape(text, plain))) {
    if (plan.plain) return PlainConverted(out, text.data(), 0, plain, Layout(plan));
    return FormattedConverted(out, size, {}, plain, *this);
  }
  return ConvertInGeneral(out, size, text, *this, text);
}

// ISO 8601's date and a common shape, the commonest timestamp, written
// with nothing called.
[[gnu::noinline]] ConvertToResult TimeConverter::ConvertDated(char* out, std::size_t size,
                                                              std::string_view text) const noexcept {
  const Plan& plan = plan_;
  detail::DatePrefix date;
  PlainTime plain;
  // With a locale, a time after T is left to its reading, and a date read
  // for its meaning is read in its calendar; a date read for its meaning
  // is written by the reading after this one.
  const bool iso =
      detail::ReadIsoDate(text, date) && !(options_.locale && (date.iso_t || options_.dates == DatePolicy::kIso));
  if (iso && plan.iso_as_written &&
      detail::ReadCommonShape(std::string_view(text.data() + detail::kIsoDateAndSeparator,
                                               text.size() - detail::kIsoDateAndSeparator),
                              plain)) {
    static_assert(detail::kIsoDateAndSeparator == 11);
    const bool keep = options_.dates == DatePolicy::kKeep;
    if (keep) {
      std::memcpy(out, text.data(), 8);
      std::memcpy(out + 3, text.data() + 3, 8);
    }
    return PlainConverted(out, text.data(), 0, plain, Layout(plan), keep ? detail::kIsoDateAndSeparator : 0);
  }
  if (!iso) return ConvertLogDated(out, size, text);
  return ConvertAfterDate(out, size, text, 1 + date.iso_t);
}

// Syslog's and ctime's dates, as ReadLogDate finds them, and a common
// shape, written with nothing called, ctime's year after the time; or
// any date after all (where a date read for its meaning is read too).
[[gnu::noinline]] ConvertToResult TimeConverter::ConvertLogDated(char* out, std::size_t size,
                                                                 std::string_view text) const noexcept {
  detail::DatePrefix date;
  std::uint64_t clock;
  if (!plan_.plain || options_.dates == DatePolicy::kIso || !detail::ReadLogDate(text, date, clock)) {
    return ConvertAfterDate(out, size, text, 0);
  }
  // "HH:MM:SS" alone, as syslog and ctime write every time, the date's
  // look has found already.
  const std::string_view time(text.data() + date.time_at, text.size() - date.time_at - date.after_size);
  const std::uint64_t fields = clock ^ detail::kClockZeros;
  const unsigned hour = unsigned(fields & 0xFF) * 10 + unsigned(fields >> 8 & 0xFF);
  PlainTime plain{hour, clock & ~std::uint64_t(0xFFFF), 0};
  // ctime's year after more than four blanks is kept the whole way, which
  // sees that what is kept fits.
  if (((clock == 0 || time.size() != 8 || hour > 23) && !detail::ReadCommonShape(time, plain)) ||
      date.after_size > 8) {
    return ConvertAfterDate(out, size, text, 0);
  }
  if (options_.dates != DatePolicy::kKeep) return PlainConverted(out, text.data(), 0, plain, Layout(plan_));
  // Both dates and their blank are 7 or 11 bytes, and the text runs on
  // past them; ctime's year and its blanks, 5 to 8 bytes.
  std::memcpy(out, text.data(), 8);
  if (date.time_at == 11) std::memcpy(out + 3, text.data() + 3, 8);
  char* end = detail::WritePlainTime(out + date.time_at, plain, Layout(plan_));
  if (const std::size_t after = date.after_size; after > 0) {
    const char* const year = text.data() + text.size() - after;
    std::memcpy(end, year, 4);
    std::memcpy(end + after - 4, year + after - 4, 4);
    end += after;
  }
  return {ConvertStatus::kConverted, end, std::size_t(end - out), Unreadable::kNotATime};
}

// Any date, ISO 8601's already found (iso: 1 before a blank, 2 before T)
// or not, and either shapes after it; then the general reading.
[[gnu::noinline]] ConvertToResult TimeConverter::ConvertAfterDate(char* out, std::size_t size, std::string_view text,
                                                                  int iso) const noexcept {
  const Plan& plan = plan_;
  PlainTime plain;
  // ISO 8601's date read for its meaning, with no locale to read it in its
  // calendar or write it, is the date as it came (ReadIsoDate found it one),
  // a blank after it.
  if (iso > 0 && plan.plain && options_.dates == DatePolicy::kIso && !options_.locale &&
      detail::ReadCommonShape(std::string_view(text.data() + detail::kIsoDateAndSeparator,
                                               text.size() - detail::kIsoDateAndSeparator),
                              plain)) {
    std::memcpy(out, text.data(), 8);
    std::memcpy(out + 2, text.data() + 2, 8);
    out[10] = ' ';
    return PlainConverted(out, text.data(), 0, plain, Layout(plan), detail::kIsoDateAndSeparator);
  }
  // A date read for its meaning is written by the output locale.
  if (iso > 0 && !plan.plain && options_.dates != DatePolicy::kIso &&
      detail::ReadCommonShape(std::string_view(text.data() + detail::kIsoDateAndSeparator,
                                               text.size() - detail::kIsoDateAndSeparator),
                              plain)) {
    const std::size_t kept = options_.dates == DatePolicy::kKeep ? detail::kIsoDateAndSeparator : 0;
    return FormattedConverted(out, size, text.substr(0, kept), plain, *this);
  }
  const detail::DatePrefix iso_date{10, detail::kIsoDateAndSeparator, iso == 2};
  const DatedShape dated = ReadAfterDate(text, iso_date, iso > 0, *this, plan.other_shapes);
  if (!dated.read) return ConvertInGeneral(out, size, text, *this, dated.shaped);
  std::string_view kept = text.substr(0, dated.kept);
  char read_date[kLongestDateBefore];
  if (options_.dates == DatePolicy::kIso && dated.kept > 0) kept = DateBefore(read_date, dated.date, *this);
  if (plan.plain) {
    return WithKeptAfter(PlainConverted(out, kept.data(), kept.size(), dated.plain, Layout(plan)), dated.kept_after);
  }
  return FormattedConverted(out, size, kept, dated.plain, *this, dated.kept_after);
}

// The readings of ConvertTime after the first, by a converter made for
// them: out of line, so that the first, which most texts leave by, keep no
// room for one. ConvertTime's first plan, worked out with no locale's
// reading looked at, may not have tried the common shapes (tried_short)
// where the converter's does.
[[gnu::noinline]] Conversion TimeConverter::ConvertedOtherBy(std::string_view text, const TimeFormat& format,
                                                             const ReadOptions& options, bool tried_short) noexcept {
  const TimeConverter converter(format, options);
  const Plan& plan = converter.plan_;
  if (!tried_short) {
    return ConvertedThrough(text, plan, [&](auto... args) { return converter.ConvertOther(args...); });
  }
  // The second of the first readings, then the rest.
  return ConvertedThrough(text, FirstPlan{}, [&](char* out, std::size_t size, std::string_view left, ShapeMemo*) {
    if (PlainTime plain; plan.other_shapes && detail::LocaleShapeMemo::Read(nullptr, left, plain)) {
      return PlainConverted(out, left.data(), 0, plain, Layout(plan));
    }
    return converter.ConvertOther(out, size, left, nullptr);
  });
}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text) const noexcept {
  return ConvertThrough(out, size, text, plan_.alone, plan_, [this](auto... args) { return ConvertOther(args...); });
}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text,
                                         ShapeMemo& memo) const noexcept {
  // Any converter's memo: other locales' shapes read through it only
  // where they go.
  ShapeMemo* const kept = plan_.other_shapes ? &memo : plan_.alone;
  return ConvertThrough(out, size, text, kept, plan_, [this](auto... args) { return ConvertOther(args...); });
}

ConvertToResult TimeConverter::ConvertTo(char* out, std::size_t size, std::string_view text,
                                         ConverterShapeMemo& memo) const noexcept {
  // ConvertThrough's first readings, spelled out: taken in where a loop
  // calls this, as in the filter's, they leave it more registers so.
  if (PlainTime plain; plan_.shortest && size >= TimeText::kCapacity &&
                       (detail::ReadShortCommonShape(text, plain) || detail::LocaleShapeMemo::Read(&memo, text, plain))) {
    return PlainConverted(out, text.data(), 0, plain, Layout(plan_));
  }
  return ConvertOther(out, size, text, &memo);
}

// A conversion written where the result holds it, nothing stored before.
template <class First, class Rest>
AMBRELON_ALWAYS_INLINE Conversion TimeConverter::ConvertedThrough(std::string_view text, const First& plan,
                                                                  Rest rest) noexcept {
  Conversion conversion{ConvertStatus::kUnreadable, detail::TimeTextWriter::Unwritten(), Unreadable::kNotATime};
  const ConvertToResult converted = ConvertThrough(detail::TimeTextWriter::Data(conversion.text), TimeText::kCapacity,
                                                   text, plan.alone, plan, rest);
  conversion.status = converted.status;
  conversion.why = converted.why;
  detail::TimeTextWriter::SetSize(conversion.text, converted.status == ConvertStatus::kConverted ? converted.size : 0);
  return conversion;
}

Conversion TimeConverter::Convert(std::string_view text) const noexcept {
  return ConvertedThrough(text, plan_, [this](auto... args) { return ConvertOther(args...); });
}

}  // namespace v2

inline namespace v1 {

ShapeMemo::ShapeMemo() : skeletons_(std::make_unique<Skeletons>()) {}

ShapeMemo::ShapeMemo(Skeletons* kept) noexcept : skeletons_(kept) {}

ConverterShapeMemo::ConverterShapeMemo(const TimeConverter& converter) {
  if (!converter.plan_.other_shapes) detail::LocaleShapeMemo::FindNone(*this);
}
ShapeMemo::~ShapeMemo() = default;

ConvertToResult ConvertTimeTo(char* out, std::size_t size, std::string_view text, const TimeFormat& format,
                              const ReadOptions& options) noexcept {
  return TimeConverter(format, options).ConvertTo(out, size, text);
}

// The converter's readings, with no converter made for the texts its
// first readings convert, most of them.
Conversion ConvertTime(std::string_view text, const TimeFormat& format, const ReadOptions& options) noexcept {
  // The converter made for the texts the first readings leave works out
  // the rest of the plan. The result is written where the caller holds
  // it, by either path.
  // Whether the common shapes go first is looked at before the text, and
  // the layout only for a text they read.
  if (!ShortestFirst(format, false, options)) {
    return TimeConverter::ConvertedOtherBy(text, format, options, false);
  }
  if (PlainTime plain; detail::ReadShortCommonShape(text, plain)) {
    return {ConvertStatus::kConverted, detail::TimeTextWriter::Written([plain, &format](char* out) {
              return detail::WritePlainTime(out, plain, detail::PlainLayoutOf(format)) - out;
            }),
            Unreadable::kNotATime};
  }
  return TimeConverter::ConvertedOtherBy(text, format, options, true);
}

Conversion ConvertTime(std::string_view text, const TimePattern& pattern, const ReadOptions& options) noexcept {
  return TimeConverter(pattern, options).Convert(text);
}

}  // namespace v1
}  // namespace ambrelon
