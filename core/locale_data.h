// How each locale writes a time of day, as ICU writes it: the tables that
// core/generate_locale_data.py makes from CLDR, in a translation unit of
// their own (locale_data.cpp), reached only by the locale readings.
//
//   const LocaleData& english = kLocaleTables.locales[Find("en")];
//   kLocaleTables.Text(english.patterns[kShortPattern])  // "h:mm\u202Fa"
#pragma once

#include <cstddef>
#include <cstdint>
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
  LocaleText tag;     // CLDR's: "zh_Hant_TW"
  LocaleText digits;  // the default numbering system's ten digits, in order
  LocaleText patterns[kPatternKinds];
  LocaleWords am, pm;
  LocaleWords noon, midnight;                    // "b"
  LocaleWords flexible_noon, flexible_midnight;  // "B" at 12:00 and at 00:00
  std::uint16_t periods_begin, periods_end;      // in LocaleTables::periods
};

struct LocaleTables {
  const char* text;
  const DayPeriod* periods;
  const LocaleData* locales;
  std::size_t count;

  constexpr std::string_view Text(LocaleText text_of) const {
    return std::string_view(text + text_of.offset, text_of.size);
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
