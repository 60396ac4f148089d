// Where a date before a time ends, and the texts that only look like one.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>
#include <ambrelon/pattern.h>

#include <cctype>
#include <string>
#include <string_view>

#include "date_prefix.h"

namespace ambrelon::detail {
namespace {

struct DateCase {
  std::string_view text;
  std::size_t date_size, time_at;
  bool iso_t;
};

TEST(DatePrefix, FindsWhereTheDateAndTheTimeBegin) {
  const DateCase cases[] = {
      {"2024-03-01T20:00", 10, 11, true},
      {"2024-03-01t20:00", 10, 11, true},
      {"2024-03-01 20:00", 10, 11, false},
      {"2024-03-01 \t 20:00", 10, 13, false},
      {"3/1/2024 8:00 PM", 8, 9, false},
      {"01.03.2024 20:00", 10, 11, false},
      {"24-3-1 8:00", 6, 7, false},
      {"24-3-1T8:00", 6, 7, true},
      {"01/02/24 8:00", 8, 9, false},
      {"20240301T200000", 8, 9, true},
      {"1-Mar-2024 8:00 pm", 10, 11, false},
      {"01/mar/24 8:00", 9, 10, false},
      {"1 March 2024 20:00", 12, 13, false},
      {"Mar 1, 2024 8:00", 11, 12, false},
      {"Mar 1, 2024, 8:00 PM", 11, 13, false},
      {"SEPTEMBER 30 2024 8:00", 17, 18, false},
      {"Fri, 01 Mar 2024 20:00:00 +0000", 16, 17, false},
      {"friday 1 Mar 2024 20:00", 17, 18, false},
      {"2024-03-01", 10, 10, false},
      {"Mar 1, 2024", 11, 11, false},
  };
  for (const DateCase& c : cases) {
    const DatePrefix date = ReadDatePrefix(c.text);
    EXPECT_EQ(date.date_size, c.date_size) << c.text;
    EXPECT_EQ(date.time_at, c.time_at) << c.text;
    EXPECT_EQ(date.iso_t, c.iso_t) << c.text;
  }
}

TEST(DatePrefix, RefusesWhatOnlyLooksLikeADate) {
  for (const std::string_view text : {
           "8:00",
           "1.2.3 8:00",         // no year at either end
           "99/99/9999 8:00",    // no day or month is 99
           "2024-13-45 8:00",    //
           "3/1 8:00",           // two parts
           "1.5.2024.8:00",      // a date running on into the time
           "2024-03/01 8:00",    // two joints
           "3/1/2024T8:00",      // T after a year that comes last
           "20240301 200000",    // ISO's basic date without its T
           "202403011T20:00",    // nine digits
           "2024-03-010 8:00",   // a day of three digits
           "12024-03-01 8:00",   // a year of five
           "Mayday 1 2024 8:00", // no month
           "1-Mar/2024 8:00",    // two joints
           "Fri 8:00",           // a weekday alone
           "1 Mar 8:00",         // no year
       }) {
    EXPECT_EQ(ReadDatePrefix(text).date_size, 0u) << text;
  }
}

// Logs' dates: syslog's and ctime's with no year, ISO 8601's basic date
// before a dash, a month and a day with no year, and named dates with
// English ordinal days.
TEST(DatePrefix, FindsLogsDatesAndOrdinalDays) {
  const DateCase cases[] = {
      {"Jun 14 15:16:01", 6, 7, false},
      {"Jul  1 09:00:55", 6, 7, false},
      {"jul 01 09:00:55", 6, 7, false},
      {"JUNE 14\t15:16:01", 7, 8, false},
      {"September 30 8:05 pm", 12, 13, false},
      {"Sun Dec 04 04:47:44 2005", 10, 11, false},
      {"Sun Dec  4 04:47:44 2005", 10, 11, false},
      {"Thursday, Jan 9 8:05 pm", 15, 16, false},
      {"20171223-22:15:29", 8, 9, false},
      {"20171223-8:05", 8, 9, false},
      {"10.30 16:49:06", 5, 6, false},
      {"03-17 16:13:38.811", 5, 6, false},
      {"12/31 23:59:59", 5, 6, false},
      {"3/7\t8:05:09 pm", 3, 4, false},
      {"31-12  23:59:59", 5, 7, false},
      {"24.12. 16:49:06", 6, 7, false},
      {"24th October 2024 20:00", 17, 18, false},
      {"October 24th, 2024 8:00", 18, 19, false},
      {"1st Mar 2024 8:00", 12, 13, false},
      {"12th of July 2024 8:00", 17, 18, false},
      {"12TH OF JULY 24 8:00", 15, 16, false},
      {"Fri, 22nd Mar 2024 8:00", 18, 19, false},
      {"Mar 23Rd 2024 8:00", 13, 14, false},
      {"24th October 2024", 17, 17, false},
  };
  for (const DateCase& c : cases) {
    const DatePrefix date = ReadDatePrefix(c.text);
    EXPECT_EQ(date.date_size, c.date_size) << c.text;
    EXPECT_EQ(date.time_at, c.time_at) << c.text;
    EXPECT_EQ(date.iso_t, c.iso_t) << c.text;
  }
  // A locale's month names as today's dates take them.
  const DatePrefix german = ReadDatePrefix("Okt. 14 15:16:01", Locale::Find("de"));
  EXPECT_EQ(german.date_size, 7u);
  EXPECT_EQ(german.time_at, 8u);
  EXPECT_EQ(ReadDatePrefix("März 14 15:16:01", Locale::Find("de")).date_size, 8u);
}

TEST(DatePrefix, EachOrdinalDayTakesItsOwnSuffixOnly) {
  constexpr std::string_view kOrdinals[] = {
      "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th", "11th",
      "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st", "22nd",
      "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th", "31st"};
  for (const std::string_view ordinal : kOrdinals) {
    const std::string_view number = ordinal.substr(0, ordinal.size() - 2);
    for (const std::string_view suffix : {"st", "nd", "rd", "th", "ST", "Nd"}) {
      const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
      const bool own = lower(suffix[0]) == ordinal[ordinal.size() - 2] && lower(suffix[1]) == ordinal.back();
      const std::string day_first = std::string(number) + std::string(suffix) + " March 2024 8:00";
      const std::string month_first = "March " + std::string(number) + std::string(suffix) + ", 2024 8:00";
      EXPECT_EQ(ReadDatePrefix(day_first).date_size, own ? day_first.size() - 5 : 0u) << day_first;
      EXPECT_EQ(ReadDatePrefix(month_first).date_size, own ? month_first.size() - 5 : 0u) << month_first;
    }
  }
}

TEST(DatePrefix, RefusesWhatOnlyLooksLikeALogsDate) {
  for (const std::string_view text : {
           "10.30",               // a time itself, maybe
           "10.30 8 pm",          // no clock of three fields after
           "10.30 16:49",         //
           "10.30 1649:06",       //
           "13/13 16:49:06",      // no month
           "32.01 16:49:06",      // no day is 32
           "003-17 16:13:38",     // three digits
           "10-30- 16:49:06",     // a dash after
           "10.30.16:49:06",      // no blank before the time
           "10.30.. 16:49:06",    //
           "20171223-2215",       // no clock after the dash
           "20171223-",           //
           "20171223 22:15:29",   // ISO's basic date with a blank
           "20171223/22:15:29",   //
           "Jun 14",              // no year and no clock
           "Jun 14 8 pm",         //
           "Jun 14, 15:16:01",    // a comma where a year would come
           "Jun 14th 15:16:01",   // an ordinal with no year
           "Jun 32 15:16:01",     //
           "Jun14 15:16:01",      //
           "Jun 014 15:16:01",    //
           "14 Jun 15:16:01",     // the day first with no year
           "Fri 14 15:16:01",     // a weekday and no month
           "Junk 14 15:16:01",    //
           "24th-Oct-2024 8:00",  // an ordinal between dashes
           "24st October 2024 8:00",
           "24 th October 2024 8:00",
           "24thOctober 2024 8:00",
           "12 of July 2024 8:00",  // "of" only after an ordinal
           "12th ofJuly 2024 8:00",
           "12th of of July 2024 8:00",
           "1st 8:00",
           "4th 8:05:09",
       }) {
    EXPECT_EQ(ReadDatePrefix(text).date_size, 0u) << text;
  }
}

TEST(DatePrefix, ConversionsKeepOrDropTheDateAsItCame) {
  const TimeFormat hour_minute{Clock::k24Hour, Fields::kHourMinute, false};
  const struct {
    std::string_view text;
    DatePolicy dates;
    std::string_view converted;  // empty: refused
    Unreadable why;
  } cases[] = {
      {"2024-03-01T8:05 pm", DatePolicy::kKeep, "2024-03-01T20:05", {}},
      {"3/1/2024  8:05:09 PM", DatePolicy::kKeep, "3/1/2024  20:05", {}},
      {"Fri, 1 Mar 2024 8:05 p.m.", DatePolicy::kKeep, "Fri, 1 Mar 2024 20:05", {}},
      {"  2024-03-01 20:05  ", DatePolicy::kKeep, "2024-03-01 20:05", {}},
      {"20240301T2005", DatePolicy::kKeep, "20240301T20:05", {}},
      {"2024-03-01 오후 8:05", DatePolicy::kDrop, "20:05", {}},
      {"3/1/2024 8:05 PM", DatePolicy::kDrop, "20:05", {}},
      {"2024-03-01 20:05", DatePolicy::kRefuse, "", Unreadable::kHasDate},
      {"2024-03-01", DatePolicy::kRefuse, "", Unreadable::kDateWithoutTime},
      {"2024-03-01T", DatePolicy::kKeep, "", Unreadable::kDateWithoutTime},
      {"2024-03-01 25:00", DatePolicy::kKeep, "", Unreadable::kOutOfRange},
      {"2024-03-01 2024-03-01 8:00", DatePolicy::kKeep, "", Unreadable::kUnknownWord},
      {"2024-03-01T20:05Z", DatePolicy::kKeep, "", Unreadable::kZone},
      {"Jul  1 09:00:55", DatePolicy::kKeep, "Jul  1 09:00", {}},
      {"Sun Dec  4 8:47:44 pm", DatePolicy::kKeep, "Sun Dec  4 20:47", {}},
      {"20171223-22:15:29", DatePolicy::kKeep, "20171223-22:15", {}},
      {"24.12. 16:49:06", DatePolicy::kKeep, "24.12. 16:49", {}},
      {"12th of July 2024 8:05 pm", DatePolicy::kKeep, "12th of July 2024 20:05", {}},
      {"Jun 14 15:16:01", DatePolicy::kDrop, "15:16", {}},
      {"03-17 16:13:38.811", DatePolicy::kDrop, "16:13", {}},
      {"Jun 14 15:16:01", DatePolicy::kRefuse, "", Unreadable::kHasDate},
      {"10.30 16:49:06", DatePolicy::kRefuse, "", Unreadable::kHasDate},
      // A month and a day with no clock of three fields after them are
      // none: "10.30 8 pm" still reads as today.
      {"10.30 8 pm", DatePolicy::kKeep, "", Unreadable::kFractionNotOnSeconds},
  };
  for (const auto& c : cases) {
    ReadOptions options;
    options.dates = c.dates;
    const Conversion converted = ConvertTime(c.text, hour_minute, options);
    if (c.converted.empty()) {
      EXPECT_FALSE(converted) << c.text;
      EXPECT_EQ(converted.why, c.why) << c.text;
    } else {
      EXPECT_EQ(converted.text.view(), c.converted) << c.text;
    }
    // A pattern takes the general way, which gives the same.
    EXPECT_EQ(ConvertTime(c.text, *ReadPattern("%H:%M").pattern, options).text.view(), converted.text.view())
        << c.text;
  }
}

TEST(DatePrefix, AKeptDateThatLeavesNoRoomIsTooLong) {
  ReadOptions options;
  options.dates = DatePolicy::kKeep;
  const std::string text = "2024-03-01" + std::string(90, ' ') + "20:05";
  const Conversion converted = ConvertTime(text, TimeFormat{}, options);
  EXPECT_FALSE(converted);
  EXPECT_EQ(converted.why, Unreadable::kTooLong);
  options.dates = DatePolicy::kDrop;
  EXPECT_EQ(ConvertTime(text, TimeFormat{}, options).text.view(), "20:05:00");
}

}  // namespace
}  // namespace ambrelon::detail
