// Patterns as ICU, CLDR and JavaScript's date libraries write them (LDML:
// "HH:mm:ss", "h:mm a", "hh:mm:ss.SSS a", quoted text as 'h', '' for a
// quote), read as the same pattern in % directives.
//
//   LdmlReading read = ReadLdmlPattern("h:mm a");  // read.pattern == "%-I:%M %p"
//   ReadLdmlPattern("HH:MM").error;                // "\"MM\" is the month: minutes are mm"
//
// Letters: H and HH the hour from 0 to 23, h and hh from 1 to 12, m and
// mm, s and ss, one letter without a leading zero; S to SSSSSSSSS the
// second's fraction in as many digits, cut; a (and aa) AM or PM; xx the
// zone as +0530, xxx as +05:30; the date's, for times read with their
// dates: yyyy (or y) and yy the year, d and dd the day, M to MMMM the month
// (only where a year or a day is written too, so that HH:MM is refused:
// minutes are mm), E to EEE and EEEE the weekday, DDD the day of the year.
// Every other ASCII letter is refused, naming what to write instead: Z,
// whose offset the libraries write in two ways, among them. Anything else
// is copied as it is.
#pragma once

#include <string>
#include <string_view>

namespace ambrelon::faces {

// Whether a format without % reads as LDML: two letters or more outside
// quotes. One alone is left to the answer's message: "M" and "-1m" are
// answers that write no field, not the month and the minute.
// Precondition: the answer rule has refused text.
bool LooksLikeLdml(std::string_view text);

struct LdmlReading {
  std::string pattern;  // in % directives, when error is empty
  std::string error;    // why the text is refused, to follow the format's name
};

// Precondition: text has no '%' (a literal % would become a directive).
LdmlReading ReadLdmlPattern(std::string_view text);

}  // namespace ambrelon::faces
