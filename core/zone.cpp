#include "zone.h"

#include <algorithm>
#include <cstddef>

#include "reading_text.h"

namespace ambrelon::inline v1 {
namespace {

struct KnownAbbreviation {
  std::string_view name;
  int minutes;  // east of UTC
  bool fixed;   // false for a name that is standard or daylight time by the date
};

// Common abbreviations whose meaning few would dispute; CST is North
// American Central time. Then the names of North American time, which
// stand for the standard and the daylight abbreviation alike.
constexpr KnownAbbreviation kAbbreviations[] = {
    {"UTC", 0, true},     {"GMT", 0, true},     {"WET", 0, true},     {"WEST", 60, true},   {"CET", 60, true},
    {"CEST", 120, true},  {"EET", 120, true},   {"EEST", 180, true},  {"MSK", 180, true},   {"JST", 540, true},
    {"KST", 540, true},   {"AEST", 600, true},  {"AEDT", 660, true},  {"NZST", 720, true},  {"NZDT", 780, true},
    {"HST", -600, true},  {"AKST", -540, true}, {"AKDT", -480, true}, {"PST", -480, true},  {"PDT", -420, true},
    {"MST", -420, true},  {"MDT", -360, true},  {"CST", -360, true},  {"CDT", -300, true},  {"EST", -300, true},
    {"EDT", -240, true},  {"ET", 0, false},     {"CT", 0, false},     {"MT", 0, false},     {"PT", 0, false},
};

}  // namespace

std::optional<Zone> Zone::FromAbbreviation(std::string_view name) noexcept {
  for (std::size_t i = 0; i < std::size(kAbbreviations); ++i) {
    const KnownAbbreviation& known = kAbbreviations[i];
    if (detail::EqualsUpper(name, known.name)) {
      return Zone(kAbbreviation, known.fixed ? std::int16_t(known.minutes) : kNoFixedOffset, std::uint8_t(i));
    }
  }
  return std::nullopt;
}

std::chrono::minutes Zone::Offset() const noexcept {
  return std::chrono::minutes(kind_ == kUtc || !HasFixedOffset() ? 0 : minutes_);
}

// Empty for the Z and for plain offsets, which is how the writers tell them from named zones.
std::string_view Zone::Abbreviation() const noexcept {
  return kind_ == kAbbreviation ? kAbbreviations[abbreviation_].name : std::string_view();
}

}  // namespace ambrelon::inline v1

namespace ambrelon::detail {
namespace {

// Abbreviations written for zones hours apart, which no reading can
// choose between: IST for India, Israel and Ireland; BST for British
// summer time and Bangladesh; AST and ADT for Atlantic and Arabia time;
// SST for Samoa and Singapore; GST for the Gulf and South Georgia; AMT
// and AMST for the Amazon and Armenia.
constexpr std::string_view kAmbiguous[] = {"IST", "BST", "AST", "ADT", "SST", "GST", "AMT", "AMST"};

bool IsAmbiguous(std::string_view name) {
  for (const std::string_view ambiguous : kAmbiguous) {
    if (EqualsUpper(name, ambiguous)) return true;
  }
  return false;
}

// Needs at least two characters, both known to be digits; ReadZone checks that first.
int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// True for an empty text, so callers test the size as well.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// A sign and the offset's digits: HH, HHMM or HH:MM, and with short_hour
// H and H:MM too.
std::optional<Zone> ReadOffset(std::string_view text, bool short_hour) {
  const int sign = text[0] == '-' ? -1 : 1;
  std::string_view digits = text.substr(1);
  char padded[5];
  if (short_hour && !digits.empty() && digits.size() <= 4 && (digits.size() == 1 || digits[1] == ':')) {
    padded[0] = '0';
    std::copy(digits.begin(), digits.end(), padded + 1);
    digits = std::string_view(padded, digits.size() + 1);
  }
  int hours, minutes = 0;
  if (digits.size() == 2 && AllDigits(digits)) {
    hours = TwoDigits(digits);
  } else if (digits.size() == 4 && AllDigits(digits)) {
    hours = TwoDigits(digits);
    minutes = TwoDigits(digits.substr(2));
  } else if (digits.size() == 5 && digits[2] == ':' && AllDigits(digits.substr(0, 2)) && AllDigits(digits.substr(3))) {
    hours = TwoDigits(digits);
    minutes = TwoDigits(digits.substr(3));
  } else {
    return std::nullopt;
  }
  if (minutes >= 60) return std::nullopt;
  return Zone::FromOffset(std::chrono::minutes(sign * (hours * 60 + minutes)));
}

bool IsSign(char c) { return c == '+' || c == '-'; }

}  // namespace

ZoneReading ReadZone(std::string_view text) noexcept {
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  if (text.size() == 1 && Upper(text[0]) == 'Z') return {Zone::Utc()};
  if (!text.empty() && IsSign(text[0])) return {ReadOffset(text, false)};
  // UTC and GMT written before an offset take an hour of one digit.
  if (text.size() > 4 && IsSign(text[3])) {
    const std::string_view name = text.substr(0, 3);
    if (EqualsUpper(name, "UTC") || EqualsUpper(name, "GMT")) return {ReadOffset(text.substr(3), true)};
  }
  if (const std::optional<Zone> named = Zone::FromAbbreviation(text)) return {named};
  if (IsAmbiguous(text)) return {std::nullopt, Unreadable::kAmbiguousZone};
  return {};
}

char* WriteZone(char* out, const Zone& zone, bool blank_first) noexcept {
  const std::string_view name = zone.Abbreviation();
  // A name is set off by a blank in any case, while Z and offsets follow a 24-hour time directly:
  // "20:00Z", but "8:00 pm Z".
  if (blank_first || !name.empty()) *out++ = ' ';
  if (zone.IsUtcZ()) {
    *out++ = 'Z';
    return out;
  }
  if (!name.empty()) {
    for (char c : name) *out++ = c;
    return out;
  }
  // For -210 the size is 210: 210 / 600 = 0, 210 / 60 % 10 = 3, 210 % 60 / 10 = 3 and 210 % 10 = 0
  // give "-03:30". The last digit needs no % 60, as 60 is a multiple of 10.
  const int minutes = int(zone.Offset().count());
  const int size = minutes < 0 ? -minutes : minutes;
  *out++ = minutes < 0 ? '-' : '+';
  *out++ = char('0' + size / 600);
  *out++ = char('0' + size / 60 % 10);
  *out++ = ':';
  *out++ = char('0' + size % 60 / 10);
  *out++ = char('0' + size % 10);
  return out;
}

}  // namespace ambrelon::detail
