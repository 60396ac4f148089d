// Patterns: read once, checked whole, then filled in for each time.
#include <ambrelon/pattern.h>

#include <algorithm>

#include "civil_date.h"
#include "time_render.h"

namespace ambrelon::detail {
namespace {

// One directive at the start of text, just past its '%'.
struct Directive {
  // Stays 0 too for an unknown letter or one its modifier does not allow, so callers need test
  // only this field.
  char letter = 0;        // 0 when there is none
  // Counts the modifier and the letter, a refused letter included: 2 for "%-H".
  std::size_t size = 0;   // of the directive after its '%'
  bool short_field = false;  // "%-H"
  bool colon = false;        // "%:z"
  // Read for N alone; f has its own fixed six.
  int digits = 9;            // "%3N"
};

// Takes at most one modifier, then one letter, and checks the letter against those its modifier
// allows. When they do not fit, letter stays 0 while size still spans both, so that ReadPattern
// can quote the whole directive: "%-Y" gives size 2.
Directive DirectiveAt(std::string_view text) {
  Directive d;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    d.short_field = true;
    ++at;
  } else if (at < text.size() && text[at] == ':') {
    d.colon = true;
    ++at;
  } else if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
    d.digits = text[at] - '0';
    ++at;
  }
  // The pattern ends at the '%' or its modifier, so there is no letter to look at.
  if (at == text.size()) {
    d.size = at;
    return d;
  }
  const char letter = text[at];
  d.size = at + 1;
  const bool plain = !d.short_field && !d.colon && d.digits == 9;
  const bool known = (plain && std::string_view("HIMSpPfNRTzZ%YmdFybBaAej").find(letter) != std::string_view::npos) ||
                     (d.short_field && std::string_view("HIMSmd").find(letter) != std::string_view::npos) ||
                     (d.colon && letter == 'z') || (!d.short_field && !d.colon && letter == 'N');
  if (known) d.letter = letter;
  return d;
}

// The most characters a directive writes.
std::size_t Widest(const Directive& d) {
  // ReadPattern adds these up to bound the output before any time is known. A short field counts
  // at full width, since "%-H" still writes two characters at 20:00.
  switch (d.letter) {
    case 'p':
    case 'P':
    case 'H':
    case 'I':
    case 'M':
    case 'S':
      return 2;
    case 'f':
      return 6;
    case 'N':
      return std::size_t(d.digits);
    case 'R':
      return 5;
    case 'T':
      return 8;
    case 'z':
    case 'Z':
      // The longest case is an offset with its colon, "+05:30"; the known abbreviations have four
      // letters at most.
      return 6;
    case 'Y':
      return 4;
    case 'm':
    case 'd':
    case 'y':
    case 'e':
      return 2;
    case 'b':
    case 'a':
    case 'j':
      return 3;
    case 'B':
    case 'A':
      // "September" and "Wednesday".
      return 9;
    case 'F':
      return 10;
    default:
      return 1;
  }
}

char* WriteOffset(char* out, std::chrono::minutes offset, bool colon) {
  const int minutes = int(offset.count());
  *out++ = minutes < 0 ? '-' : '+';
  // The sign is written first and the division done on the magnitude, or both parts would come out
  // negative: -330 minutes gives 5 and 30, "-0530".
  const unsigned magnitude = unsigned(minutes < 0 ? -minutes : minutes);
  out = WriteField(out, magnitude / 60, false);
  if (colon) *out++ = ':';
  return WriteField(out, magnitude % 60, false);
}

// Only a zone kept as a plain offset has an empty name here, and it is written as that offset,
// with the colon whatever the directive was.
char* WriteZoneName(char* out, const Zone& zone) {
  const std::string_view name = zone.IsUtcZ() ? std::string_view("UTC") : zone.Abbreviation();
  if (name.empty()) return WriteOffset(out, zone.Offset(), true);
  return std::copy(name.begin(), name.end(), out);
}

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kWeekdayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                              "Friday", "Saturday", "Sunday"};

