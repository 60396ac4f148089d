// How each locale writes a time of day, as ICU writes it: the tables that
// core/generate_locale_data.py makes from CLDR, in a translation unit of
// their own (locale_data.cpp), reached only by the locale readings.
//
//   const LocaleData& english = kLocaleTables.locales[Find("en")];
//   kLocaleTables.Text(english.forms->patterns[kShortPattern])  // "h:mm\u202Fa"
//   kLocaleTables.read_patterns[english.forms->read.begin]      // the tokens of "h:mm\u202Fa"
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ambrelon_text/clock.h"
#include "ambrelon_text/words.h"

namespace ambrelon::detail {

// A text of the tables: where it starts in their text, and its length.
struct LocaleText {
  std::uint32_t offset;
  std::uint8_t size;
};

// Abbreviated, wide and narrow: the widths of a day-period word.
enum Width : int { kAbbreviated, kWide, kNarrow, kWidths };
using LocaleWords = LocaleText[kWidths];

// The patterns kept for each locale (locale_patterns.def): time styles
// and best patterns kept for reading, then those written; all are read.
enum PatternKind : int {
#define AMBRELON_READ_PATTERN(kind, source) kind,
#include "locale_patterns.def"
  kFirstWritten
};
inline constexpr int kWrittenPatterns = 0
#define AMBRELON_WRITTEN_PATTERN(skeleton) +1
#include "locale_patterns.def"
    ;
inline constexpr int kPatternKinds = kFirstWritten + kWrittenPatterns;
static_assert(kWrittenPatterns == 12, "two clocks, two hour widths, one to three fields");

#define AMBRELON_LOCALE_CONSTANT(name, value) inline constexpr int name = value;
#include "locale_patterns.def"

// The written pattern of a clock, hour width and field count (1 to 3).
constexpr int WrittenPattern(bool twelve_hour, bool short_hour, int fields) {
  return kFirstWritten + (twelve_hour ? 0 : 6) + (short_hour ? 0 : 3) + (fields - 1);
}

// A pattern as the readings match it, compiled by the generator: its
// fields, and its literal text normalized, each run of blanks one kBlank.
enum class Piece : std::uint8_t { kHour, kMinute, kSecond, kPeriod, kFlexible, kNoonOrPeriod, kLiteral, kBlank };
struct ReadToken {
  Piece piece;
  char letter;         // of an hour: h, H, K or k
  LocaleText literal;  // of a kLiteral
};

// A pattern as the writing writes it: a field's letter and count, or, with
// the letter 0, its literal text with its quotes undone.
struct WrittenToken {
  char letter;
  std::uint8_t count;
  LocaleText literal;
};

// A run of LocaleTables::read_tokens, written_tokens, read_patterns or
// connecting_words.
struct TokenRun {
  std::uint16_t begin, end;
};

// What a day-period word says of the time.
enum class Meaning : std::uint8_t { kAm, kPm, kNoon, kMidnight, kFlexible };

// A locale's day-period word as the reading matches it: normalized, with
// its meaning and, of a flexible period, the half hours it covers (it may
// come back later in the day under the same word).
struct ReadWord {
  LocaleText normal;
  Meaning meaning;
  std::uint64_t half_hours;
};

// A locale's words in LocaleTables::read_words, each once in each part:
// from begin, those of the field "a" (am and pm), then those "b" adds
// (noon and midnight) up to instants_end, then those of "B" (its noon,
// its midnight, its flexible periods) up to end.
struct ReadWordList {
  std::uint16_t begin, am_pm_end, instants_end, end;
};

// A flexible day period ("in the evening") from a half hour of the day on,
// until the next period of its locale begins.
struct DayPeriod {
  std::uint8_t from_half_hour;  // 0 to 47
  LocaleWords words;
};

// How a time is written and read, which many locales share (en_GB with
// en_IE, ...): the patterns, as CLDR writes them and compiled, and the
// day-period words, as ICU writes them and as the reading matches them.
struct LocaleForms {
  LocaleText patterns[kPatternKinds];
  // Each distinct pattern, in order, that holds only fields a time has, as
  // read: a run of LocaleTables::read_patterns; and each written one.
  TokenRun read;
  TokenRun written[kWrittenPatterns];
  LocaleWords am, pm;
  LocaleWords noon, midnight;                    // "b"
  LocaleWords flexible_noon, flexible_midnight;  // "B" at 12:00 and at 00:00
  std::uint16_t periods_begin, periods_end;      // in LocaleTables::periods
  ReadWordList read_words;
};

// A date before a time as the locale's date-time patterns write it, as
// the date prefix matches it, compiled by the generator: its fields, its
// literal text normalized (each run of blanks one kBlank), and kDateEnd
// where the date ends and the text before the time begins.
enum class DatePiece : std::uint8_t {
  kYear,         // one to four digits
  kTwoDigits,    // two digits: a year, month or day
  kNumber,       // one or two: a month or day
  kMonthName,    // one of the locale's month names
  kWeekdayName,  // one of its weekday names
  kLiteral,
  kBlank,
  kDateEnd,
};
struct DateToken {
  DatePiece piece;
  LocaleText literal;  // of a kLiteral
};

struct LocaleData {
  LocaleText tag;           // CLDR's: "zh_Hant_TW"
  LocaleText english_name;  // ICU's: "Chinese (Traditional, Taiwan)"
  LocaleText digits;  // the default numbering system's ten digits, in order
  const LocaleForms* forms;
  // The names of its months and of its weekdays, wide and abbreviated, in
  // a sentence and alone, normalized, the longest first: which a name is
  // never matters to a date that is only copied or dropped.
  std::uint16_t months_begin, months_end;      // in LocaleTables::date_names
  std::uint16_t weekdays_begin, weekdays_end;  //
  // The words it reads between a date and its time, or before a time
  // ("um", "alle ore"), normalized, the longest first: its own, and those
  // read with no locale that it writes for nothing else.
  TokenRun connecting;  // in LocaleTables::connecting_words
  // Its dates as they stand before a time, in the Gregorian calendar: runs
  // of LocaleTables::date_tokens, in LocaleTables::date_patterns.
  TokenRun dates;
};

// The half hours of the 12-hour clock that a word covering these half
// hours of the day places, as WordKey::quick_clock holds them.
constexpr std::uint64_t QuickClock(std::uint64_t half_hours) {
  std::uint64_t placed = 0;
  for (int hour = 1; hour <= 12; ++hour) {
    for (int half = 0; half < 2; ++half) {
      const bool morning = (half_hours >> (2 * text::Hour24(hour, false) + half) & 1) != 0;
      const bool evening = (half_hours >> (2 * text::Hour24(hour, true) + half) & 1) != 0;
      if (morning != evening) placed |= (1 | std::uint64_t(evening) << 32) << (2 * hour + half);
    }
  }
  return placed;
}

// A day-period word of every locale's, merged for reading with no locale
// named: the half hours it means wherever it is used.
struct MergedWord {
  LocaleText normal;         // as the readings normalize text
  std::uint64_t half_hours;  // 0 to 47; of noon or midnight, that one
  bool instant;              // noon or midnight: that instant alone
  bool ambiguous;            // places an hour in both halves of the day
  bool english;              // one the English reading reads ("a.m.")
  bool mistakable;           // also an English word, a unit or a code ("nd", "em", "to"): read only in its locales
};

// A word's first and last four bytes, little-endian, which are all of a
// word of up to eight; of a shorter word its first, middle and last byte.
struct WordBits {
  std::uint32_t head, tail;

