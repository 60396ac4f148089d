// The library's typed interface against the program's routines on any
// text, and the safe reading against the program's.
#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/date.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "civil_date.h"
#include "date_prefix.h"
#include "fuzz_check.h"
#include "clock_render.h"
#include "time_parser.h"
#include "time_reading.h"

namespace {

using namespace ambrelon;
using namespace ambrelon::program;

// The text with the safe reading's allowances undone, so that the exact
// reading can read it: blanks of every kind become spaces and leave the
// ends, as line ends do, the designator loses its dots, and noon and
// midnight become pm and am.
std::string Normalized(std::string_view text) {
  std::string spaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\xC2\xA0")) {
      spaced += ' ', i += 1;
    } else if (rest.starts_with("\xE2\x80\x87") || rest.starts_with("\xE2\x80\x89") ||
               rest.starts_with("\xE2\x80\xAF")) {
      spaced += ' ', i += 2;
    } else {
      spaced += text[i] == '\t' ? ' ' : text[i];
    }
  }
  const std::size_t first = spaced.find_first_not_of(" \r\n");
  if (first == std::string::npos) return {};
  spaced = spaced.substr(first, spaced.find_last_not_of(" \r\n") - first + 1);

  std::string normal;
  bool after_letter = false;
  for (char c : spaced) {
    if (c == '.' && after_letter) continue;
    after_letter |= (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    normal += c;
  }
  std::string upper = normal;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (auto [word, half] : {std::pair{"NOON", "pm"}, std::pair{"MIDNIGHT", "am"}}) {
    if (upper.ends_with(word)) return normal.substr(0, normal.size() - std::string_view(word).size()) + half;
  }
  return normal;
}

