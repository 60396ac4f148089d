#include "time_reading.h"

#include <cstdint>

#include "number.h"
#include "time_access.h"

namespace ambrelon::detail {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Letters compare as the program's uppercase text does: a to z as A to Z.
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsLetter(char c) { return Upper(c) >= 'A' && Upper(c) <= 'Z'; }

bool InSeparator(char c, std::string_view separator) {
  const char upper = Upper(c);
  for (char s : separator) {
    if (upper == s) return true;
  }
  return false;
}

bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Upper(text[i]) != upper[i]) return false;
  }
  return true;
}

// Offset of the whole separator at or after from, letters compared as
// uppercase; npos when absent or when the separator is empty.
std::size_t FindSeparator(std::string_view text, std::string_view separator, std::size_t from) {
  if (separator.empty() || separator.size() > text.size()) return kNone;
  for (std::size_t i = from; i + separator.size() <= text.size(); ++i) {
    std::size_t matched = 0;
    while (matched < separator.size() && Upper(text[i + matched]) == separator[matched]) ++matched;
    if (matched == separator.size()) return i;
  }
  return kNone;
}

// --- The numeric part: one to three fields, absent fields 0.

struct Fields {
  int values[3] = {0, 0, 0};
  bool valid = false;
  bool hour_has_digit = false;
};

// A separator of one character that is no digit, blank or letter cannot
// be taken for part of a designator, so the fields and the place where
// the designator may start are found in one pass.
bool IsPlainSeparator(std::string_view separator) {
  if (separator.size() != 1) return false;
  if (separator[0] == ':') return true;
  const char s = separator[0];
  return !IsDigit(s) && !IsLetter(s) && s != ' ' && s != '\t' && static_cast<unsigned char>(s) < 0x80;
}

struct Scan {
  Fields fields;     // valid unless a fourth field began
  std::size_t stop;  // the first character that is neither digit nor separator
};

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

// Reads digits and separators (separator is empty or one character) from
// the start; such fields are plain digits.
Scan ScanFields(std::string_view text, std::string_view separator) {
  // A value no character can take when there is no separator.
  const int split = separator.empty() ? -1 : static_cast<unsigned char>(separator[0]);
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
      scan.fields.values[field++] = DigitFieldValue(field_start, p, value);
      field_start = p + 1;
      value = 0;
    } else {
      break;
    }
  }
  if (scan.fields.valid) scan.fields.values[field] = DigitFieldValue(field_start, p, value);
  // The hour field ends at the stop, or at the first separator.
  scan.fields.hour_has_digit = field == 0 ? p != begin : static_cast<unsigned char>(Upper(*begin)) != split;
  scan.stop = std::size_t(p - begin);
  return scan;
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
  for (int i = 0; i < 3; ++i) read.values[i] = fields[i].empty() ? 0 : ReadRoundedNumber(fields[i]);
  for (char c : fields[0]) read.hour_has_digit |= IsDigit(c);
  read.valid = true;
  return read;
}

// Only digits and separator characters may make up the numeric part.
Fields ReadFields(std::string_view text, std::string_view separator) {
  if (separator.size() > 1) return ReadSeparatedFields(text, separator);
  Scan scan = ScanFields(text, separator);
  scan.fields.valid &= scan.stop == text.size();
  return scan.fields;
}

enum class Designator { kNone, kAm, kPm };

// The designator rules and the range check. The program's reading keeps
// what its 12-hour output writes as read: an hour over 12 without pm, and
// "0 pm"; the safe reading refuses an hour over 12 with am.
std::optional<TimeOfDay> Resolve(const Fields& fields, Designator designator, Reading reading) {
  if (!fields.valid) return std::nullopt;
  const int hour = fields.values[0], minute = fields.values[1], second = fields.values[2];
  if (!(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)) return std::nullopt;
  if (designator == Designator::kPm && hour > 12) return std::nullopt;
  if (designator == Designator::kAm && hour > 12 && reading == Reading::kSafe) return std::nullopt;
  using Written = TimeAccess::Written;
  Written written = Written::kAsMeant;
  if (reading == Reading::kProgram) {
    if (designator == Designator::kPm && hour == 0) written = Written::kZeroPm;
    if (designator != Designator::kPm && hour > 12) written = Written::kHourOver12Am;
  }
  // 12 am and a bare 12 (by the program's rule) are midnight; pm adds 12.
  int hour24 = hour;
  if (designator == Designator::kPm) {
    hour24 = hour == 12 ? 12 : hour + 12;
  } else if (hour == 12 && (designator == Designator::kAm || reading == Reading::kProgram)) {
    hour24 = 0;
  }
  return TimeAccess::Make(hour24, minute, second, written);
}

