// Where a date before a time ends. Its meaning is never read: "01/02/2024"
// is neither January nor February, only a date to keep or drop.
//
//   ReadDatePrefix("2024-03-01T20:00")     // {10, 11, true}: the date, the time after "T"
//   ReadDatePrefix("Fri, 1 Mar 2024 8:00")  // {15, 16, false}
//   ReadDatePrefix("Jul  1 09:00:55")      // {6, 7, false}: syslog's, with no year
//   ReadDatePrefix("2024-03-01")           // {10, 10, false}: a date without a time
//   ReadDatePrefix("8:00")                 // {0, 0, false}: no date
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include <ambrelon/locale.h>

#include "always_inline.h"
#include "civil_date.h"

namespace ambrelon::detail {

struct DatePrefix {
  std::size_t date_size = 0;  // 0 when the text begins with no date
  std::size_t time_at = 0;    // past the blanks or T after the date; the text's size when nothing follows
  bool iso_t = false;         // ISO 8601's T stands between them, at time_at - 1
};

// A date at the start of text, followed by its end, blanks (a comma
// before them too, as "3/1/2024, 8:00 PM") or, after a date with its year
// first, T:
// - three numbers joined by one of - / . the same both times, a year of 4
//   or 2 digits at one end and the other two of 1 or 2 digits, each 1 to
//   31: "2024-03-01", "3/1/2024", "01.03.2024", "24-3-1";
// - ISO 8601's basic YYYYMMDD, only when T follows, or a dash and a clock
//   of hours and minutes: "20240301T2000", "20171223-22:15:29";
// - two numbers joined by one of - / . (and a dot after them, with .), of
//   1 or 2 digits, each 1 to 31 and one 1 to 12, only before blanks and a
//   clock of three fields: "03-17 16:13:38", "12/31", "24.12." with no year;
// - a day, an English month or its first three letters and a year of 4
//   or 2 digits, as "1-Mar-2024", "1 March 2024" or "Mar 1, 2024", after an
//   English weekday or its first three letters and a comma or blanks, or
//   none: "Fri, 1 Mar 2024"; with a locale, its month and weekday names
//   too, and a dot after the day ("Fr., 1. März 2024"). The day may be an
//   English ordinal, "24th October 2024", "October 24th, 2024", and "of"
//   may follow one: "12th of July 2024". With the month first, the year
//   may be missing before blanks and a clock of hours and minutes, as
//   syslog writes "Jun 14 15:16:01" and "Jul  1 09:00:55", and ctime
//   "Sun Dec  4 04:47:44 2005" (whose year after the time is not the
//   date's part here).
DatePrefix ReadDatePrefix(std::string_view text, const std::optional<Locale>& locale = std::nullopt) noexcept;

// ISO 8601's extended date and a blank or T, the commonest, in one look:
// true with what ReadDatePrefix gives for it, the time always at
// kIsoDateAndSeparator; false when that must look.
inline constexpr std::size_t kIsoDateAndSeparator = 11;
AMBRELON_ALWAYS_INLINE bool ReadIsoDate(std::string_view text, DatePrefix& date) noexcept {
  if (text.size() < 12 || text[4] != '-' || text[7] != '-') return false;
  // Ten bytes less "0000-00-00", as two overlapping words: each byte of
  // both is 0 to 9 for digits (and 0 at the dashes, checked above).
  static constexpr char kZeros[] = "0000-00-00";
  const auto word = [](const char* at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
  };
  const std::uint64_t head = word(text.data()) ^ word(kZeros), tail = word(text.data() + 2) ^ word(kZeros + 2);
  constexpr std::uint64_t kHigh = 0x8080808080808080u, kPastNine = 0x7676767676767676u;
  if ((((head + kPastNine) | head) & kHigh) != 0 || (((tail + kPastNine) | tail) & kHigh) != 0) return false;
  const unsigned month = unsigned(text[5] - '0') * 10 + unsigned(text[6] - '0');
  const unsigned day = unsigned(text[8] - '0') * 10 + unsigned(text[9] - '0');
  // A day past its month's end, or the year 0000 (its four bytes of head
  // all 0), is for the date readings to refuse; one look to the 28th.
  if ((month - 1 > 11 || day - 1 > 27) && (month - 1 > 11 || day - 1 > 30 || !IsoDayInMonth(text))) return false;
  if ((std::endian::native == std::endian::little ? std::uint32_t(head) : head >> 32) == 0) return false;
  if (text[10] == 'T' || text[10] == 't') {
    date = {10, kIsoDateAndSeparator, true};
    return true;
  }
  if (text[10] != ' ' || text[11] == ' ' || text[11] == '\t') return false;
  date = {10, kIsoDateAndSeparator, false};
  return true;
}

}  // namespace ambrelon::detail