// Every ":" doubled, to be read with the separator "::": the same fields,
// found and valued by the general path instead of the one-pass scan.
std::string Doubled(std::string_view text) {
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == ':') doubled += ':';
  }
  return doubled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The typed program's reading is the program's parser.
  std::string program_text = input;
  std::int32_t hour = -1, minute = -1, second = -1, offset = -1;
  const bool program_valid = ParseTimeText(program_text, ":", hour, minute, second, offset) == kTrue;
  const std::optional<TimeOfDay> exact = ParseTime(input, {Reading::kProgram});
  FUZZ_CHECK(exact.has_value() == program_valid);
  if (exact) {
    const int hour24 = offset == 12 ? (hour == 12 ? 12 : hour + 12) : (hour == 12 ? 0 : hour);
    FUZZ_CHECK(exact == TimeOfDay::FromFields(hour24, minute, second));
  }

  // The common shapes read first give what the general reading gives.
  {
    const TimeReading quick = ReadTime(input);
    const TimeReading general = ambrelon::detail::ReadTimeSafeInGeneral(input, {});
    FUZZ_CHECK(quick.time == general.time && quick.blank == general.blank);
    char out[TimeText::kCapacity];
    for (const char* answer : {"3M", "7", "1", "6m", "3M.3", "7.9"}) {
      // ".N": N digits of the fraction.
      const std::string_view code(answer);
      const std::size_t dot = code.find('.');
      TimeFormat format = *FormatFromAnswer(code.substr(0, dot));
      if (dot != std::string_view::npos) format.fraction = code[dot + 1] - '0';
      const ConvertToResult to = ConvertTimeTo(out, sizeof out, input, format);
      FUZZ_CHECK(to.status == (general.time ? ConvertStatus::kConverted
                                            : general.blank ? ConvertStatus::kMissing : ConvertStatus::kUnreadable));
      if (general.time) FUZZ_CHECK(std::string_view(out, to.size) == FormatTime(*general.time, format).view());
    }
  }
  // A longer separator finds the same fields by the general path; the
  // safe reading takes fractions, zones and the like with one character.
  FUZZ_CHECK(ParseTime(input, {Reading::kProgram, ":"}) == ParseTime(Doubled(input), {Reading::kProgram, "::"}));
  if (const std::optional<TimeOfDay> doubled = ParseTime(Doubled(input), {Reading::kSafe, "::"})) {
    FUZZ_CHECK(doubled == ParseTime(input, {Reading::kSafe, ":"}));
  }

  // The typed conversion writes what the program's renderers write.
  for (std::int32_t code = -1; code <= 9; ++code) {
    for (Clock clock : {Clock::k12Hour, Clock::k24Hour}) {
      std::string text = input;
      const std::string rendered =
          clock == Clock::k24Hour ? FormatMilitary(text, code, ":") : FormatStandard(text, code, ":");
      const std::optional<TimeFormat> format = FormatFromCode(code, clock);
      FUZZ_CHECK(format.has_value() == ((code & ~4) > 0));
      if (!format) continue;
      const Conversion converted = ConvertTime(input, *format, {Reading::kProgram});
      FUZZ_CHECK(converted.status == (program_valid ? ConvertStatus::kConverted : ConvertStatus::kUnreadable));
      FUZZ_CHECK(converted.text.view() == rendered);
      // A time is a value: on the 12-hour clock the program writes some
      // as it read them ("13:05 am"), which only its own result carries.
      if (exact && clock == Clock::k24Hour) FUZZ_CHECK(FormatTime(*exact, *format) == converted.text);
    }
  }

  // The safe reading accepts nothing the program's rejects but what its
  // rules allow, and reads the same time but for a bare 12, which it
  // takes for noon where the program takes midnight. Fractions, "T" and
  // 24:00 are the safe reading's own.
  const std::optional<TimeOfDay> safe = ParseTime(input, {Reading::kSafe});
  const std::string normal = Normalized(input);
  // The English forms; the locales' forms are no part of the program's.
  const std::optional<TimeOfDay> english = ambrelon::detail::ReadTimeSafeInEnglish(input, {}).time;
  if (english && !english->IsEndOfDay() && normal.find_first_of("Tt.,") == std::string::npos) {
    const std::optional<TimeOfDay> allowed = ParseTime(normal, {Reading::kProgram});
    FUZZ_CHECK(allowed.has_value());
    const bool bare_twelve = english->hour() == 12 && allowed->hour() == 0 &&
                             english->minute() == allowed->minute() && english->second() == allowed->second();
    FUZZ_CHECK(english == allowed || bare_twelve);
  }
  // Dates allowed, a time reads as it did; after a date, keep writes the
  // date and its separator as they came before what drop writes.
  ReadOptions dated;
  dated.dates = DatePolicy::kKeep;
  const TimeReading with_date = ReadTime(input, dated);
  if (safe) FUZZ_CHECK(with_date.time == safe);
  if (with_date.time && !with_date.before_time.empty()) {
    const std::string_view before = with_date.before_time;
    FUZZ_CHECK(before.data() >= input.data() && before.data() + before.size() <= input.data() + input.size());
    FUZZ_CHECK(before.substr(0, with_date.date.size()) == with_date.date);
    const Conversion kept = ConvertTime(input, TimeFormat{}, dated);
    dated.dates = DatePolicy::kDrop;
    const Conversion dropped = ConvertTime(input, TimeFormat{}, dated);
    FUZZ_CHECK(dropped.text.view() == FormatTime(*with_date.time, TimeFormat{}).view());
    FUZZ_CHECK(kept ? kept.text.view() == std::string(before) + std::string(dropped.text.view()) +
                                              std::string(with_date.after_time)
                    : kept.why == Unreadable::kTooLong);
  }
  // A date read for its meaning is one the calendar has, and is written as
  // ISO 8601 before the time by the conversion that reads it.
  for (const DateOrder order : {DateOrder::kUnknown, DateOrder::kMonthDayYear}) {
    ReadOptions meant;
    meant.dates = DatePolicy::kIso;
    meant.date_order = order;
    meant.year = 2024;
    const DateTimeReading read = ReadDateTime(input, meant);
    if (!read.value) continue;
    const Date& date = read.value->date;
    FUZZ_CHECK(date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
               date.day <= ambrelon::detail::LastDayOfMonth(date.year, date.month));
    char iso[ambrelon::detail::kIsoDateAndSeparator];
    *ambrelon::detail::WriteIsoDate(iso, {date.year, date.month, date.day}) = ' ';
    const Conversion written = ConvertTime(input, TimeFormat{}, meant);
    FUZZ_CHECK(written && written.text.view().substr(0, sizeof iso) == std::string_view(iso, sizeof iso));
  }
  if (safe) {
    // The safe reading never renders a time as written.
    FUZZ_CHECK(FormatTime(*safe, {Clock::k12Hour, Fields::kHour, false}).view().substr(0, 2) != "00");
  }
  // Every time the safe reading gives, zone kept, reads back from its
  // rendering with all fields and nine fraction digits, on either clock.
  ReadOptions keep;
  keep.zones = ZonePolicy::kKeep;
  keep.compact = true;
  if (const std::optional<TimeOfDay> kept = ParseTime(input, keep)) {
    for (Clock clock : {Clock::k24Hour, Clock::k12Hour}) {
      const TimeText text = FormatTime(*kept, {clock, Fields::kHourMinuteSecond, false, 9});
      const std::optional<TimeOfDay> again = ParseTime(text.view(), keep);
      // The end of the day is written 12 am on the 12-hour clock.
      if (kept->IsEndOfDay() && clock == Clock::k12Hour) {
        FUZZ_CHECK(again && again->hour() == 0);
      } else {
        FUZZ_CHECK(again == kept);
      }
    }
  }
  // And so does any time built from the input's bytes.
  if (size >= 10) {
    const auto byte = [&](std::size_t i) { return int(data[i]); };
    const int nanosecond = (byte(3) << 16 | byte(4) << 8 | byte(5)) * 59 % 1000000000;
    std::optional<TimeOfDay> built = TimeOfDay::FromFields(byte(0) % 25, byte(1) % 60, byte(2) % 60, nanosecond);
    if (built) {
      static const char* const kNames[] = {"UTC", "est", "Cest", "AKDT", "nzst", "Pt"};
      std::optional<Zone> zone;
      switch (byte(6) % 4) {
        case 0:
          zone = Zone::Utc();
          break;
        case 1:
          zone = Zone::FromOffset(std::chrono::minutes((byte(7) << 8 | byte(8)) % 2161 - 1080));
          break;
        case 2:
          zone = Zone::FromAbbreviation(kNames[byte(7) % std::size(kNames)]);
          break;
        default:
          break;
      }
      built = built->WithZone(zone);
      const TimeText text = FormatTime(*built, {Clock::k24Hour, Fields::kHourMinuteSecond, false, 9});
      FUZZ_CHECK(ParseTime(text.view(), keep) == built);
      FUZZ_CHECK(TimeOfDay::FromDuration(built->ToDuration()) == built->WithZone(std::nullopt));
    }
  }
  if (normal.empty()) {
    FUZZ_CHECK(!safe && ConvertTime(input, TimeFormat{}).status == ConvertStatus::kMissing);
  }
  return 0;
}