// --- The exact reading.

// The first blank, else the first A, else the first P; npos for none.
std::size_t ExactDesignatorStart(std::string_view text) {
  std::size_t first_a = kNone, first_p = kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = Upper(text[i]);
    if (c == ' ') return i;
    if (c == 'A' && first_a == kNone) first_a = i;
    if (c == 'P' && first_p == kNone) first_p = i;
  }
  return first_a != kNone ? first_a : first_p;
}

// The designator from its start on, without its blanks: A or AM, P or PM.
// One it does not know (A.M., XYZ) changes nothing.
Designator ExactDesignator(std::string_view tail) {
  while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
  while (!tail.empty() && tail.back() == ' ') tail.remove_suffix(1);
  if (tail.empty() || tail.size() > 2 || (tail.size() == 2 && Upper(tail[1]) != 'M')) return Designator::kNone;
  switch (Upper(tail[0])) {
    case 'A': return Designator::kAm;
    case 'P': return Designator::kPm;
    default: return Designator::kNone;
  }
}

// --- The safe reading.

// Length of the blank at text[i]: space, tab, or U+00A0, U+2007, U+2009 or
// U+202F in UTF-8; 0 when there is none.
std::size_t BlankAt(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (c == ' ' || c == '\t') return 1;
  if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') return 2;
  if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80') {
    const char last = text[i + 2];
    if (last == '\x87' || last == '\x89' || last == '\xAF') return 3;
  }
  return 0;
}

// Whether c can begin, or end, a blank.
constexpr bool MayBeginBlank(char c) { return c == ' ' || c == '\t' || c == '\xC2' || c == '\xE2'; }
constexpr bool MayEndBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xA0' || c == '\x87' || c == '\x89' || c == '\xAF';
}

// Length of the blank that ends text, 0 when there is none.
std::size_t BlankBefore(std::string_view text) {
  if (text.empty() || !MayEndBlank(text.back())) return 0;
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    if (BlankAt(text, text.size() - length) == length) return length;
  }
  return 0;
}

std::string_view TrimBlanks(std::string_view text) {
  for (std::size_t n; !text.empty() && (n = BlankAt(text, 0)) != 0;) text.remove_prefix(n);
  for (std::size_t n; (n = BlankBefore(text)) != 0;) text.remove_suffix(n);
  return text;
}

// Most texts neither begin nor end with a blank, which two looks tell.
inline std::string_view WithoutBlanks(std::string_view text) {
  if (text.empty() || (!MayBeginBlank(text.front()) && !MayEndBlank(text.back()))) return text;
  return TrimBlanks(text);
}

std::size_t FirstBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (BlankAt(text, i) != 0) return i;
  }
  return kNone;
}

// The first blank, else the first letter that is no separator: the same
// place as the exact reading's whenever that reading accepts the text.
std::size_t SafeDesignatorStart(std::string_view text, std::string_view separator) {
  const std::size_t blank = FirstBlank(text);
  if (blank != kNone) return blank;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLetter(text[i]) && !InSeparator(text[i], separator)) return i;
  }
  return kNone;
}

enum class SafeDesignator { kNone, kAm, kPm, kNoon, kMidnight, kUnknown };

// am, a, a.m., a.m, am., a. and the same with p, in any case; noon and
// midnight.
SafeDesignator ReadSafeDesignator(std::string_view text) {
  if (text.empty()) return SafeDesignator::kNone;
  const char letter = Upper(text[0]);
  if (letter != 'A' && letter != 'P') {
    if (EqualsUpper(text, "NOON")) return SafeDesignator::kNoon;
    if (EqualsUpper(text, "MIDNIGHT")) return SafeDesignator::kMidnight;
    return SafeDesignator::kUnknown;
  }
  std::string_view rest = text.substr(1);
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  if (!rest.empty() && Upper(rest.front()) == 'M') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  }
  if (!rest.empty()) return SafeDesignator::kUnknown;
  return letter == 'A' ? SafeDesignator::kAm : SafeDesignator::kPm;
}

}  // namespace

