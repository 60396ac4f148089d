// Words between a date and its time, or before a time, and the dates a
// locale's own patterns write before a time.
#include <gtest/gtest.h>

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <optional>
#include <string>
#include <string_view>

#include "connecting_words.h"
#include "date_prefix.h"

namespace ambrelon::detail {
namespace {

std::optional<Locale> In(std::string_view tag) { return tag.empty() ? std::nullopt : Locale::Find(tag); }

TEST(ConnectingWords, EachLocalesOwnAndWithNoneOnlyThoseThatMeanNothingElse) {
  struct Case {
    std::string_view text, locale;
    std::size_t size;
  };
  const Case cases[] = {
      {"at noon", "", 3},
      {"AT  7:30 pm", "", 4},
      {"à 10:12:59", "", 3},           // 'à' is two bytes
      {"alle ore 6:00", "", 9},
      {"alle 6:00", "", 5},
      {"\xd0\xb2 12:30", "", 3},        // Russian в
      {"um 19 Uhr", "", 0},             // an English word
      {"um 19 Uhr", "de", 3},
      {"om 19:00", "", 0},              // two ASCII letters: a code as often
      {"om 19:00", "nl", 3},
      {"a les 8:00", "ca", 6},
      {"at", "", 0},                    // nothing after it
      {"at   ", "", 0},
      {"atnoon", "", 0},                // no blank after it
      {"8:00", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectingWordAt(c.text, In(c.locale)), c.size) << c.text << " " << c.locale;
  }
}

TEST(ConnectingWords, DatesWithTheirWordAndALocalesOwnDates) {
  struct Case {
    std::string_view text, locale;
    std::size_t date_size, time_at;
  };
  const Case cases[] = {
      {"November 19, 2014 at noon", "", 17, 21},
      {"3/1/2024 at 8:00 pm", "", 8, 12},
      {"2024-03-01 at 8:00", "", 10, 14},
      {"2024-03-01 um 8:00", "", 10, 11},                        // no word with no locale: the time decides
      {"12. Juli 2024 um 19:00", "de", 13, 17},
      {"3. listopada 1972. u 00:18:07", "hr", 18, 21},            // the pattern that reads furthest
      {"21. 12. 2023, 17:30", "sk", 12, 14},
      {"2021\xe5\xb9\xb4" "2\xe6\x9c\x88" "8\xe6\x97\xa5\xe4\xb8\x8b\xe5\x8d\x88" "8:30", "yue_Hant", 15, 15},
      // The locale's own date, with the year's word after it.
      {"1 \xd0\xbc\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0 2024 \xd0\xb3. \xd0\xb2 12:30", "ru", 21, 25},
      {"\xd9\xa3\xd9\xa0\xe2\x80\x8f/\xd9\xa0\xd9\xa7\xe2\x80\x8f/\xd9\xa2\xd9\xa0\xd9\xa1\xd9\xa6\xd8\x8c "
       "\xd9\xa1\xd9\xa0:\xd9\xa0\xd9\xa8 \xd8\xb5",
       "ar_YE", 24, 27},                                          // marks of direction and Arabic-Indic digits
      {"12. Juli um 19:00", "de", 0, 0},                          // no year: no pattern of German's
      {"12. Juli 2024", "de", 13, 13},
  };
  for (const Case& c : cases) {
    const DatePrefix date = ReadDatePrefix(c.text, In(c.locale));
    EXPECT_EQ(date.date_size, c.date_size) << c.text << " " << c.locale;
    EXPECT_EQ(date.time_at, c.time_at) << c.text << " " << c.locale;
  }
}

TEST(ConnectingWords, TheTimeAfterAWordAsAfterADate) {
  ReadOptions keep;
  keep.dates = DatePolicy::kKeep;
  TimeReading reading;
  ASSERT_TRUE(ReadAfterConnectingWord(" at 7:30 pm", keep, reading));
  ASSERT_TRUE(reading.time);
  EXPECT_EQ(reading.time->hour(), 19);
  EXPECT_EQ(reading.before_time, "at ");
  EXPECT_TRUE(reading.date.empty());
  // The reason names what stopped the time after it.
  ASSERT_TRUE(ReadAfterConnectingWord("at 8:05 xyz", keep, reading));
  EXPECT_FALSE(reading.time);
  EXPECT_EQ(reading.why, Unreadable::kUnknownWord);
  EXPECT_EQ(reading.word, "xyz");
  // One word, not a run of them; none, and nothing after one.
  EXPECT_FALSE(ReadAfterConnectingWord("at at 8:00", keep, reading));
  EXPECT_FALSE(ReadAfterConnectingWord("at \nat 8:00", keep, reading));  // a line's end between them
  // A date after the word is kept with it, up to the time.
  ASSERT_TRUE(ReadAfterConnectingWord("at 2024-03-01 8:00", keep, reading));
  EXPECT_EQ(reading.before_time, "at 2024-03-01 ");
  EXPECT_FALSE(ReadAfterConnectingWord("8:00", keep, reading));
  EXPECT_FALSE(ReadAfterConnectingWord("at  ", keep, reading));
}

TEST(ConnectingWords, LongAndBrokenTextsReadNothingPastThem) {
  // Past the longest text a locale's reading takes, bytes that are no
  // UTF-8, and many words: no date, and no time read past the text.
  const std::string long_date = std::string(200, '1') + " 8:00";
  const std::string words = std::string(5000, 'a') + " 8:00";
  std::string runs;
  for (int i = 0; i < 2000; ++i) runs += i % 2 ? "at " : "at \n";
  runs += "8:00";
  for (const std::string& text : {long_date, words, runs, std::string("\xff\xfe at 8:00"),
                                  std::string("1 M\xc3\xa4rz\xc3 2024 um 8:00")}) {
    const DatePrefix date = ReadDatePrefix(text, Locale::Find("de"));
    EXPECT_LE(date.time_at, text.size());
    EXPECT_FALSE(ReadTime(text, {}).time) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace ambrelon::detail
