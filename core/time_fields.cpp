#include "time_fields.h"

#include <cstdint>

#include "ambrelon_text/clock.h"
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

}  // namespace

bool IsPlainSeparator(std::string_view separator) {
  if (separator.size() != 1) return false;
  if (separator[0] == ':') return true;
  const char s = separator[0];
  return !IsDigit(s) && !IsLetter(s) && s != ' ' && s != '\t' && static_cast<unsigned char>(s) < 0x80;
}

Scan ScanFields(std::string_view text, std::string_view separator) {
  // A value no character can take when there is no separator; a letter
  // is compared in capitals, as every character is.
  const int split = separator.empty() ? -1 : static_cast<unsigned char>(Upper(separator[0]));
  Scan scan{};
  scan.fields.valid = true;
  int field = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* field_start = begin;
  std::uint64_t value = 0;  // of the current field
  const char* p = begin;
  for (; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned digit = c - unsigned('0');
    if (digit <= 9) {
      value = value * 10 + digit;
    } else if (static_cast<unsigned char>(Upper(char(c))) == split) {
      if (field == 2) {
        scan.fields.valid = false;
        break;
      }
      scan.fields.empty_field |= field > 0 && p == field_start;
      scan.fields.values[field++] = DigitFieldValue(field_start, p, value);
      field_start = p + 1;
      value = 0;
    } else {
      break;
    }
  }
  if (scan.fields.valid) {
    scan.fields.values[field] = DigitFieldValue(field_start, p, value);
    scan.fields.empty_field |= field > 0 && p == field_start;
  }
  // The hour field ends at the stop, or at the first separator.
  scan.fields.hour_has_digit = field == 0 ? p != begin : static_cast<unsigned char>(Upper(*begin)) != split;
  scan.stop = std::size_t(p - begin);
  scan.count = field + 1;
  scan.last_digits = std::size_t(p - field_start);
  return scan;
}

Fields ReadFields(std::string_view text, std::string_view separator) {
  if (separator.size() > 1) return ReadSeparatedFields(text, separator);
  Scan scan = ScanFields(text, separator);
  scan.fields.valid &= scan.stop == text.size();
  return scan.fields;
}

TimeReading Resolve(int hour, int minute, int second, int nanosecond, Designator designator, Reading reading,
                    Written* written) {
  constexpr TimeReading kOutOfRange = Refused(Unreadable::kOutOfRange);
  if (!(hour >= 0 && hour <= 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)) return kOutOfRange;
  const bool safe = reading == Reading::kSafe;
  if (designator == Designator::kPm && hour > 12) return Refused(Unreadable::kHourOver12WithPm);
  if (designator == Designator::kAm && hour > 12 && safe) return Refused(Unreadable::kHourOver12WithAm);
  if (hour == 24) {
    // The end of the day, only as 24:00:00 on the 24-hour clock.
    if (!safe || minute != 0 || second != 0 || nanosecond != 0 || designator != Designator::kNone) return kOutOfRange;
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
