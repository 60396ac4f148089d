/*
 * Turns a time of day into text by filling in a locale's pattern. The locale's entry in the shared
 * tables gives the pattern, the digits and the day-period words. ForEachPatternPart then passes
 * fields to one callback and literal text to another, and both append to the same Out, so the
 * output keeps the pattern's order. Out alone bounds the writing; no terminator is added, so the
 * returned end is the caller's only measure of the length.
 */
#include "locale_writing.h"

#include <algorithm>

#include "locale_data.h"

namespace ambrelon::detail {
namespace {

// Appends within the capacity; what does not fit is cut.
class Out {
 public:
  explicit Out(char* out) : begin_(out), out_(out) {}
  void Put(std::string_view text) {
    const std::size_t room = TimeText::kCapacity - std::size_t(out_ - begin_);
    // out_ moves by just the bytes copied, so once the buffer is full the room is 0 and later
    // calls add nothing.
    out_ = std::copy_n(text.data(), std::min(room, text.size()), out_);
  }
  char* end() const { return out_; }

 private:
  char* begin_;
  char* out_;
};

// The i-th digit of the locale's ten, each a UTF-8 character.
std::string_view Digit(std::string_view digits, int i) {
  // Digits may take several bytes, so the walk steps over each lead byte and its continuation
  // bytes (10xxxxxx). With two-byte digits, i = 3 gives at = 6 and end = 8.
  std::size_t at = 0;
  for (int k = 0; k < i; ++k) {
    do ++at;
    while (at < digits.size() && (static_cast<unsigned char>(digits[at]) & 0xC0) == 0x80);
  }
  std::size_t end = at + 1;
  while (end < digits.size() && (static_cast<unsigned char>(digits[end]) & 0xC0) == 0x80) ++end;
  return digits.substr(at, end - at);
}

// Writes at most two digits, so value must be 0 to 99: 5 gives "5" at width 1 and "05" at width 2,
// while 12 gives both digits at either width.
void PutNumber(Out& out, std::string_view digits, int value, int width) {
  if (width >= 2 || value >= 10) out.Put(Digit(digits, value / 10 % 10));
  out.Put(Digit(digits, value % 10));
}

// The flexible period's word for a time: noon and midnight for those
// instants, where the locale has words for them, else the period's.
std::string_view FlexibleWord(const LocaleData& locale, int minutes, Width width) {
  const LocaleTables& tables = kLocaleTables;
  if (minutes == 12 * 60) return tables.Text(locale.flexible_noon[width]);
  if (minutes == 0) return tables.Text(locale.flexible_midnight[width]);
  // Periods are looked up by half hour: 14:45 is minute 885, slot 29.
  return tables.Text(tables.periods[PeriodAt(locale, std::size_t(minutes / 30))].words[width]);
}

constexpr Width WidthOf(std::size_t letters) { return letters <= 3 ? kAbbreviated : letters == 4 ? kWide : kNarrow; }

}  // namespace

char* WriteInLocale(char* out, const TimeOfDay& time, Locale locale, Clock clock, const Layout& layout) noexcept {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  const std::string_view digits = tables.Text(data.digits);
  const std::string_view pattern = tables.Text(
      data.patterns[WrittenPattern(clock == Clock::k12Hour, layout.short_hour, std::clamp(layout.fields, 1, 3))]);
  // The end of the day is midnight on every clock a locale writes.
  const int hour = time.IsEndOfDay() ? 0 : time.hour();
  const int minutes = hour * 60 + time.minute();
  const bool instant = time.second() == 0 && time.nanosecond() == 0;
  Out written(out);
  const auto field = [&](char letter, std::size_t letters) {
    const int width = int(letters);
    switch (letter) {
      case 'H':
        PutNumber(written, digits, hour, width);
        break;
      case 'k':
        PutNumber(written, digits, hour == 0 ? 24 : hour, width);
        break;
      case 'h':
        // Hours 0 and 12 both give 12, and 13 gives 1.
        PutNumber(written, digits, hour % 12 == 0 ? 12 : hour % 12, width);
        break;
      case 'K':
        PutNumber(written, digits, hour % 12, width);
        break;
      case 'm':
        PutNumber(written, digits, time.minute(), width);
        break;
      case 's':
        PutNumber(written, digits, time.second(), width);
        break;
      case 'a':
        written.Put(tables.Text((hour < 12 ? data.am : data.pm)[WidthOf(letters)]));
        break;
      case 'b':
        written.Put(tables.Text(instant && minutes == 12 * 60 ? data.noon[WidthOf(letters)]
                                : instant && minutes == 0     ? data.midnight[WidthOf(letters)]
                                : hour < 12                   ? data.am[WidthOf(letters)]
                                                              : data.pm[WidthOf(letters)]));
        break;
      case 'B':
        // Setting the low bit keeps 12:00:30 from matching noon (720 becomes 721) yet never leaves
        // the half-hour slot, as slots start on even minutes.
        written.Put(FlexibleWord(data, instant ? minutes : minutes | 1, WidthOf(letters)));
        break;
      default:  // no time pattern of CLDR's has another field
        break;
    }
    return true;
  };
  ForEachPatternPart(pattern, field, [&](std::string_view text) { written.Put(text); });
  return written.end();
}

}  // namespace ambrelon::detail
