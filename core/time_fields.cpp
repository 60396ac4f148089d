#include "time_fields.h"

#include <cstdint>

#include "ambrelon_text/clock.h"
#include "ambrelon_text/words.h"
#include "number.h"
#include "reading_text.h"
#include "time_access.h"

namespace ambrelon::detail {
namespace {

// Plain digit fields saturate at kLarge, which no range check accepts, as
// it accepts none of the values the number reader gives for more digits.
constexpr unsigned kLarge = 1000;

// The value of the field of plain digits [begin, end), at most kLarge,
// given its running value.
int DigitFieldValue(const char* begin, const char* end, std::uint64_t value) {
  // Up to 18 digits the running value cannot have wrapped.
  if (end - begin > 18) {
    value = 0;
    for (const char* p = begin; p < end; ++p) value = (value < kLarge ? value : kLarge) * 10 + unsigned(*p - '0');
  }
  return value < kLarge ? int(value) : kLarge;
}

// Offset of the whole separator at or after from, letters in either case;
// npos when absent or when the separator is empty.
std::size_t FindSeparator(std::string_view text, std::string_view separator, std::size_t from) {
  if (separator.empty() || separator.size() > text.size()) return kNone;
  for (std::size_t i = from; i + separator.size() <= text.size(); ++i) {
    std::size_t matched = 0;
    while (matched < separator.size() && Upper(text[i + matched]) == Upper(separator[matched])) ++matched;
    if (matched == separator.size()) return i;
  }
  return kNone;
}

// A longer separator may leave its other characters in a field ("8:::30"
// split at "::"), and the number reader says what such a field is worth.
Fields ReadSeparatedFields(std::string_view text, std::string_view separator) {
  Fields read;
  for (char c : text) {
    if (!IsDigit(c) && !InSeparator(c, separator)) return read;
  }
  std::string_view fields[3];
  int count = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = FindSeparator(text, separator, start)) != kNone; start = end + separator.size()) {
    if (count == 2) return read;
    fields[count++] = text.substr(start, end - start);
  }
  fields[count] = text.substr(start);
  for (int i = 0; i < 3; ++i) {
    read.values[i] = fields[i].empty() ? 0 : ReadRoundedNumber(fields[i]);
    bool has_digit = false;
    for (char c : fields[i]) has_digit |= IsDigit(c);
    if (i == 0) read.hour_has_digit = has_digit;
    if (i > 0 && i <= count) read.empty_field |= !has_digit;
  }
  read.valid = true;
  return read;
}

// The general scan: a field at a time, its digits in a loop of their
// own, then whether a separator (split in either case) begins the next.
Scan ScanFieldByField(std::string_view text, int split, int split_lower) {
  Scan scan{};
  scan.fields.valid = true;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const char* field_start = begin;
  int field = 0;
  for (;; ++field, field_start = ++p) {
    std::uint64_t value = 0;
    for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - unsigned('0')) <= 9; ++p) {
      value = value * 10 + digit;
    }
    const bool split_here = p < end && (static_cast<unsigned char>(*p) == split ||
                                        static_cast<unsigned char>(*p) == split_lower);
    if (split_here && field == 2) {
      scan.fields.valid = false;
      break;
    }
    scan.fields.values[field] = DigitFieldValue(field_start, p, value);
    scan.fields.empty_field |= field > 0 && p == field_start;
    if (!split_here) break;
  }
  // The hour field is the first, from the text's start.
  scan.fields.hour_has_digit = begin < end && IsDigit(*begin);
  scan.stop = std::size_t(p - begin);
  scan.count = field + 1;
  scan.last_digits = std::size_t(p - field_start);
  return scan;
}

