// The merged day-period words the generator bakes, against the library's
// own reading: the one-pass reading of the common shapes gives what the
// general reading gives for every key in the tables, and the words marked
// English are those the English reading reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "locale_data.h"
#include "locale_reading.h"
#include "locale_shape.h"
#include "reading_text.h"
#include "time_reading.h"

namespace ambrelon::detail {
namespace {

// Each key in the hash table, by its slot.
template <class Visit>
void ForEachKey(Visit visit) {
  const LocaleTables& tables = kLocaleTables;
  for (std::size_t slot = 0; slot < (std::size_t(1) << tables.slot_bits); ++slot) {
    if (tables.slots[slot] >= 0) visit(tables.keys[tables.slots[slot]]);
  }
}

TEST(LocaleWords, EnglishMarksAgreeWithTheEnglishReading) {
  const LocaleTables& tables = kLocaleTables;
  std::size_t english = 0;
  ForEachKey([&](const WordKey& key) {
    const MergedWord& word = tables.words[key.word];
    EXPECT_EQ(word.english, IsEnglishWord(tables.Text(word.normal))) << tables.Text(word.normal);
    english += word.english;
  });
  EXPECT_GT(english, 0u);
}

// The digits of a time of ASCII digits in another system.
std::string InDigits(std::string_view ascii, char32_t zero) {
  std::string out;
  for (const char c : ascii) {
    if (c < '0' || c > '9') {
      out.push_back(c);
      continue;
    }
    const char32_t digit = zero + char32_t(c - '0');
    if (digit < 0x80) {
      out.push_back(char(digit));
    } else if (digit < 0x800) {
      out += {char(0xC0 | digit >> 6), char(0x80 | (digit & 0x3F))};
    } else {
      out += {char(0xE0 | digit >> 12), char(0x80 | (digit >> 6 & 0x3F)), char(0x80 | (digit & 0x3F))};
    }
  }
  return out;
}

TEST(LocaleWords, OnePassReadingAgreesWithTheGeneralReading) {
  const LocaleTables& tables = kLocaleTables;
  // Each key of the hash table, before and after times in three digit
  // systems, with the blanks locales write or none.
  const char* const times[] = {"12:00", "12:29:59", "1:00", "5:59", "6:30:00", "11:59:59", "13:00", "0:15"};
  const char32_t zeros[] = {U'0', U'\u0660', U'\u0966'};
  const char* const blanks[] = {" ", "\u202f", "\u00a0", ""};
  std::size_t taken = 0, quick_texts = 0;
  ForEachKey([&](const WordKey& key) {
    const std::string word(tables.Text(key.text));
    for (const char* const time : times) {
      for (const char32_t zero : zeros) {
        const std::string clock = InDigits(time, zero);
        for (const char* const blank : blanks) {
          for (const std::string& text : {word + blank + clock, clock + blank + word}) {
            PlainTime fast{};
            const bool one_pass = ReadAnyLocaleShape(text, fast);
            const TimeReading general = ReadTimeInAnyLocale(text);
            if (key.quick_clock != 0) {
              ++quick_texts;
              EXPECT_EQ(one_pass, general.time.has_value()) << text;
            }
            if (!one_pass) continue;
            ++taken;
            ASSERT_TRUE(general.time.has_value()) << text;
            EXPECT_EQ(int(fast.hour), general.time->hour()) << text;
            EXPECT_EQ(int(fast.Minute()), general.time->minute()) << text;
            EXPECT_EQ(int(fast.Second()), general.time->second()) << text;
          }
        }
      }
    }
  });
  EXPECT_GT(quick_texts, 0u);
  EXPECT_GT(taken, 0u);
}

// A word that locales write with blanks past ASCII ("p.\u00a0m."), typed
// with spaces: the one-pass reading gives what the whole safe reading
// gives for it, which is what it gives for the word as written.
TEST(LocaleWords, WordsTypedWithSpacesReadAsWritten) {
  const LocaleTables& tables = kLocaleTables;
  const char* const times[] = {"12:00", "12:29:59", "1:00", "5:59", "6:30:00", "8:05:07", "11:59:59", "13:00", "0:15"};
  std::size_t typed_words = 0, taken = 0;
  ForEachKey([&](const WordKey& key) {
    const std::string_view written = tables.Text(key.text);
    std::string typed;
    bool only_blanks = true;
    for (std::size_t i = 0; i < written.size();) {
      if (const std::size_t blank = BlankAt(written, i); blank > 0) {
        typed.push_back(' ');
        i += blank;
      } else {
        only_blanks &= static_cast<unsigned char>(written[i]) < 0x80;
        typed.push_back(written[i++]);
      }
    }
    if (!only_blanks || typed == written) return;
    ++typed_words;
    for (const char* const time : times) {
      for (const std::string& blank : {std::string(" "), std::string()}) {
        const std::string as_written[] = {std::string(time) + blank + std::string(written),
                                          std::string(written) + blank + time};
        const std::string as_typed[] = {std::string(time) + blank + typed, typed + blank + time};
        for (int order = 0; order < 2; ++order) {
          PlainTime fast{}, fast_written{};
          const bool one_pass = ReadAnyLocaleShape(as_typed[order], fast);
          const TimeReading general = ReadTimeSafeInGeneral(as_typed[order], ReadOptions());
          EXPECT_EQ(one_pass, ReadAnyLocaleShape(as_written[order], fast_written)) << as_typed[order];
          if (!one_pass) continue;
          ++taken;
          ASSERT_TRUE(general.time.has_value()) << as_typed[order];
          EXPECT_EQ(int(fast.hour), general.time->hour()) << as_typed[order];
          EXPECT_EQ(int(fast.hour), int(fast_written.hour)) << as_typed[order];
          EXPECT_EQ(int(fast.Minute()), general.time->minute()) << as_typed[order];
          EXPECT_EQ(int(fast.Second()), general.time->second()) << as_typed[order];
        }
      }
    }
  });
  EXPECT_GT(typed_words, 0u);
  EXPECT_GT(taken, 0u);
}

TEST(LocaleWords, OnePassReadingLeavesOtherShapesToTheGeneralReading) {
  // Each is read by the general reading or refused there, never here.
  using namespace std::string_view_literals;
  const std::string_view texts[] = {
      "오후 8",             // no minutes
      "오후 8:5",           // one digit of minutes
      "오후 8:05:07.5",     // a fraction
      "오후 8:05 오후",     // a word on both sides
      "8:05 pm",            // ASCII alone: the English reading's
      "8:05",               //
      "٨:05 م",             // digits of two systems
      "오후 13:05",         // no such hour on the 12-hour clock
      "\xe5\x8d\x88 8:05",  // half a character
      "٢٤:٠٠",              // no hour 24
      "\xef\xbc\x30 8",     // the first bytes of a fullwidth digit, then an ASCII one
      "\xef\xbc\x30 8:05",  //
      "오후\0 8:05"sv,      // a short word and a NUL, which no word ends in
      "8:05 م\0"sv,         //
  };
  for (const std::string_view text : texts) {
    // In a buffer of its own size, where a read past the text shows under
    // the address sanitizer.
    const std::unique_ptr<char[]> alone(new char[text.size()]);
    std::copy(text.begin(), text.end(), alone.get());
    PlainTime fast{};
    EXPECT_FALSE(ReadAnyLocaleShape(std::string_view(alone.get(), text.size()), fast)) << text;
  }
}

}  // namespace
}  // namespace ambrelon::detail
