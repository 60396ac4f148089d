// Where a date before a time ends. Its meaning is never read: "01/02/2024"
// is neither January nor February, only a date to keep or drop.
//
//   ReadDatePrefix("2024-03-01T20:00")     // {10, 11, true}: the date, the time after "T"
//   ReadDatePrefix("Fri, 1 Mar 2024 8:00")  // {15, 16, false}
//   ReadDatePrefix("Jul  1 09:00:55")      // {6, 7, false}: syslog's, with no year
//   ReadDatePrefix("Sun Dec  4 04:47:44 2005")  // {10, 11, false, 5}: ctime's, its year after the time
//   ReadDatePrefix("2024-03-01")           // {10, 10, false}: a date without a time
//   ReadDatePrefix("8:00")                 // {0, 0, false}: no date
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include <ambrelon/locale.h>

#include "always_inline.h"
#include "common_shape.h"
#include "civil_date.h"

namespace ambrelon::detail {

struct DatePrefix {
  std::size_t date_size = 0;  // 0 when the text begins with no date
  std::size_t time_at = 0;    // past the blanks or T after the date; the text's size when nothing follows
  bool iso_t = false;         // ISO 8601's T stands between them, at time_at - 1
  std::size_t after_size = 0;  // the bytes that end the text and are the date's too: " 2005", "]"
  bool dotted_clock = false;   // the time is written with dots, as "15.42.50.675872"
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
//   "Sun Dec  4 04:47:44 2005", whose year after the time, blanks and 4
//   digits that end the text, is the date's (after_size);
// - ISO 8601's extended date, a dash and a clock written with dots, as
//   DB2 writes "2005-06-03-15.42.50.675872" (dotted_clock);
// - any of these in square brackets that end the text, as web servers
//   log "[Sun Dec 04 04:47:44 2005]": the closing one is the date's too.
DatePrefix ReadDatePrefix(std::string_view text, const std::optional<Locale>& locale = std::nullopt) noexcept;

// A date that ends text after a time, blanks and a comma before them or
// none: any that ReadDatePrefix finds alone, and a month's name and a day
// with no year, "8:23 AM, Jul 9", "14:15 05/31/2024": where the time ends
// (6 and 5 there), or text's size when no date ends it.
std::size_t DateAfterTimeAt(std::string_view text, const std::optional<Locale>& locale = std::nullopt) noexcept;

// Whether text begins as a date that ReadDatePrefix leaves, since the
// time after it is not of a shape that makes it certain: a month and a
// day before a clock of hours and minutes, "10.30 16:49"; ISO 8601's
// dates and a dash before digits, "20171223-2215", "2005-06-03-15.42".
bool LooksDated(std::string_view text) noexcept;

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

// Syslog's "Mmm dd " and "Mmm  d " and ctime's "Www Mmm dd " before a
// clock of hours and minutes, English names of three letters, in one look
// each: true with what ReadDatePrefix gives for them, false when that
// must look.
namespace log_date {

// Four bytes as a number, the first the lowest.
AMBRELON_ALWAYS_INLINE std::uint32_t WordAt(const char* at) noexcept {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// A name of three letters and the blank after it as one number, the
// first the lowest: the four bytes less the lowercase bit of the first
// three. A byte less that bit is an uppercase letter only where it was
// that letter or its lowercase, so a table of names' keys holds no key
// of any other four bytes.
AMBRELON_ALWAYS_INLINE constexpr std::uint32_t KeyOf(std::uint32_t word) noexcept { return word & 0xFFDFDFDFu; }

// The keys of names, each in its own slot of a table of 1 << kBits by a
// multiplying hash, checked where the table is made. Empty slots hold a
// number no key is: its first byte has the lowercase bit.
template <int kBits, std::uint32_t kHash>
struct KeyTable {
  template <std::size_t N>
  constexpr explicit KeyTable(const char (&names)[N][4]) {
    for (std::uint32_t& slot : keys) slot = kEmpty;
    for (std::size_t i = 0; i < N; ++i) {
      const char* const name = names[i];
      const std::uint32_t key = KeyOf(std::uint32_t(std::uint8_t(name[0])) | std::uint32_t(std::uint8_t(name[1])) << 8 |
                                      std::uint32_t(std::uint8_t(name[2])) << 16 | std::uint32_t(' ') << 24);
      std::uint32_t& slot = keys[Slot(key)];
      distinct = distinct && slot == kEmpty;
      slot = key;
      indexes[Slot(key)] = std::uint8_t(i);
    }
  }
  static constexpr std::uint32_t kEmpty = ~std::uint32_t(0);
  static constexpr unsigned kNone = 0xFF;
  static constexpr std::uint32_t Slot(std::uint32_t key) { return (key * kHash) >> (32 - kBits); }
  // Which name key is, from 0; kNone for none.
  constexpr unsigned IndexOf(std::uint32_t key) const {
    const std::uint32_t slot = Slot(key);
    return keys[slot] == key ? indexes[slot] : kNone;
  }
  std::uint32_t keys[1 << kBits] = {};
  std::uint8_t indexes[1 << kBits] = {};
  bool distinct = true;
};

inline constexpr char kMonths[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
inline constexpr char kWeekdays[7][4] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
inline constexpr KeyTable<4, 0x966BAEA1u> kMonthKeys(kMonths);
inline constexpr KeyTable<3, 0xDF229651u> kWeekdayKeys(kWeekdays);
static_assert(kMonthKeys.distinct && kWeekdayKeys.distinct);

constexpr bool Digit(char c) { return c >= '0' && c <= '9'; }

// The tens of a day by its first byte, a blank or a digit; past any
// month's end for every other byte.
inline constexpr auto kDayTens = [] {
  std::array<std::uint8_t, 256> tens{};
  for (std::uint8_t& ten : tens) ten = 0xF0;
  tens[' '] = 0;
  for (unsigned digit = 0; digit <= 9; ++digit) tens['0' + digit] = std::uint8_t(10 * digit);
  return tens;
}();

// Of each year of the 400 the calendar repeats, from a year divisible by
// 400: the weekday of its 1 January (0 for Monday), plus 8 in a leap year.
inline constexpr auto kYearStarts = [] {
  std::array<std::uint8_t, 400> starts{};
  unsigned weekday = 5;  // 1 January 2000 was a Saturday
  for (unsigned year = 0; year < 400; ++year) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year == 0);
    starts[year] = std::uint8_t(weekday + (leap ? 8 : 0));
    weekday = (weekday + (leap ? 366 : 365)) % 7;
  }
  return starts;
}();
inline constexpr unsigned kLeapStart = 8;  // the least a leap year's start is
// The days before each month, less whole weeks, in a common and a leap year.
inline constexpr std::uint8_t kMonthStarts[2][12] = {{0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5},
                                                     {0, 3, 4, 0, 2, 5, 0, 3, 6, 1, 4, 6}};
// A bit at each multiple of 7 a word's bits reach.
inline constexpr std::uint64_t kMultiplesOfSeven = [] {
  std::uint64_t bits = 0;
  for (unsigned bit = 0; bit < 64; bit += 7) bits |= std::uint64_t(1) << bit;
  return bits;
}();

// Whether a day of month (1 to 31), in the year that is year_in_cycle of
// the 400, is weekday (0 to 6, 0 for Monday), its year's start at least
// least_start (kLeapStart for 29 February): by two loads and a sum, with
// no division.
AMBRELON_ALWAYS_INLINE constexpr bool AgreesInCycle(unsigned year_in_cycle, unsigned month, unsigned day,
                                                    unsigned weekday, unsigned least_start) {
  const unsigned start = kYearStarts[year_in_cycle];
  // The days from the Monday before 1 January, less the weekday's, plus
  // 7: 1 to 49, a multiple of 7 when they agree.
  const unsigned sum = start % 8 + kMonthStarts[start / 8][month - 1] + day + 6 - weekday;
  return start >= least_start && (kMultiplesOfSeven >> sum & 1) != 0;
}

// Whether year (1 to 9999), month and day are a date whose weekday is
// weekday (0 for Monday).
AMBRELON_ALWAYS_INLINE constexpr bool AgreesWithWeekday(unsigned year, unsigned month, unsigned day, unsigned weekday) {
  return AgreesInCycle(year % 400, month, day, weekday, month == 2 && day == 29 ? kLeapStart : 0);
}
static_assert(AgreesWithWeekday(2005, 12, 4, 6) && AgreesWithWeekday(2024, 3, 1, 4) &&
              AgreesWithWeekday(2000, 2, 29, 1) && !AgreesWithWeekday(1900, 2, 29, 3));

// Four digits less "0000", a byte each and the first the lowest, as the
// year's place in the cycle of 400: its hundreds modulo 4, and its last
// two digits. Each two digits become one byte by one multiply: of
// digits * 10 + (digits >> 8), byte 0 is the year's hundreds (20 of 2005)
// and byte 2 its last two digits.
AMBRELON_ALWAYS_INLINE constexpr unsigned YearInCycle(std::uint32_t digits) {
  const std::uint32_t pairs = digits * 10 + (digits >> 8);
  return (pairs & 3) * 100 + (pairs >> 16 & 0xFF);
}
static_assert(YearInCycle(0x05000002u) == 5 && YearInCycle(0x09090909u) == 399 && YearInCycle(0x00000100u) == 100);

// CtimeYearAt's, with the year's digits less "0000" (as YearInCycle
// takes them) where it finds one.
AMBRELON_ALWAYS_INLINE std::size_t CtimeYearAt(std::string_view text, std::size_t time_at,
                                               std::uint32_t& digits) noexcept {
  std::size_t at = text.size();
  if (at < time_at + 6) return 0;
  // Four bytes less "0000", as ReadIsoDate looks: each 0 to 9 for digits.
  digits = WordAt(text.data() + at - 4) ^ 0x30303030u;
  if (((digits | (digits + 0x76767676u)) & 0x80808080u) != 0) return 0;
  const auto blank = [&](std::size_t i) { return text[i] == ' ' || text[i] == '\t'; };
  at -= 4;
  if (!blank(at - 1)) return 0;
  // One blank, as ctime writes; else all of them.
  if (blank(at - 2)) {
    while (at > time_at + 1 && blank(at - 1)) --at;
    return text.size() - at;
  }
  return 5;
}

}  // namespace log_date

// ctime's year after the time, blanks and 4 digits that end text past
// time_at: their length, or 0.
AMBRELON_ALWAYS_INLINE std::size_t CtimeYearAt(std::string_view text, std::size_t time_at) noexcept {
  std::uint32_t digits;
  return log_date::CtimeYearAt(text, time_at, digits);
}

// ReadLogDate's, with the clock's 8 bytes where they are "HH:MM:SS", as
// the date's look found them on a little-endian machine, and 0 where not
// (no digit is a 0 byte), so that the time need not be looked at again.
AMBRELON_ALWAYS_INLINE bool ReadLogDate(std::string_view text, DatePrefix& date, std::uint64_t& clock) noexcept {
  using log_date::Digit;
  using log_date::kMonthKeys;
  using log_date::kWeekdayKeys;
  // "Www Mmm dd HH:MM" is the shortest text with a weekday, "Mmm dd H:MM"
  // without; either name's key has a blank after three letters.
  if (text.size() < 11 || text[3] != ' ') return false;
  const std::uint32_t first = log_date::WordAt(text.data());
  const unsigned weekday = text.size() >= 15 ? kWeekdayKeys.IndexOf(log_date::KeyOf(first)) : kWeekdayKeys.kNone;
  const bool named_day = weekday != kWeekdayKeys.kNone;
  const char* const at = text.data() + (named_day ? 4 : 0);
  const unsigned month = kMonthKeys.IndexOf(log_date::KeyOf(named_day ? log_date::WordAt(at) : first)) + 1;
  if (month > 12 || at[6] != ' ') return false;
  const unsigned units = unsigned(std::uint8_t(at[5])) - '0';
  if (units > 9) return false;
  const unsigned day = log_date::kDayTens[std::uint8_t(at[4])] + units;
  // A day the month has not, in any year (a year of 2000 lets 29 February
  // stand), is the date readings' to refuse; so is 29 February in a
  // ctime date of a common year.
  unsigned least_start = 0;
  if (day - 1 > 27) {
    if (day - 1 > 30 || day > LastDayOfMonth(2000, month)) return false;
    if (month == 2) least_start = log_date::kLeapStart;
  }
  // A clock of hours and minutes: "9:05", "09:00:55"; the commonest,
  // "HH:MM:SS", in one look.
  const std::size_t time_at = std::size_t(at - text.data()) + 7;
  clock = 0;
  if (text.size() >= time_at + 8) std::memcpy(&clock, text.data() + time_at, sizeof clock);
  if (std::endian::native != std::endian::little || ClockMisfits(clock ^ kClockZeros) != 0) {
    clock = 0;
    const std::size_t colon = time_at + (Digit(text[time_at + 1]) ? 2 : 1);
    if (!Digit(text[time_at]) || colon + 2 >= text.size() || text[colon] != ':' || !Digit(text[colon + 1]) ||
        !Digit(text[colon + 2]) || (colon + 3 < text.size() && Digit(text[colon + 3]))) {
      return false;
    }
  }
  std::size_t after_size = 0;
  if (named_day) {
    // ctime's own "HH:MM:SS yyyy" to the end in one look more (a clock is
    // found in one look only on a little-endian machine): of the 8 bytes
    // ":SS yyyy" less ":SS 0000", the last four each 0 to 9 and the blank's
    // 0; else as CtimeYearAt looks.
    std::uint32_t digits = 0;
    if (std::uint64_t year; clock != 0 && text.size() == time_at + 13) {
      std::memcpy(&year, text.data() + time_at + 5, sizeof year);
      year ^= 0x3030303020000000u;
      if ((((year + 0x767676767F000000u) | year) & 0x8080808080000000u) == 0) {
        after_size = 5;
        digits = std::uint32_t(year >> 32);
      }
    }
    if (after_size == 0) after_size = log_date::CtimeYearAt(text, time_at, digits);
    // So is a ctime date its weekday or year contradicts, or of the year 0000.
    if (after_size > 0 &&
        (digits == 0 || !log_date::AgreesInCycle(log_date::YearInCycle(digits), month, day, weekday, least_start))) {
      return false;
    }
  }
  date = {time_at - 1, time_at, false, after_size};
  return true;
}

AMBRELON_ALWAYS_INLINE bool ReadLogDate(std::string_view text, DatePrefix& date) noexcept {
  std::uint64_t clock;
  return ReadLogDate(text, date, clock);
}

}  // namespace ambrelon::detail
