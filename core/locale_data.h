// How each locale writes a time of day, as ICU writes it: the tables that
// core/generate_locale_data.py makes from CLDR, in a translation unit of
// their own (locale_data.cpp), reached only by the locale readings.
//
//   const LocaleData& english = kLocaleTables.locales[Find("en")];
//   kLocaleTables.Text(english.patterns[kShortPattern])  // "h:mm\u202Fa"
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ambrelon::detail {

// A text of the tables: where it starts in their text, and its length.
struct LocaleText {
  std::uint32_t offset;
  std::uint8_t size;
};

// Abbreviated, wide and narrow: the widths of a day-period word.
enum Width : int { kAbbreviated, kWide, kNarrow, kWidths };
using LocaleWords = LocaleText[kWidths];

// The patterns kept for each locale: the short and medium time styles, the
// best patterns for the skeletons hmm, hmmss, Hmm and Bhmm, which are read;
// and those written, by clock, hour width and fields: h, hmm, hmmss, hh,
// hhmm, hhmmss, H, Hmm, Hmmss, HH, HHmm, HHmmss.
enum PatternKind : int { kShortPattern, kMediumPattern, kHmm, kHmmss, kHmm24, kBhmm, kFirstWritten, kPatternKinds = 18 };
inline constexpr int kReadPatterns = kFirstWritten;

// The written pattern of a clock, hour width and field count (1 to 3).
constexpr int WrittenPattern(bool twelve_hour, bool short_hour, int fields) {
  return kFirstWritten + (twelve_hour ? 0 : 6) + (short_hour ? 0 : 3) + (fields - 1);
}

// A flexible day period ("in the evening") from a half hour of the day on,
// until the next period of its locale begins.
struct DayPeriod {
  std::uint8_t from_half_hour;  // 0 to 47
  LocaleWords words;
};

struct LocaleData {
  LocaleText tag;           // CLDR's: "zh_Hant_TW"
  LocaleText english_name;  // ICU's: "Chinese (Traditional, Taiwan)"
  LocaleText digits;  // the default numbering system's ten digits, in order
  LocaleText patterns[kPatternKinds];
  LocaleWords am, pm;
  LocaleWords noon, midnight;                    // "b"
  LocaleWords flexible_noon, flexible_midnight;  // "B" at 12:00 and at 00:00
  std::uint16_t periods_begin, periods_end;      // in LocaleTables::periods
  // The names of its months and of its weekdays, wide and abbreviated, in
  // a sentence and alone, normalized, the longest first: which a name is
  // never matters to a date that is only copied or dropped.
  std::uint16_t months_begin, months_end;      // in LocaleTables::date_names
  std::uint16_t weekdays_begin, weekdays_end;  //
};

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
    const auto four = [&](std::size_t i) {
      std::uint32_t bytes;
      std::memcpy(&bytes, text + i, sizeof bytes);
      if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
      return bytes;
    };
    if (size >= 4) return {four(0), four(size - 4)};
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

// A key of the one-pass reading's table of short words: a word of up to
// kQuickLongest bytes, the first lowest, and a 1 bit above them, so that
// no two words share one and none is 0.
inline constexpr std::size_t kQuickLongest = 7;

// That table's slots: a word's key, or 0, and its WordKey::quick_clock.
struct QuickWord {
  std::uint64_t key;
  std::uint64_t quick_clock;
};
inline constexpr int kQuickBits = 10;  // 1 << kQuickBits slots

struct LocaleTables {
  const char* text;
  const DayPeriod* periods;
  const LocaleData* locales;
  std::size_t count;
  const MergedWord* words;
  const WordKey* keys;
  const std::int16_t* slots;  // a key's index, or -1: a hash table
  int slot_bits;              // of 1 << slot_bits slots
  const LocaleText* date_names;
  const QuickWord* quick_words;  // a hash table of the words quick_clock places

  constexpr std::string_view Text(LocaleText text_of) const {
    return std::string_view(text + text_of.offset, text_of.size);
  }

  // The quick word of key, or null: the slot from the key's bits, then
  // the next until an empty one.
  const QuickWord* FindQuick(std::uint64_t key) const {
    constexpr std::size_t kMask = (std::size_t(1) << kQuickBits) - 1;
    for (std::size_t at = std::size_t(key * 0x9E3779B97F4A7C15u >> (64 - kQuickBits));; at = (at + 1) & kMask) {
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
    const std::uint64_t mixed = ((std::uint64_t(bits.head) << 32 | bits.tail) ^ word.size()) * 0x9E3779B97F4A7C15u;
    const std::size_t mask = (std::size_t(1) << slot_bits) - 1;
    for (std::size_t at = std::size_t(mixed >> (64 - slot_bits)); slots[at] >= 0; at = (at + 1) & mask) {
      const WordKey& key = keys[slots[at]];
      if (key.text.size != word.size() || key.bits.head != bits.head || key.bits.tail != bits.tail) continue;
      if (!kLong || std::memcmp(text + key.text.offset, word.data(), word.size()) == 0) return &key;
    }
    return nullptr;
  }
};

extern const LocaleTables kLocaleTables;

// The flexible period of a locale that covers a half hour of the day.
inline std::size_t PeriodAt(const LocaleData& locale, std::size_t half_hour) {
  std::size_t found = locale.periods_begin;
  for (std::size_t p = locale.periods_begin; p < locale.periods_end; ++p) {
    if (kLocaleTables.periods[p].from_half_hour <= half_hour) found = p;
  }
  return found;
}

// Walks a pattern of ICU's: field(letter, count) for each run of a field
// letter ("hh", "mm", "a"), literal(text) for the text between, quotes
// undone ("'h'" is h, "''" a quote), perhaps in several pieces. A field
// returning false stops the walk, which then returns false.
template <class Field, class Literal>
bool ForEachPatternPart(std::string_view pattern, Field field, Literal literal) {
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      std::size_t count = 1;
      while (i + count < pattern.size() && pattern[i + count] == c) ++count;
      i += count;
      if (!field(c, count)) return false;
      continue;
    }
    if (c != '\'') {
      literal(pattern.substr(i, 1));
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
      literal("'");
      i += 2;
      continue;
    }
    // Quoted text, in which '' is a quote.
    std::size_t j = i + 1;
    for (; j < pattern.size(); ++j) {
      if (pattern[j] != '\'') {
        literal(pattern.substr(j, 1));
      } else if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
        literal("'");
        ++j;
      } else {
        break;
      }
    }
    i = j + 1;
  }
  return true;
}

}  // namespace ambrelon::detail
