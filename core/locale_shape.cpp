// The one-pass reading of other locales' common shapes: the clocks of
// ASCII digits at either end read from a word of the text's bytes, and
// any other text by a search for the first digit of any system.
#include "locale_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "always_inline.h"
#include "ambrelon_text/blanks.h"
#include "ambrelon_text/clock.h"
#include "ambrelon_text/words.h"
#include "digit_systems.h"
#include "locale_data.h"

namespace ambrelon::detail {
namespace {

// A clock as written, in one word: the hour as it came (0 to 99) in byte
// 0; in byte 1, 1 when in the second half of its hour; and its ":MM:SS"
// in bytes 2 to 7, as PlainTime::clock holds them.
struct ClockWord {
  std::uint64_t bits;

  unsigned Hour() const { return unsigned(bits & 0xFF); }
  // The half hour of the 12-hour clock it falls in, as WordKey::quick_clock counts them.
  unsigned HalfHour() const { return 2 * Hour() + unsigned(bits >> 8 & 0xFF); }
  std::uint64_t Text() const { return bits & ~std::uint64_t(0xFFFF); }
};

// The clock of hour (0 to 99) and the digits of its minute and second,
// 0 to 59, each digit as a byte.
constexpr std::uint64_t ClockBits(unsigned hour, unsigned minute_tens, std::uint64_t digits) {
  return ClockText(0, 0) | hour | std::uint64_t(minute_tens >= 3) << 8 | digits;
}

// The text from begin to end.
inline std::string_view Text(const unsigned char* begin, const unsigned char* end) {
  return std::string_view(reinterpret_cast<const char*>(begin), std::size_t(end - begin));
}

// The length of the blank or direction mark at p, before end; 0 when
// there is none.
AMBRELON_ALWAYS_INLINE std::size_t BlankAt(const unsigned char* p, const unsigned char* end) {
  return p == end ? 0 : text::BlankOrMarkAt(Text(p, end), 0);
}

// The same, of the one that ends at p, after begin.
inline std::size_t BlankBefore(const unsigned char* begin, const unsigned char* p) {
  return text::BlankOrMarkBefore(Text(begin, p));
}

// The bytes of a digit of a system Size bytes long before its last, packed
// as DigitSystem::prefix holds them.
template <std::size_t Size>
AMBRELON_ALWAYS_INLINE std::uint32_t PrefixAt(const unsigned char* at) {
  std::uint32_t prefix = at[0];
  if constexpr (Size >= 3) prefix |= std::uint32_t(at[1]) << 8;
  if constexpr (Size >= 4) prefix |= std::uint32_t(at[2]) << 16;
  return prefix;
}

// H:MM or H:MM:SS at p, which starts with a digit of the system, whose
// digits are Size bytes long: true with the clock and p past it.
template <std::size_t Size>
AMBRELON_ALWAYS_INLINE bool ReadClock(DigitSystem system, const unsigned char*& p, const unsigned char* end,
                                      ClockWord& clock) {
  // The digit at a place the caller has bounded, or 10 or more when there
  // is none.
  const auto digit = [&](const unsigned char* at) {
    if (PrefixAt<Size>(at) != system.prefix) return 10u;
    return unsigned(at[Size - 1]) - system.zero_last;
  };
  constexpr std::size_t kField = 1 + 2 * Size;  // a colon and two digits
  unsigned hour = digit(p);
  if (hour > 9) return false;
  p += Size;
  if (std::size_t(end - p) >= Size) {
    if (const unsigned ones = digit(p); ones <= 9) {
      hour = hour * 10 + ones;
      p += Size;
    }
  }
  if (std::size_t(end - p) < kField || *p != ':') return false;
  const unsigned minute_tens = digit(p + 1), minute_ones = digit(p + 1 + Size);
  if (minute_tens > 5 || minute_ones > 9) return false;
  std::uint64_t digits = std::uint64_t(minute_tens) << 24 | std::uint64_t(minute_ones) << 32;
  p += kField;
  if (std::size_t(end - p) >= kField && *p == ':') {
    const unsigned second_tens = digit(p + 1), second_ones = digit(p + 1 + Size);
    if (second_tens > 5 || second_ones > 9) return false;
    digits |= std::uint64_t(second_tens) << 48 | std::uint64_t(second_ones) << 56;
    p += kField;
  }
  clock = {ClockBits(hour, minute_tens, digits)};
  return true;
}

// "HH:MM:SS", or "HH:MM" with no colon after, at the start of word (the
// first byte lowest): its size, 8 or 5, with the clock; 0 when neither.
AMBRELON_ALWAYS_INLINE std::size_t ReadAsciiClockWord(std::uint64_t word, ClockWord& clock) {
  const std::uint64_t fields = word ^ kClockZeros;
  const std::uint64_t over = ClockMisfits(fields);
  if ((over & 0x8080808080u) != 0) return 0;
  const std::uint64_t hour = (fields & 0xFF) * 10 + (fields >> 8 & 0xFF);
  const std::uint64_t late = std::uint64_t((fields >> 24 & 0xFF) >= 3) << 8;
  if (over == 0) {
    clock = {(word & ~std::uint64_t(0xFFFF)) | hour | late};
    return 8;
  }
  if ((word >> 40 & 0xFF) == ':') return 0;  // seconds must follow
  clock = {(word & 0xFFFFFF0000u) | (ClockText(0, 0) & ~std::uint64_t(0xFFFFFFFFFF)) | hour | late};
  return 5;
}

// H:MM or H:MM:SS of ASCII digits at p, which is a digit, as ReadClock
// reads it: true with the clock and p past it.
AMBRELON_ALWAYS_INLINE bool ReadAsciiClock(const unsigned char*& p, const unsigned char* end, ClockWord& clock) {
  std::uint64_t word = text::BytesAt(p, std::min<std::size_t>(std::size_t(end - p), 8));
  // A one-digit hour is given a leading '0'.
  const bool one_digit = (word >> 8 & 0xFF) == ':';
  if (one_digit) word = word << 8 | '0';
  const std::size_t size = ReadAsciiClockWord(word, clock);
  if (size == 0) return false;
  p += size - one_digit;
  return true;
}

// The same clock ending at end, after begin: true with the clock and
// where it begins.
AMBRELON_ALWAYS_INLINE bool ReadAsciiClockBefore(const unsigned char* begin, const unsigned char* end,
                                                 const unsigned char*& clock_begin, ClockWord& clock) {
  const std::size_t size = std::size_t(end - begin);
  std::uint64_t word = size >= 8 ? text::BytesAt(end - 8, 8) : text::BytesAt(begin, size) << (64 - 8 * size);
  if ((word >> 40 & 0xFF) != ':') return false;
  // "?H:MM:SS", or "?H:MM" in the last five bytes.
  std::size_t clock_size = 8;
  if ((word >> 16 & 0xFF) != ':') {
    word >>= 24;
    clock_size = 5;
  }
  const bool one_digit = (word & 0xFF) - '0' > 9;
  if (one_digit) word = (word & ~std::uint64_t(0xFF)) | '0';
  if (ReadAsciiClockWord(word, clock) != clock_size) return false;
  clock_begin = end - (clock_size - one_digit);
  return true;
}

// The bytes the search for a time's first digit steps over from each byte:
// a character's length, or 0 at an ASCII digit or at a lead byte some
// system's digits start with.
constexpr std::array<std::uint8_t, 256> kStepToDigit = [] {
  std::array<std::uint8_t, 256> steps{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    steps[byte] = byte >= 0xF8 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  }
  for (std::size_t digit = '0'; digit <= '9'; ++digit) steps[digit] = 0;
  for (const char32_t zero : kDigitZeros) {
    if (zero >= 0x80) steps[DigitSystemOfZero(zero).prefix & 0xFF] = 0;
  }
  return steps;
}();

// The time a clock placed by a word's quick_clock bits gives; none when
// they do not place its hour, or the hour is none they could (1 to 12).
AMBRELON_ALWAYS_INLINE ShapeTime PlaceByBits(std::uint64_t quick_clock, ClockWord clock) {
  const unsigned hour = clock.Hour();
  if (hour - 1 > 11) return {};
  const std::uint64_t placed = quick_clock >> clock.HalfHour();
  if ((placed & 1) == 0) return {};
  return {clock.Text() | text::Hour24(hour, (placed >> 32 & 1) != 0)};
}

// The same, of a word longer than the table of short words holds: the
// time it gives the clock as the general reading places it, or none when
// the word is none the one-pass reading takes.
[[gnu::noinline]] ShapeTime PlaceLongInDay(std::string_view word, ClockWord clock) {
  const WordKey* const key = kLocaleTables.FindKey(word);
  if (key == nullptr) return {};
  return PlaceByBits(key->quick_clock, clock);
}

// The same, of any word: a short one found by its key in a table of its
// own. Kept apart from the long words' search, which calls memcmp, so
// that the short ones' saves no registers.
[[gnu::noinline]] ShapeTime PlaceInDay(std::string_view word, ClockWord clock) {
  if (word.size() > kQuickLongest) return PlaceLongInDay(word, clock);
  const QuickWord* const quick = kLocaleTables.FindQuick(text::ShortKey(word.data(), word.size()));
  if (quick == nullptr) return {};
  return PlaceByBits(quick->quick_clock, clock);
}

// The reading of any text: the clock at its first digit, of any system,
// and a word before or after it, or none.
[[gnu::noinline]] ShapeTime ReadInAnyOrder(const unsigned char* begin, const unsigned char* end) {
  const std::size_t size = std::size_t(end - begin);
  std::size_t at = 0;
  DigitSystem system{};
  for (;;) {
    while (at < size && kStepToDigit[begin[at]] != 0) at += kStepToDigit[begin[at]];
    if (at >= size) return {};
    if (begin[at] < 0x80) break;
    // A lead byte of two, three or four bytes that some digits start with.
    const unsigned char* const lead = begin + at;
    const std::size_t length = *lead >= 0xF0 ? 4 : *lead >= 0xE0 ? 3 : 2;
    if (size - at < length) return {};
    std::uint32_t prefix = 0;
    for (std::size_t k = 0; k + 1 < length; ++k) prefix |= std::uint32_t(lead[k]) << (8 * k);
    if (const DigitSystem found = FindDigitSystem(prefix);
        found.size != 0 && unsigned(lead[length - 1]) - found.zero_last <= 9) {
      system = found;
      break;
    }
    at += length;  // a letter of a script with digits of its own
  }
  const unsigned char* p = begin + at;
  const unsigned char* const clock_begin = p;
  ClockWord clock;
  const bool read = system.size == 0   ? ReadAsciiClock(p, end, clock)
                    : system.size == 2 ? ReadClock<2>(system, p, end, clock)
                    : system.size == 3 ? ReadClock<3>(system, p, end, clock)
                                       : ReadClock<4>(system, p, end, clock);
  // A fraction after the seconds is left to the other readings at once.
  if (!read || (p != end && (*p == '.' || *p == ','))) return {};

  // One word, before or after, with blanks between it and the time; a
  // blank at either end of the text is left to the general reading.
  const unsigned char* before_end = clock_begin;
  while (const std::size_t blank = BlankBefore(begin, before_end)) before_end -= blank;
  while (const std::size_t blank = BlankAt(p, end)) p += blank;
  const std::string_view before = Text(begin, before_end), after = Text(p, end);
  if (!before.empty() && !after.empty()) return {};
  if (before.empty() && after.empty()) {
    // Digits of another system on the 24-hour clock: "२०:०५".
    if (system.size == 0 || clock.Hour() > 23) return {};
    return {clock.Text() | clock.Hour()};
  }
  return PlaceInDay(before.empty() ? after : before, clock);
}

// The same, of a text that starts with an ASCII digit: the word after.
[[gnu::noinline]] ShapeTime ReadClockFirst(const unsigned char* begin, const unsigned char* end) {
  const unsigned char* p = begin;
  ClockWord clock;
  if (!ReadAsciiClock(p, end, clock) || (p != end && (*p == '.' || *p == ','))) return {};
  while (const std::size_t blank = BlankAt(p, end)) p += blank;
  if (p == end) return {};  // ASCII alone
  return PlaceInDay(Text(p, end), clock);
}

// The same, of any other text.
[[gnu::noinline]] ShapeTime ReadOtherFirst(const unsigned char* begin, const unsigned char* end) {
  if (kStepToDigit[*begin] != 0) return ReadInAnyOrder(begin, end);
  // A digit of another system first: the clock, then a word or none.
  const std::size_t length = *begin >= 0xF0 ? 4 : *begin >= 0xE0 ? 3 : 2;
  if (std::size_t(end - begin) < length) return {};
  std::uint32_t prefix = 0;
  for (std::size_t k = 0; k + 1 < length; ++k) prefix |= std::uint32_t(begin[k]) << (8 * k);
  const DigitSystem system = FindDigitSystem(prefix);
  if (system.size == 0 || unsigned(begin[length - 1]) - system.zero_last > 9) return ReadInAnyOrder(begin, end);
  const unsigned char* p = begin;
  ClockWord clock;
  const bool read = length == 2   ? ReadClock<2>(system, p, end, clock)
                    : length == 3 ? ReadClock<3>(system, p, end, clock)
                                  : ReadClock<4>(system, p, end, clock);
  if (!read || (p != end && (*p == '.' || *p == ','))) return {};
  while (const std::size_t blank = BlankAt(p, end)) p += blank;
  if (p != end) return PlaceInDay(Text(p, end), clock);
  // Digits of another system on the 24-hour clock: "२०:०५".
  if (clock.Hour() > 23) return {};
  return {clock.Text() | clock.Hour()};
}

// The same, of a text that ends with an ASCII digit and starts with none:
// the word before.
[[gnu::noinline]] ShapeTime ReadWordFirst(const unsigned char* begin, const unsigned char* end) {
  const unsigned char* word_end;
  ClockWord clock;
  if (!ReadAsciiClockBefore(begin, end, word_end, clock)) return ReadInAnyOrder(begin, end);
  while (const std::size_t blank = BlankBefore(begin, word_end)) word_end -= blank;
  if (word_end == begin) return {};  // ASCII alone
  return PlaceInDay(Text(begin, word_end), clock);
}

}  // namespace

// Kept out of line, as the readings it chooses are: where the filter's
// loops take in a conversion, the common shapes then keep their registers.
[[gnu::noinline]] ShapeTime ReadAnyLocaleShape(std::string_view text) noexcept {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  if (text.size() - 1 >= kLongestLocaleText) return {};
  if (unsigned(*begin) - '0' <= 9) return ReadClockFirst(begin, end);
  if (unsigned(end[-1]) - '0' <= 9) return ReadWordFirst(begin, end);
  return ReadOtherFirst(begin, end);
}

}  // namespace ambrelon::detail