  static WordBits Of(const char* text, std::size_t size) {
    const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(text[i])); };
    if (size >= 4) return {text::LoadLittle<std::uint32_t>(text), text::LoadLittle<std::uint32_t>(text + size - 4)};
    if (size == 0) return {0, 0};
    return {byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0};
  }
};

// A text that finds a merged word: its normal form, or a form a locale
// writes (with its capitals and blanks).
struct WordKey {
  LocaleText text;
  WordBits bits;
  std::uint16_t word;  // in LocaleTables::words
  // Where the one-pass reading may take it (it holds no digit and not ASCII
  // alone, and its word places each hour by its half hours: no English
  // word, no ambiguous one, neither noon nor midnight), the half hours of
  // the 12-hour clock it places: bit 2 * hour + (minute >= 30) for an hour
  // of 1 to 12 it places, and the bit 32 higher when in the evening. Else 0.
  std::uint64_t quick_clock;
};

// The one-pass reading's table of short words, of 1 << kQuickBits
// slots, holds words of up to kQuickLongest bytes by their short keys.
inline constexpr std::size_t kQuickLongest = text::kShortKeyLongest;

// That table's slots: a word's key, or 0, and its WordKey::quick_clock.
struct QuickWord {
  std::uint64_t key;
  std::uint64_t quick_clock;
};

