/*
 * Renders a time of day into the caller's buffer by walking a run of pattern tokens from the
 * shared locale tables. The clock, hour width and number of fields choose the run, and each token
 * then puts literal text, a number in the locale's own digits or a day-period word. All output
 * passes through one bounded writer, so the buffer must have room for TimeText::kCapacity bytes.
 * No terminator is written; the returned end gives the length.
 */
#include "locale_writing.h"

#include <algorithm>

#include "ambrelon_text/clock.h"
#include "ambrelon_text/utf8.h"
#include "locale_data.h"

namespace ambrelon::detail {
namespace {

// Appends within the capacity; what does not fit is cut.
class Out {
 public:
  explicit Out(char* out) : begin_(out), out_(out) {}
  void Put(std::string_view text) {
    // out_ never passes begin_ + kCapacity, so this cannot wrap; once the buffer is full, room is
    // 0 and later calls copy nothing.
    const std::size_t room = TimeText::kCapacity - std::size_t(out_ - begin_);
    out_ = std::copy_n(text.data(), std::min(room, text.size()), out_);
  }
  char* end() const { return out_; }

 private:
  char* begin_;
  char* out_;
};

// The i-th digit of the locale's ten, each a UTF-8 character.
std::string_view Digit(std::string_view digits, int i) {
  // Digits may take several bytes each, so the place is found by stepping over whole characters:
  // digit 3 starts at byte 3 in ASCII, but at byte 9 where each digit takes three.
  std::size_t at = 0;
  for (int k = 0; k < i; ++k) at += text::Utf8LengthAt(digits, at);
  return digits.substr(at, text::Utf8LengthAt(digits, at));
}

// The width is only a minimum: 5 gives "5" at width 1 and "05" at width 2, while 12 keeps both
// digits at either. Values must be below 100, as no higher digit is written.
void PutNumber(Out& out, std::string_view digits, int value, int width) {
  if (width >= 2 || value >= 10) out.Put(Digit(digits, value / 10 % 10));
  out.Put(Digit(digits, value % 10));
}

// The flexible period's word for a time: noon and midnight for those
// instants, where the locale has words for them, else the period's.
std::string_view FlexibleWord(const LocaleForms& forms, int minutes, Width width) {
  const LocaleTables& tables = kLocaleTables;
  if (minutes == 12 * 60) return tables.Text(forms.flexible_noon[width]);
  if (minutes == 0) return tables.Text(forms.flexible_midnight[width]);
  return tables.Text(tables.periods[PeriodAt(forms, std::size_t(minutes / 30))].words[width]);
}

constexpr Width WidthOf(std::size_t letters) { return letters <= 3 ? kAbbreviated : letters == 4 ? kWide : kNarrow; }

}  // namespace

char* WriteInLocale(char* out, const TimeOfDay& time, Locale locale, Clock clock, const Layout& layout) noexcept {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& locale_data = tables.locales[locale.index()];
  const LocaleForms& data = *locale_data.forms;
  const std::string_view digits = tables.Text(locale_data.digits);
  const TokenRun pattern = data.written[WrittenPattern(clock == Clock::k12Hour, layout.short_hour,
                                                       std::clamp(layout.fields, 1, 3)) - kFirstWritten];
  // The end of the day is midnight on every clock a locale writes.
  const int hour = time.IsEndOfDay() ? 0 : time.hour();
  const int minutes = hour * 60 + time.minute();
  // A part of a second counts even when the layout leaves seconds out, so 12:00:30 is not noon.
  const bool instant = time.second() == 0 && time.nanosecond() == 0;
  Out written(out);
  for (std::size_t t = pattern.begin; t < pattern.end; ++t) {
    const WrittenToken& token = tables.written_tokens[t];
    const int width = token.count;
    const Width word_width = WidthOf(token.count);
    switch (token.letter) {
      case 0:
        written.Put(tables.Text(token.literal));
        break;
      case 'H':
        PutNumber(written, digits, hour, width);
        break;
      case 'k':
        PutNumber(written, digits, hour == 0 ? 24 : hour, width);
        break;
      case 'h':
        PutNumber(written, digits, text::Hour12(hour), width);
        break;
      case 'K':
        PutNumber(written, digits, text::Hour11(hour), width);
        break;
      case 'm':
        PutNumber(written, digits, time.minute(), width);
        break;
      case 's':
        PutNumber(written, digits, time.second(), width);
        break;
      case 'a':
        written.Put(tables.Text((hour < 12 ? data.am : data.pm)[word_width]));
        break;
      case 'b':
        written.Put(tables.Text(instant && minutes == 12 * 60 ? data.noon[word_width]
                                : instant && minutes == 0     ? data.midnight[word_width]
                                : hour < 12                   ? data.am[word_width]
                                                              : data.pm[word_width]));
        break;
      case 'B':
        // Setting the low bit keeps 12:00:30 from matching noon, as 720 becomes 721. The period
        // stays the same, because half hours start on even minutes: both give half hour 24.
        written.Put(FlexibleWord(data, instant ? minutes : minutes | 1, word_width));
        break;
      default:  // no time pattern of CLDR's has another field
        break;
    }
  }
  return written.end();
}

}  // namespace ambrelon::detail
