#include "ldml_pattern.h"

#include "messages.h"

namespace ambrelon::faces {
namespace {

// What a run of one pattern letter stands for.
enum class Field : unsigned char {
  kNoLetter,    // not a letter of LDML's: text to quote
  kHour24,      // H
  kHour12,      // h
  kMinute,      // m
  kSecond,      // s
  kFraction,    // S
  kDayPeriod,   // a
  kOffset,      // x: xx +0530, xxx +05:30
  kMonth,       // M, L: a month in a pattern with a year or a day; else what HH:MM means by minutes
  kYear,        // y: yy two digits, y and yyyy four
  kDay,         // d
  kWeekday,     // E: E to EEE the abbreviation, EEEE the name
  kDayOfYear,   // D
  kDate,        // the date's other letters
  kOtherHour,   // k (1 to 24), K (0 to 11)
  // X (Z for UTC), z, O, v, V: names and forms no directive writes; Z,
  // which writes +0530 in ICU and +05:30 in other libraries.
  kOtherZone,
  kWordPeriod,  // b, B: noon, at night
  kDayMilliseconds,  // A, which other libraries write for AM or PM
  kOtherField,       // j, J, C (for skeletons)
};

struct LetterField {
  char letter;
  Field field;
};

constexpr LetterField kLetters[] = {
    {'H', Field::kHour24},     {'h', Field::kHour12},     {'m', Field::kMinute},     {'s', Field::kSecond},
    {'S', Field::kFraction},   {'a', Field::kDayPeriod},  {'x', Field::kOffset},     {'Z', Field::kOtherZone},
    {'M', Field::kMonth},      {'L', Field::kMonth},      {'G', Field::kDate},       {'y', Field::kYear},
    {'Y', Field::kDate},       {'u', Field::kDate},       {'U', Field::kDate},       {'r', Field::kDate},
    {'Q', Field::kDate},       {'q', Field::kDate},       {'l', Field::kDate},       {'w', Field::kDate},
    {'W', Field::kDate},       {'d', Field::kDay},        {'D', Field::kDayOfYear},       {'F', Field::kDate},
    {'g', Field::kDate},       {'E', Field::kWeekday},       {'e', Field::kDate},       {'c', Field::kDate},
    {'k', Field::kOtherHour},  {'K', Field::kOtherHour},  {'X', Field::kOtherZone},  {'z', Field::kOtherZone},
    {'O', Field::kOtherZone},  {'v', Field::kOtherZone},  {'V', Field::kOtherZone},  {'b', Field::kWordPeriod},
    {'B', Field::kWordPeriod}, {'A', Field::kDayMilliseconds}, {'j', Field::kOtherField}, {'J', Field::kOtherField},
    {'C', Field::kOtherField},
};

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr Field FieldOf(char letter) {
  for (const LetterField& entry : kLetters) {
    if (entry.letter == letter) return entry.field;
  }
  return Field::kNoLetter;
}

// The directive for a field of one or two letters: the short one, then
// the one with a leading zero.
struct ShortAndLong {
  std::string_view one, two;
};

constexpr ShortAndLong kHour24 = {"%-H", "%H"};
constexpr ShortAndLong kHour12 = {"%-I", "%I"};
constexpr ShortAndLong kMinute = {"%-M", "%M"};
constexpr ShortAndLong kSecond = {"%-S", "%S"};

constexpr std::string_view kWriteZone = ": write the zone as xx (+0530) or xxx (+05:30)";
constexpr std::string_view kWritePeriod = ": write the day period as a (AM or PM)";

// The directive for count letters of field, appended to pattern; else why
// not, after the run quoted. A month is one only in a pattern that writes
// a year or a day (dated).
std::string Translate(Field field, std::string_view run, bool dated, std::string& pattern) {
  const std::size_t count = run.size();
  const auto one_or_two = [&](ShortAndLong directives) -> std::string {
    if (count > 2) return ": write " + std::string(run.substr(0, 1)) + " or " + std::string(run.substr(0, 2));
    pattern.append(count == 1 ? directives.one : directives.two);
    return {};
  };
  switch (field) {
    case Field::kHour24:
      return one_or_two(kHour24);
    case Field::kHour12:
      return one_or_two(kHour12);
    case Field::kMinute:
      return one_or_two(kMinute);
    case Field::kSecond:
      return one_or_two(kSecond);
    case Field::kFraction:
      if (count > 9) return ": a fraction has 1 to 9 digits, S to SSSSSSSSS";
      pattern.append({'%', char('0' + count), 'N'});
      return {};
    case Field::kDayPeriod:
      if (count > 2) return std::string(kWritePeriod);
      pattern.append("%p");
      return {};
    case Field::kOffset:
      if (count != 2 && count != 3) return std::string(kWriteZone);
      pattern.append(count == 2 ? "%z" : "%:z");
      return {};
    case Field::kMonth:
      if (!dated) return " is the month: minutes are mm";
      if (count > 4) return ": write M, MM, MMM or MMMM";
      pattern.append(count == 1 ? "%-m" : count == 2 ? "%m" : count == 3 ? "%b" : "%B");
      return {};
    case Field::kYear:
      if (count == 3 || count > 4) return ": write y, yy or yyyy";
      pattern.append(count == 2 ? "%y" : "%Y");
      return {};
    case Field::kDay:
      return one_or_two({"%-d", "%d"});
    case Field::kWeekday:
      if (count > 4) return ": write E, EEE or EEEE";
      pattern.append(count == 4 ? "%A" : "%a");
      return {};
    case Field::kDayOfYear:
      if (count != 3) return ": write DDD, the day of the year in three digits";
      pattern.append("%j");
      return {};
    case Field::kDate:
      return " is a field of the date a format does not write";
    case Field::kOtherHour:
      return " counts the hours otherwise: write H (0 to 23) or h (1 to 12)";
    case Field::kOtherZone:
      return std::string(kWriteZone);
    case Field::kWordPeriod:
      return std::string(kWritePeriod);
    case Field::kDayMilliseconds:
      return " is the milliseconds of the day" + std::string(kWritePeriod);
    case Field::kOtherField:
      return " is a field a format does not write";
    case Field::kNoLetter:
      break;
  }
  return " is no pattern letter: quote text, as '" + std::string(run) + "'";
}

}  // namespace

bool LooksLikeLdml(std::string_view text) {
  bool quoted = false;
  int letters = 0;
  for (const char c : text) {
    if (c == '\'') quoted = !quoted;  // '' in or out of quotes flips twice
    if (!quoted && IsAsciiLetter(c) && ++letters == 2) return true;
  }
  return false;
}

LdmlReading ReadLdmlPattern(std::string_view text) {
  LdmlReading read;
  bool dated = false, quoted = false;
  for (const char c : text) {
    if (c == '\'') quoted = !quoted;
    dated = dated || (!quoted && (c == 'y' || c == 'd'));
  }
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      // '' is a quote, in quoted text or out of it; a quote begins text up
      // to the next one not doubled.
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        read.pattern.push_back('\'');
        i += 2;
        continue;
      }
      for (++i;; ++i) {
        if (i == text.size()) {
          read.error = "a quote is not closed: write '' for a quote";
          return read;
        }
        if (text[i] != '\'') {
          read.pattern.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '\'') {
          read.pattern.push_back('\'');
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    if (!IsAsciiLetter(c)) {
      read.pattern.push_back(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == c) ++end;
    const std::string_view run = text.substr(i, end - i);
    if (std::string why = Translate(FieldOf(c), run, dated, read.pattern); !why.empty()) {
      read.error = Quoted(run) + why;
      read.pattern.clear();
      return read;
    }
    i = end;
  }
  return read;
}

}  // namespace ambrelon::faces