// A date directive's text, written in English as the C locale's strftime
// writes it.
char* WriteDateDirective(char* out, const Directive& d, const CivilDate& date) {
  const auto name = [&](std::string_view whole, bool abbreviated) {
    return std::copy_n(whole.begin(), abbreviated ? 3 : whole.size(), out);
  };
  switch (d.letter) {
    case 'Y':
      return WriteIsoDate(out, date) - 6;  // its first four
    case 'F':
      return WriteIsoDate(out, date);
    case 'y':
      // 2005 leaves 5, written "05".
      return WriteField(out, unsigned(date.year % 100), false);
    case 'm':
      return WriteField(out, date.month, d.short_field);
    case 'd':
      return WriteField(out, date.day, d.short_field);
    case 'e':
      // Padded with a blank to two characters: the 3rd is " 3", the 12th "12".
      if (date.day < 10) *out++ = ' ';
      return WriteField(out, date.day, true);
    case 'j': {
      // Three digits in two steps, as WriteField takes no more than 99: day 61 is '0', then "61".
      const unsigned day = DayOfYear(date);
      *out++ = char('0' + day / 100);
      return WriteField(out, day % 100, false);
    }
    case 'b':
    case 'B':
      // Months count from 1 and the table from 0.
      return name(kMonthNames[date.month - 1], d.letter == 'b');
    default:  // a, A
      // The table starts on Monday, so WeekdayOf has to count from 0 there.
      return name(kWeekdayNames[WeekdayOf(date)], d.letter == 'a');
  }
}

// Writes at most TimeText::kCapacity characters, which ReadPattern checked;
// the date's directives write nothing without a date, as the zone's
// nothing without a zone.
char* WritePattern(char* out, const TimeOfDay& time, std::string_view pattern, const CivilDate* date = nullptr) {
  const unsigned hour = unsigned(time.hour()), minute = unsigned(time.minute()), second = unsigned(time.second());
  const std::optional<Zone> zone = time.zone();
  // Nothing is checked in this loop: out has no limit of its own, and the pattern must be one that
  // ReadPattern accepted.
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '%') {
      *out++ = pattern[i++];
      continue;
    }
    const Directive d = DirectiveAt(pattern.substr(i + 1));
    // Past the '%' as well as the directive, so "%%H" writes "%H" and no hour.
    i += 1 + d.size;
    switch (d.letter) {
      case 'H':
        out = WriteField(out, hour, d.short_field);
        break;
      case 'I':
        out = WriteField(out, unsigned(time.Hour12()), d.short_field);
        break;
      case 'M':
        out = WriteField(out, minute, d.short_field);
        break;
      case 'S':
        out = WriteField(out, second, d.short_field);
        break;
      case 'p':
      case 'P': {
        const bool upper = d.letter == 'p';
        *out++ = time.IsPm() ? (upper ? 'P' : 'p') : (upper ? 'A' : 'a');
        *out++ = upper ? 'M' : 'm';
        break;
      }
      case 'f':
      case 'N': {
        // Cut, never rounded: 23:59:59.9996 with three digits is .999.
        char digits[9];
        int rest = time.nanosecond();
        // Filled from the last digit back, which keeps the leading zeros: 5000000 ns is
        // "005000000", and "%3N" writes "005".
        for (int k = 8; k >= 0; --k, rest /= 10) digits[k] = char('0' + rest % 10);
        out = std::copy_n(digits, d.letter == 'f' ? 6 : d.digits, out);
        break;
      }
      case 'R':
      case 'T':
        out = WriteFields(out, hour, minute, second, Layout{d.letter == 'R' ? 2 : 3, false});
        break;
      case 'z':
        // A name with no fixed offset (ET) has only its name to write.
        if (zone) out = zone->HasFixedOffset() ? WriteOffset(out, zone->Offset(), d.colon) : WriteZoneName(out, *zone);
        break;
      case 'Z':
        if (zone) out = WriteZoneName(out, *zone);
        break;
      case 'Y':
      case 'm':
      case 'd':
      case 'F':
      case 'y':
      case 'b':
      case 'B':
      case 'a':
      case 'A':
      case 'e':
      case 'j':
        if (date) out = WriteDateDirective(out, d, *date);
        break;
      default:  // %%
        *out++ = '%';
        break;
    }
  }
  return out;
}

}  // namespace

// Case matters: m is the month and M the minute. The 0 of an unknown directive is not in the list,
// so it is no date.
bool IsDateDirective(char letter) noexcept {
  return std::string_view("YmdFybBaAej").find(letter) != std::string_view::npos;
}

bool PatternWritesDate(std::string_view pattern) noexcept {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    const Directive d = DirectiveAt(pattern.substr(i + 1));
    if (IsDateDirective(d.letter)) return true;
    // Skips the directive's own characters, and the loop's step the '%'; in "%%Y" the Y is then
    // plain text, not a year.
    i += d.size;
  }
  return false;
}

std::size_t WriteDatedPattern(char* out, const CivilDate& date, const TimeOfDay& time,
                              std::string_view pattern) noexcept {
  return std::size_t(WritePattern(out, time, pattern, &date) - out);
}

}  // namespace ambrelon::detail