struct LocaleTables {
  const char* text;
  const ReadToken* read_tokens;
  const TokenRun* read_patterns;  // runs of read_tokens
  const WrittenToken* written_tokens;
  const ReadWord* read_words;
  const DayPeriod* periods;
  const LocaleData* locales;
  std::size_t count;
  const MergedWord* words;
  const WordKey* keys;
  const std::int16_t* slots;  // a key's index, or -1: a hash table
  int slot_bits;              // of 1 << slot_bits slots
  const LocaleText* date_names;
  const QuickWord* quick_words;  // a hash table of the words quick_clock places
  const LocaleText* connecting_words;
  TokenRun any_connecting;  // the connecting words read with no locale named
  const DateToken* date_tokens;
  const TokenRun* date_patterns;  // runs of date_tokens

  constexpr std::string_view Text(LocaleText text_of) const {
    return std::string_view(text + text_of.offset, text_of.size);
  }

  // The quick word of key, or null: the slot from the key's bits, then
  // the next until an empty one.
  const QuickWord* FindQuick(std::uint64_t key) const {
    constexpr std::size_t kMask = (std::size_t(1) << kQuickBits) - 1;
    for (std::size_t at = text::SlotOf(key, kQuickBits);; at = (at + 1) & kMask) {
      if (quick_words[at].key == key) return &quick_words[at];
      if (quick_words[at].key == 0) return nullptr;
    }
  }

  // The key that is word, or null: the slot from the word's size and
  // bits, then the next until an empty one.
  const WordKey* FindKey(std::string_view word) const {
    return word.size() <= 8 ? FindKeyOf<false>(word) : FindKeyOf<true>(word);
  }

  // The same, of a word of more than 8 bytes (kLong), whose bits are not
  // all of it, or of up to 8, where the search calls nothing.
  template <bool kLong>
  const WordKey* FindKeyOf(std::string_view word) const {
    const WordBits bits = WordBits::Of(word.data(), word.size());
    const std::uint64_t mixed = (std::uint64_t(bits.head) << 32 | bits.tail) ^ word.size();
    const std::size_t mask = (std::size_t(1) << slot_bits) - 1;
    for (std::size_t at = text::SlotOf(mixed, slot_bits); slots[at] >= 0; at = (at + 1) & mask) {
      const WordKey& key = keys[slots[at]];
      if (key.text.size != word.size() || key.bits.head != bits.head || key.bits.tail != bits.tail) continue;
      if (!kLong || std::memcmp(text + key.text.offset, word.data(), word.size()) == 0) return &key;
    }
    return nullptr;
  }
};

extern const LocaleTables kLocaleTables;

// The flexible period of a locale that covers a half hour of the day.
inline std::size_t PeriodAt(const LocaleForms& forms, std::size_t half_hour) {
  std::size_t found = forms.periods_begin;
  for (std::size_t p = forms.periods_begin; p < forms.periods_end; ++p) {
    if (kLocaleTables.periods[p].from_half_hour <= half_hour) found = p;
  }
  return found;
}

}  // namespace ambrelon::detail
