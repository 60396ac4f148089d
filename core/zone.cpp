/*
 * Reads a zone from the text that names it and writes it back after a time. ReadZone turns a Z, a
 * signed offset or an abbreviation into a Zone, and WriteZone gives each kind its own form.
 * Abbreviations come from one table, which supplies both their offsets and their spelling.
 */
#include "zone.h"

#include <cstddef>

#include "reading_text.h"

namespace ambrelon::inline v1 {
namespace {

struct Abbreviation {
  std::string_view name;
  int minutes;  // east of UTC
};

// Common abbreviations whose meaning few would dispute; CST is North
// American Central time.
constexpr Abbreviation kAbbreviations[] = {
    {"UTC", 0},    {"GMT", 0},    {"WET", 0},     {"WEST", 60},   {"CET", 60},   {"CEST", 120}, {"EET", 120},
    {"EEST", 180}, {"MSK", 180},  {"JST", 540},   {"KST", 540},   {"AEST", 600}, {"AEDT", 660}, {"NZST", 720},
    {"NZDT", 780}, {"HST", -600}, {"AKST", -540}, {"AKDT", -480}, {"PST", -480}, {"PDT", -420}, {"MST", -420},
    {"MDT", -360}, {"CST", -360}, {"CDT", -300},  {"EST", -300},  {"EDT", -240},
};

}  // namespace

std::optional<Zone> Zone::FromAbbreviation(std::string_view name) noexcept {
  for (std::size_t i = 0; i < std::size(kAbbreviations); ++i) {
    if (detail::EqualsUpper(name, kAbbreviations[i].name)) {
      // The zone keeps its index in the table, from which Abbreviation() takes the name, so the
      // table's spelling is what gets written.
      return Zone(kAbbreviation, std::int16_t(kAbbreviations[i].minutes), std::uint8_t(i));
    }
  }
  return std::nullopt;
}

std::chrono::minutes Zone::Offset() const noexcept { return std::chrono::minutes(kind_ == kUtc ? 0 : minutes_); }

// Empty for the Z and for plain offsets, which is how the writers tell them from named zones.
std::string_view Zone::Abbreviation() const noexcept {
  return kind_ == kAbbreviation ? kAbbreviations[abbreviation_].name : std::string_view();
}

}  // namespace ambrelon::inline v1

namespace ambrelon::detail {
namespace {

// Needs at least two characters, both known to be digits; ReadZone checks that first.
int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// True for an empty text, so callers test the size as well.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<Zone> ReadZone(std::string_view text) noexcept {
  if (text.size() == 1 && Upper(text[0]) == 'Z') return Zone::Utc();
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return Zone::FromAbbreviation(text);
  const int sign = text[0] == '-' ? -1 : 1;
  const std::string_view digits = text.substr(1);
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
  // The sign applies to hours and minutes together: "-03:30" is -(3 * 60 + 30) = -210.
  return Zone::FromOffset(std::chrono::minutes(sign * (hours * 60 + minutes)));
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