// Whether each of the eight bytes of word is a digit (fast_float's test).
constexpr bool EightDigits(std::uint64_t word) {
  return (((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u) == 0;
}

// The common clocks, "HH:MM:SS" and "H:MM:SS" with split as the
// separator (a character of one case), read from one load: the scan the
// general one gives, or false for it to read the text.
bool ScanClock(std::string_view text, int split, Scan& scan) {
  if (text.size() < 7) return false;
  // Bytes past the text's end load as 0, which no digit test passes.
  const std::uint64_t word = text::BytesAt(text.data(), text.size() < 8 ? text.size() : 8);
  const auto byte = [word](int i) { return int(word >> (8 * i) & 0xFF); };
  // The splits, and the one-digit hour's stop (byte 7, tested with the
  // text's), read as zeros, so that one test sees every digit.
  constexpr std::uint64_t kTwoDigitOthers = 0xFFu << 16 | std::uint64_t(0xFF) << 40;
  constexpr std::uint64_t kOneDigitOthers = 0xFFu << 8 | std::uint64_t(0xFF) << 32 | std::uint64_t(0xFF) << 56;
  std::size_t hour_digits;
  std::uint64_t others;
  if (byte(2) == split && byte(5) == split) {
    hour_digits = 2;
    others = kTwoDigitOthers;
  } else if (byte(1) == split && byte(4) == split) {
    hour_digits = 1;
    others = kOneDigitOthers;
  } else {
    return false;
  }
  if (!EightDigits((word & ~others) | (0x3030303030303030u & others))) return false;
  // Where the general scan stops: at neither a digit nor a separator.
  const std::size_t stop = hour_digits + 6;
  if (stop < text.size() && (IsDigit(text[stop]) || static_cast<unsigned char>(text[stop]) == split)) return false;
  const auto two = [&](std::size_t at) { return (byte(int(at)) - '0') * 10 + (byte(int(at) + 1) - '0'); };
  scan.fields.values[0] = hour_digits == 2 ? two(0) : byte(0) - '0';
  scan.fields.values[1] = two(hour_digits + 1);
  scan.fields.values[2] = two(hour_digits + 4);
  scan.fields.valid = true;
  scan.fields.hour_has_digit = true;
  scan.fields.empty_field = false;
  scan.stop = stop;
  scan.count = 3;
  scan.last_digits = 2;
  return true;
}

}  // namespace

bool IsPlainSeparator(std::string_view separator) {
  if (separator.size() != 1) return false;
  if (separator[0] == ':') return true;
  const char s = separator[0];
  return !IsDigit(s) && !IsLetter(s) && s != ' ' && s != '\t' && static_cast<unsigned char>(s) < 0x80;
}

Scan ScanFields(std::string_view text, std::string_view separator) {
  // The separator in both cases, as a letter matches; with none, a value
  // no character takes.
  const int split = separator.empty() ? -1 : static_cast<unsigned char>(Upper(separator[0]));
  const int split_lower = IsLetter(char(split)) ? split + ('a' - 'A') : split;
  // The common clocks from one load, else a field at a time.
  Scan scan{};
  if (split == split_lower && ScanClock(text, split, scan)) return scan;
  return ScanFieldByField(text, split, split_lower);
}

Fields ReadFields(std::string_view text, std::string_view separator) {
  if (separator.size() > 1) return ReadSeparatedFields(text, separator);
  Scan scan = ScanFields(text, separator);
  scan.fields.valid &= scan.stop == text.size();
  return scan.fields;
}

TimeReading Resolve(int hour, int minute, int second, int nanosecond, Designator designator, Reading reading,
                    Written* written) {
  // Each refusal built where it is returned: a named one would be built
  // on every call, the whole reading's bytes.
  if (!(hour >= 0 && hour <= 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)) {
    return Refused(Unreadable::kOutOfRange);
  }
  const bool safe = reading == Reading::kSafe;
  if (designator == Designator::kPm && hour > 12) return Refused(Unreadable::kHourOver12WithPm);
  if (designator == Designator::kAm && hour > 12 && safe) return Refused(Unreadable::kHourOver12WithAm);
  if (hour == 24) {
    // The end of the day, only as 24:00:00 on the 24-hour clock.
    if (!safe || minute != 0 || second != 0 || nanosecond != 0 || designator != Designator::kNone) {
      return Refused(Unreadable::kOutOfRange);
    }
    return Found(TimeAccess::Make(24, 0, 0));
  }
  if (written != nullptr) {
    *written = designator == Designator::kPm && hour == 0   ? Written::kZeroPm
               : designator != Designator::kPm && hour > 12 ? Written::kHourOver12Am
                                                             : Written::kAsMeant;
  }
  // 12 am, and a bare 12 by the program's rule, are midnight; pm adds 12.
  int hour24 = hour;
  if (designator == Designator::kPm) {
    hour24 = text::Hour24(hour, true);
  } else if (hour == 12 && (designator == Designator::kAm || !safe)) {
    hour24 = text::Hour24(hour, false);
  }
  return Found(TimeAccess::Make(hour24, minute, second, nanosecond));
}

}  // namespace ambrelon::detail
