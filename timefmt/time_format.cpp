#include "ambrelon/format.h"
#include "support/number.h"
#include "timefmt/format_code.h"

namespace ambrelon {
namespace {

// "00" to "99", so that a field is written without dividing.
constexpr struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
} kDigitPairs;

// Writes 0 to 99 with at least min_digits digits; returns the end.
char* WriteField(char* out, int value, int min_digits) {
  const char* pair = kDigitPairs.text + 2 * value;
  if (value >= 10 || min_digits == 2) *out++ = pair[0];
  *out++ = pair[1];
  return out;
}

}  // namespace

std::int32_t FormatCodeOfAnswer(std::string_view answer) {
  std::string number;
  number.reserve(answer.size());
  for (char c : answer) {
    if (c != 'M' && c != 'm') number.push_back(c);
  }
  return ReadRoundedNumber(number);
}

TimeFormat FormatFromAnswer(std::string_view answer) {
  const bool military = answer.find_first_of("Mm") != std::string_view::npos;
  return FormatFromCode(FormatCodeOfAnswer(answer), military ? Clock::k24Hour : Clock::k12Hour);
}

char* FormatTimeTo(char* out, const TimeOfDay& time, const TimeFormat& format) noexcept {
  if (!IsValid(time)) return out;
  const bool standard = format.clock == Clock::k12Hour;
  const bool pm = time.designator == Designator::kPm;
  // Midnight is 12 am on the 12-hour clock; other hours are written as
  // read there, so 13:05 without pm stays 13:05 am.
  const int hour = !standard ? time.Hour24() : (time.hour == 0 && !pm) ? 12 : time.hour;

  if (format.fields > 0) out = WriteField(out, hour, format.short_hour ? 1 : 2);
  if (format.fields > 1) {
    *out++ = ':';
    out = WriteField(out, time.minute, 2);
  }
  if (format.fields > 2) {
    *out++ = ':';
    out = WriteField(out, time.second, 2);
  }
  if (standard) {
    *out++ = ' ';
    *out++ = pm ? 'p' : 'a';
    *out++ = 'm';
  }
  return out;
}

TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept {
  TimeText text;
  text.size_ = static_cast<unsigned char>(FormatTimeTo(text.data_, time, format) - text.data_);
  return text;
}

}  // namespace ambrelon
