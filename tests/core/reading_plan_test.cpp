// A converter's plan of readings against the general reading it stands
// for: with a locale named for reading or for writing, or none, with dates
// or without, every text converts to what the general reading gives it and
// the format writes, whichever readings the plan takes first.
#include <gtest/gtest.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/locale.h>

#include <string>
#include <string_view>
#include <vector>

#include "time_reading.h"

namespace ambrelon::detail {
namespace {

// Texts of the common shapes and near them, with the words some locales
// write for a day period in ASCII ("a" is Afrikaans' evening, "vm." its
// morning, "em" Swedish's afternoon) and in their own letters.
std::vector<std::string> Texts() {
  const char* const clocks[] = {"0", "8", "08", "12", "13", "23", "8:05", "12:00", "0:30", "20:45", "8:05:07",
                                "12:00:00", "11:59:59", "08:05:07.25", "24:00"};
  const char* const tails[] = {"", "am", " pm", "P", " a", "pM", " p.m.", " vm.", " em", " in the evening", " 오후"};
  std::vector<std::string> texts;
  for (const char* clock : clocks) {
    for (const char* tail : tails) texts.push_back(std::string(clock) + tail);
  }
  for (const char* other : {"오후 8:05:07", "下午8:05", "8:05:07\u202fp.\u00a0m.", "٨:٠٥ م", "", " 8:05 pm"}) {
    texts.emplace_back(other);
  }
  return texts;
}

// What the general reading gives a text, as a conversion writes it.
Conversion Generally(std::string_view text, const TimeFormat& format, const ReadOptions& options) {
  const TimeReading reading = ReadTimeSafe(text, options);
  if (reading.blank) return {ConvertStatus::kMissing, TimeText(), reading.why};
  if (!reading.time) return {ConvertStatus::kUnreadable, TimeText(), reading.why};
  const std::string before(options.dates == DatePolicy::kKeep ? reading.before_time : std::string_view());
  return {ConvertStatus::kConverted, TimeText(before + std::string(FormatTime(*reading.time, format).view())),
          reading.why};
}

void ExpectSame(const Conversion& planned, const Conversion& general, std::string_view text, Locale locale) {
  ASSERT_EQ(planned.status, general.status) << '"' << text << "\" in " << locale.tag();
  EXPECT_EQ(planned.text, general.text) << '"' << text << "\" in " << locale.tag();
  if (planned.status == ConvertStatus::kUnreadable) {
    EXPECT_EQ(planned.why, general.why) << '"' << text << "\" in " << locale.tag();
  }
}

TEST(ReadingPlan, EveryLocaleReadsAsItsGeneralReading) {
  const std::vector<std::string> texts = Texts();
  const TimeFormat format = *FormatFromAnswer("7");
  for (std::size_t i = 0; i < Locale::Count(); ++i) {
    const Locale locale = Locale::At(i);
    ReadOptions options;
    options.locale = locale;
    const TimeConverter converter(format, options);
    for (const std::string& text : texts) {
      ExpectSame(converter.Convert(text), Generally(text, format, options), text, locale);
    }
  }
}

TEST(ReadingPlan, EveryLocaleWritesAsItsGeneralReading) {
  const std::vector<std::string> texts = Texts();
  for (std::size_t i = 0; i < Locale::Count(); ++i) {
    const Locale locale = Locale::At(i);
    TimeFormat format = *FormatFromAnswer("6");
    format.locale = locale;
    const TimeConverter converter(format);
    for (const std::string& text : texts) {
      ExpectSame(converter.Convert(text), Generally(text, format, {}), text, locale);
    }
  }
}

// After a date, with the memo of other locales' shapes or without, and
// with a locale or none.
TEST(ReadingPlan, DatedTextsReadAsTheGeneralReading) {
  const TimeFormat format = *FormatFromAnswer("3M");
  std::vector<std::optional<Locale>> locales = {std::nullopt};
  for (const char* tag : {"en", "ko", "af", "de", "sv"}) locales.push_back(Locale::Find(tag));
  for (const std::optional<Locale>& locale : locales) {
    for (const DatePolicy dates : {DatePolicy::kKeep, DatePolicy::kDrop}) {
      ReadOptions options;
      options.locale = locale;
      options.dates = dates;
      const TimeConverter converter(format, options);
      ShapeMemo memo;
      for (const std::string& time : Texts()) {
        for (const char* date : {"", "2024-03-01T", "2024-03-01 ", "3/1/2024 ", "Fri, 1 Mar 2024 ", " 2024-03-01 "}) {
          const std::string text = date + time;
          const Conversion general = Generally(text, format, options);
          ExpectSame(converter.Convert(text), general, text, locale.value_or(Locale::At(0)));
          char out[TimeText::kCapacity];
          const ConvertToResult with_memo = converter.ConvertTo(out, sizeof out, text, memo);
          ASSERT_EQ(with_memo.status, general.status) << '"' << text << '"';
          if (with_memo.status == ConvertStatus::kConverted) {
            EXPECT_EQ(std::string_view(out, with_memo.size), general.text.view()) << '"' << text << '"';
          }
        }
      }
    }
  }
}

// The locales whose own reading takes a common shape's text otherwise are
// told apart from those whose reading leaves it (Korean's) or agrees
// (English's), whose columns of English times then take the short paths.
TEST(ReadingPlan, ShapesGoFirstOnlyWhereTheLocaleAgrees) {
  for (const char* tag : {"en", "ko"}) EXPECT_TRUE(CommonShapesKeepTheirTime(*Locale::Find(tag))) << tag;
  // Afrikaans' "a" is its evening: "8:05 a" is 20:05 there.
  ReadOptions afrikaans;
  afrikaans.locale = Locale::Find("af");
  EXPECT_EQ(ParseTime("8:05 a", afrikaans), TimeOfDay::FromFields(20, 5));
  EXPECT_FALSE(CommonShapesKeepTheirTime(*afrikaans.locale));
}

}  // namespace
}  // namespace ambrelon::detail
