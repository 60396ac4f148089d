// The one-pass reading of the common shapes against the general
// reading: every text built from the pieces below, near-misses included,
// reads the same on both ways or is left to the general one, and the
// converter's short path writes what the general path writes, fraction
// digits and all.
#include <gtest/gtest.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/pattern.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common_shape.h"
#include "time_reading.h"

namespace ambrelon::detail {
namespace {

std::vector<std::string> Texts() {
  const char* const hours[] = {"0", "8", "08", "12", "13", "23", "24", "99", "1a", " 8", ""};
  const char* const minutes[] = {"", ":00", ":05", ":59", ":60", ":5", ":", ":5x"};
  const char* const seconds[] = {"", ":09", ":59", ":60", ":0", "::"};
  const char* const fractions[] = {"", ".5", ",25", ".1234567", ".12345678", ".", ".x", "..5", ".5.5"};
  const std::string tails[] = {
      "", "am", " pm", "P", " a", "pM", "  pm", " p.m.", "x", " ", "m", " amx", std::string("\0pm", 3)};
  std::vector<std::string> texts;
  for (const char* hour : hours) {
    for (const char* minute : minutes) {
      for (const char* second : seconds) {
        for (const char* fraction : fractions) {
          for (const std::string& tail : tails) {
            texts.push_back(std::string(hour) + minute + second + fraction + tail);
          }
        }
      }
    }
  }
  return texts;
}

TEST(CommonShape, ReadsAsTheGeneralReadingOrLeavesIt) {
  for (const std::string& text : Texts()) {
    PlainTime plain;
    if (!ReadCommonShape(text, plain)) continue;
    const TimeReading general = ReadTimeSafeInGeneral(text, {});
    ASSERT_TRUE(general.time.has_value()) << '"' << text << '"';
    EXPECT_EQ(TimeOfDay::FromFields(int(plain.hour), int(plain.Minute()), int(plain.Second()), int(plain.Nanoseconds())),
              *general.time)
        << '"' << text << '"';
  }
  // Each shape is taken: times with and without seconds, fractions and
  // designators.
  for (const char* text :
       {"8 am", "08 pm", "8:05", "23:59:59", "8:05:09.25 pm", "08:05:09,1234567", "12:00am", "12:59:59.1234567 pm"}) {
    PlainTime plain;
    EXPECT_TRUE(ReadCommonShape(text, plain)) << text;
  }
}

// The reading from words against the reading byte by byte, on the texts
// above and on random ones of the bytes shapes are made of: the same
// answer, and the same time.
TEST(CommonShape, WordsReadAsBytesDo) {
  std::vector<std::string> texts = Texts();
  std::mt19937 random(20261214);
  const std::string bytes("0123456789::::..,, aApPmMx\0", 28);
  for (int i = 0; i < 200000; ++i) {
    std::string text(1 + random() % 15, ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    // Most start as times do, so that the fields get read.
    if (i % 2 == 0) text.replace(0, std::min<std::size_t>(text.size(), 5), std::to_string(random() % 24) + ":5");
    texts.push_back(text.substr(0, 15));
  }
  for (const std::string& text : texts) {
    if (text.empty() || text.size() > kLongestShort) continue;
    PlainTime words{99, 99, 99}, bytes{99, 99, 99};
    const bool by_words = ReadCommonShapeWords(text, words);
    ASSERT_EQ(by_words, ReadCommonShapeBytes(text, bytes)) << '"' << text << '"';
    if (!by_words) continue;
    EXPECT_EQ(words.hour, bytes.hour) << '"' << text << '"';
    EXPECT_EQ(words.clock, bytes.clock) << '"' << text << '"';
    EXPECT_EQ(words.fraction, bytes.fraction) << '"' << text << '"';
  }
}

TEST(CommonShape, LeavesLookAlikesToTheGeneralReading) {
  for (const char* text : {"24:00", "8:60", "8:05:60", "13 pm", "8:05.5", "8:05:09.", "8:05:09.12345678", "8:05:09.5.5",
                           "8 p.m.", "8  pm", " 8", "8:5", "123", "8", "23"}) {
    PlainTime plain;
    EXPECT_FALSE(ReadCommonShape(text, plain)) << text;
  }
}

TEST(CommonShape, ConvertsAsTheGeneralPathWrites) {
  std::vector<TimeFormat> formats;
  for (const char* answer : {"3M", "7", "1", "6m", "2M"}) {
    for (int digits : {0, 3, 9}) {
      TimeFormat format = *FormatFromAnswer(answer);
      format.fraction = FractionDigits(digits);
      formats.push_back(format);
    }
  }
  for (const std::string& text : Texts()) {
    const TimeReading general = ReadTimeSafeInGeneral(text, {});
    for (const TimeFormat& format : formats) {
      const Conversion converted = ConvertTime(text, format);
      ASSERT_EQ(converted.status, general.time    ? ConvertStatus::kConverted
                                  : general.blank ? ConvertStatus::kMissing
                                                  : ConvertStatus::kUnreadable)
          << '"' << text << '"';
      if (general.time) {
        EXPECT_EQ(converted.text, FormatTime(*general.time, format)) << '"' << text << '"';
      }
    }
  }
}

// After a date, kept or dropped, the short paths write what a pattern of
// the same fields writes, which goes the general way.
TEST(CommonShape, DatedTimesConvertAsThePatternWrites) {
  struct Same {
    const char* answer;
    int digits;
    const char* pattern;
  };
  const Same sames[] = {{"3M", 3, "%H:%M:%S.%3N"}, {"7", 9, "%-I:%M:%S.%N %P"}, {"2M", 0, "%H:%M"}};
  for (const Same& same : sames) {
    TimeFormat format = *FormatFromAnswer(same.answer);
    format.fraction = FractionDigits(same.digits);
    const TimePattern pattern = *ReadPattern(same.pattern).pattern;
    for (const DatePolicy dates : {DatePolicy::kKeep, DatePolicy::kDrop}) {
      ReadOptions options;
      options.dates = dates;
      for (const std::string& time : Texts()) {
        for (const char* date : {"2024-03-01T", "3/1/2024 "}) {
          const std::string text = date + time;
          const Conversion quick = ConvertTime(text, format, options);
          const Conversion general = ConvertTime(text, pattern, options);
          ASSERT_EQ(quick.status, general.status) << '"' << text << '"';
          EXPECT_EQ(quick.text, general.text) << '"' << text << '"';
        }
      }
    }
  }
}

}  // namespace
}  // namespace ambrelon::detail