namespace ambrelon::inline v1 {

// Checks a pattern in one pass, so that the writers need not, and sums up in format_ which clock,
// fields and fraction it asks for. The pattern is set in the result only at the end; every error
// returns before that.
PatternReading ReadPattern(std::string_view text) noexcept {
  PatternReading read;
  // Keeps the copy into text_ within its bounds; what the pattern writes is measured separately
  // below.
  if (text.size() > TimePattern::kCapacity) {
    read.error = PatternError::kTooLong;
    return read;
  }
  TimePattern pattern;
  std::size_t widest = 0;
  bool writes_time = false;
  bool hour_24 = false, hour_12 = false, day_period = false, minutes = false, seconds = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      ++widest;
      ++i;
      continue;
    }
    const detail::Directive d = detail::DirectiveAt(text.substr(i + 1));
    if (d.letter == 0) {
      read.error = PatternError::kUnknownDirective;
      // A view into the caller's text, valid only as long as that text is.
      read.directive = text.substr(i, 1 + d.size);
      return read;
    }
    // A date, a zone or "%%" says nothing of the time of day, so "%F %Z" alone ends as kNoField.
    writes_time |= d.letter != '%' && d.letter != 'z' && d.letter != 'Z' && !detail::IsDateDirective(d.letter);
    pattern.writes_zone_ |= d.letter == 'z' || d.letter == 'Z';
    // R and T write the hour on 24 hours, so they count as H does.
    hour_24 |= d.letter == 'H' || d.letter == 'R' || d.letter == 'T';
    hour_12 |= d.letter == 'I';
    day_period |= d.letter == 'p' || d.letter == 'P';
    minutes |= d.letter == 'M' || d.letter == 'R';
    seconds |= d.letter == 'S' || d.letter == 'T';
    // Only the hour has a short form in the format; "%-M" is written short but leaves no trace
    // here.
    if (d.short_field && (d.letter == 'H' || d.letter == 'I')) pattern.format_.short_hour = true;
    if (d.letter == 'f' || d.letter == 'N') {
      const int digits = d.letter == 'f' ? 6 : d.digits;
      // The longest fraction wins: "%3N %f" gives 6.
      pattern.format_.fraction = std::max(pattern.format_.fraction.count(), digits);
    }
    widest += detail::Widest(d);
    i += 1 + d.size;
  }
  if (!writes_time) {
    read.error = PatternError::kNoField;
    return read;
  }
  // The sum takes every directive at its widest, so acceptance does not depend on the time:
  // "%H:%M" counts 2 + 1 + 2 = 5.
  if (widest > TimeText::kCapacity) {
    read.error = PatternError::kTooLong;
    return read;
  }
  // The hour's own directive decides the clock; %p alone, without one, asks for 12 hours.
  pattern.format_.clock = hour_12 || (day_period && !hour_24) ? Clock::k12Hour : Clock::k24Hour;
  // The smallest field written decides, even when larger ones are left out: "%S" alone gives
  // kHourMinuteSecond. T sets seconds only, which is enough here.
  pattern.format_.fields = seconds ? Fields::kHourMinuteSecond : minutes ? Fields::kHourMinute : Fields::kHour;
  std::copy(text.begin(), text.end(), pattern.text_);
  pattern.size_ = static_cast<unsigned char>(text.size());
  read.pattern = pattern;
  return read;
}

bool TimePattern::WritesDate() const noexcept { return detail::PatternWritesDate(text()); }

TimeText FormatTime(const TimeOfDay& time, const TimePattern& pattern) noexcept {
  // Large enough because ReadPattern refused any pattern whose widest output is longer.
  char text[TimeText::kCapacity];
  const char* const end = detail::WritePattern(text, time, pattern.text());
  return TimeText(std::string_view(text, std::size_t(end - text)));
}

// Returns the end of what was written together with the full length, so a caller sees a cut text
// by a length greater than size. No terminating zero is added.
FormatToResult FormatTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimePattern& pattern) noexcept {
  char text[TimeText::kCapacity];
  // WritePattern knows no limit, so it writes straight to out only when any accepted pattern fits
  // there; otherwise it fills the local buffer first.
  char* const target = size >= TimeText::kCapacity ? out : text;
  const std::size_t length = std::size_t(detail::WritePattern(target, time, pattern.text()) - target);
  // With size 5, "20:05:09" is cut to "20:05" and the length returned is still 8.
  const std::size_t written = std::min(size, length);
  if (target == text) std::copy_n(text, written, out);
  return {out + written, length};
}

}  // namespace ambrelon::inline v1