std::optional<TimeOfDay> ReadTimeSafe(std::string_view text, std::string_view separator, bool& blank) noexcept {
  text = WithoutBlanks(text);
  blank = text.empty();
  if (blank) return std::nullopt;

  std::size_t designator_at;
  Fields fields;
  SafeDesignator designator = SafeDesignator::kNone;
  if (IsPlainSeparator(separator)) {
    // Past the numeric part only a designator may follow, from a blank or
    // a letter on. No designator holds a blank, so a letter that starts
    // one is also where the first blank would put it.
    const Scan scan = ScanFields(text, separator);
    designator_at = scan.stop == text.size() ? kNone : scan.stop;
    if (designator_at != kNone) {
      const std::string_view tail = text.substr(designator_at);
      if (IsLetter(tail[0])) {
        designator = ReadSafeDesignator(tail);
      } else if (BlankAt(tail, 0) != 0) {
        designator = ReadSafeDesignator(WithoutBlanks(tail));
      } else {
        return std::nullopt;
      }
    }
    fields = scan.fields;
  } else {
    designator_at = SafeDesignatorStart(text, separator);
    fields = ReadFields(text.substr(0, designator_at), separator);
    if (designator_at != kNone) designator = ReadSafeDesignator(WithoutBlanks(text.substr(designator_at)));
  }

  switch (designator) {
    case SafeDesignator::kUnknown:
      return std::nullopt;
    case SafeDesignator::kNoon:
    case SafeDesignator::kMidnight: {
      const bool twelve_or_nothing =
          designator_at == 0 ||
          (fields.valid && fields.values[0] == 12 && fields.values[1] == 0 && fields.values[2] == 0);
      if (!twelve_or_nothing) return std::nullopt;
      return TimeAccess::Make(designator == SafeDesignator::kNoon ? 12 : 0, 0, 0);
    }
    case SafeDesignator::kAm:
    case SafeDesignator::kPm:
      if (!fields.hour_has_digit) return std::nullopt;
      return Resolve(fields, designator == SafeDesignator::kAm ? Designator::kAm : Designator::kPm, Reading::kSafe);
    case SafeDesignator::kNone:
      break;
  }
  if (!fields.hour_has_digit) return std::nullopt;
  return Resolve(fields, Designator::kNone, Reading::kSafe);
}

ExactReading ReadTimeExact(std::string_view text, std::string_view separator) noexcept {
  const auto reading = [](const Fields& fields, Designator designator, std::size_t designator_at) {
    // The hour as the program's routines report it: "0 am" is hour 12.
    const bool pm = designator == Designator::kPm;
    const int hour = designator == Designator::kAm && fields.values[0] == 0 ? 12 : fields.values[0];
    return ExactReading{Resolve(fields, designator, Reading::kProgram), designator_at, hour, pm};
  };
  if (IsPlainSeparator(separator)) {
    const Scan scan = ScanFields(text, separator);
    if (scan.stop == text.size()) return reading(scan.fields, Designator::kNone, kNone);
    const std::string_view tail = text.substr(scan.stop);
    if (scan.fields.valid && (tail[0] == ' ' || ExactDesignatorStart(tail) == 0)) {
      return reading(scan.fields, ExactDesignator(tail), scan.stop);
    }
  }
  // The designator is found before the numeric part is checked, so a
  // separator may also be cut off with it.
  const std::size_t designator_at = ExactDesignatorStart(text);
  const Designator designator = designator_at == kNone ? Designator::kNone : ExactDesignator(text.substr(designator_at));
  return reading(ReadFields(text.substr(0, designator_at), separator), designator, designator_at);
}

}  // namespace ambrelon::detail

namespace ambrelon {

std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options) noexcept {
  bool blank;
  if (options.reading == Reading::kSafe) return detail::ReadTimeSafe(text, options.separator, blank);
  return detail::ReadTimeExact(text, options.separator).time;
}

}  // namespace ambrelon
