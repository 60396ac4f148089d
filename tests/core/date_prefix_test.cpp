// Where a date before a time ends, and the texts that only look like one.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>
#include <ambrelon/pattern.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "date_prefix.h"

namespace ambrelon::detail {
namespace {

// The date takes the first date_size bytes, and the time starts at byte time_at, past what joins
// them. In "2024-03-01 \t 20:00" the date is 10 bytes and three blanks follow, so time_at is 13;
// in "Mar 1, 2024, 8:00 PM" the second comma counts with the gap. Where nothing follows the date,
// both are its length.
struct DateCase {
  std::string_view text;
  std::size_t date_size, time_at;
  bool iso_t;
};

// A weekday before the date belongs to the date's size, while a zone after the time is left for
// the time's reader. iso_t is set for a T of either case, and for no other joint.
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

// A date_size of 0 is how the reader says that no date was found, so it is the one field checked
// here. A near-miss gives up the whole date and not just the odd part: "2024-03-010" must not read
// as "2024-03-01" with a 0 left over.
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
      // Logs' timestamps: ctime's year after the time and brackets kept
      // with the date, DB2's dots, milliseconds after a colon, a date
      // after the time.
      {"Sun Dec 04 04:47:44 2005", DatePolicy::kKeep, "Sun Dec 04 04:47 2005", {}},
      {"Sun Dec 04 04:47:44 2005", DatePolicy::kDrop, "04:47", {}},
      {"[Sun Dec  4 8:47:44 pm 2005]", DatePolicy::kKeep, "[Sun Dec  4 20:47 2005]", {}},
      {"[Sun Dec  4 8:47:44 pm 2005]", DatePolicy::kDrop, "20:47", {}},
      {"Sun Dec 04 04:47:44 2005", DatePolicy::kRefuse, "", Unreadable::kHasDate},
      {"2005-06-03-15.42.50.675872", DatePolicy::kKeep, "2005-06-03-15:42", {}},
      {"2005-06-03-15.42", DatePolicy::kKeep, "", Unreadable::kHasDate},
      {"20171223-22:15:29:606", DatePolicy::kKeep, "20171223-22:15", {}},
      {"22:15:29:606", DatePolicy::kDrop, "22:15", {}},
      {"22:15:29:606", DatePolicy::kRefuse, "", Unreadable::kTooManyFields},
      {"8:23 AM, Jul 9", DatePolicy::kKeep, "08:23, Jul 9", {}},
      {"14:15 05/31/2024", DatePolicy::kDrop, "14:15", {}},
      {"14:15 05/31/2024", DatePolicy::kRefuse, "", Unreadable::kHasDate},
      {"10.30 16:49", DatePolicy::kKeep, "", Unreadable::kHasDate},
      {"20171223-2215", DatePolicy::kKeep, "", Unreadable::kHasDate},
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

// ctime's year after the time, brackets around a timestamp, DB2's dotted
// clock: what of the text's end is the date's, and how its clock is
// written.
TEST(DatePrefix, FindsTheDatesTextAfterTheTime) {
  const struct {
    std::string_view text;
    std::size_t date_size, time_at, after_size;
    bool dotted_clock;
  } cases[] = {
      {"Sun Dec 04 04:47:44 2005", 10, 11, 5, false},
      {"Sun Dec  4 04:47:44 2005", 10, 11, 5, false},
      {"Sun Dec  4 04:47:44 \t 2005", 10, 11, 7, false},
      {"Thursday, Jan 9 8:05 pm 2025", 15, 16, 5, false},
      {"Sun Dec 04 04:47:44", 10, 11, 0, false},
      {"Jun 14 15:16:01 2005", 6, 7, 0, false},          // syslog's has no year after
      {"Sun Dec 04 04:47:44 20055", 10, 11, 0, false},   // five digits
      {"Sun Dec 04 04:47:44 2005 x", 10, 11, 0, false},  // not at the end
      {"Sun, Dec 04, 2005 04:47:44", 17, 18, 0, false},  // a year before the time
      {"[Sun Dec 04 04:47:44 2005]", 11, 12, 6, false},
      {"[Jun 14 15:16:01]", 7, 8, 1, false},
      {"[2024-03-01 20:00]", 11, 12, 1, false},
      {"2005-06-03-15.42.50.675872", 10, 11, 0, true},
      {"2005-06-03-15.42.50", 10, 11, 0, true},
  };
  for (const auto& c : cases) {
    const DatePrefix date = ReadDatePrefix(c.text);
    EXPECT_EQ(date.date_size, c.date_size) << c.text;
    EXPECT_EQ(date.time_at, c.time_at) << c.text;
    EXPECT_EQ(date.after_size, c.after_size) << c.text;
    EXPECT_EQ(date.dotted_clock, c.dotted_clock) << c.text;
  }
  for (const std::string_view text : {
           "[Sun Dec 04 04:47:44 2005",    // no closing bracket
           "[[Sun Dec 04 04:47:44 2005]]", // two
           "[2024-03-01]",                 // no time inside
           "[]",                           //
           "2005-06-03-15.42",             // no seconds
           "2005-06-03-15.42.5",           //
           "2005-06-03-15.42.50x",         //
           "05-06-03-15.42.50",            // a year of 2 digits
           "2005/06/03-15.42.50",          //
       }) {
    EXPECT_EQ(ReadDatePrefix(text).date_size, 0u) << text;
  }
}

// Syslog's and ctime's dates in one look give what the whole reading
// gives, which the same texts with tabs for blanks take.
TEST(DatePrefix, TheLogDatesLookAgreesWithTheWholeReading) {
  const std::string_view weekdays[] = {"", "Sun ", "sat ", "MON ", "Fri, ", "Sun  ", "Sux ", "Su "};
  const std::string_view months[] = {"Jan", "feb", "MAR", "Apr", "May", "Jun", "Jul", "aug",
                                     "Sep", "Oct", "Nov", "Dec", "Dez", "Ja", "J\xC1N", "June"};
  const std::string_view days[] = {" 1", "01", "09", "10", "31", " 0", "00", "32", "39", "1 ", "1", "x1"};
  const std::string_view times[] = {"09:00:55", "23:59:59", "9:05", "9:05 pm", "24:00:00", "09:00:60",
                                    "09:0:55",  "9",        "9 pm", "09:00:55.5", "1:5",  ""};
  const std::string_view years[] = {"", " 2005", "  2005", " 205", " 20055"};
  int read = 0;
  for (const std::string_view weekday : weekdays) {
    for (const std::string_view month : months) {
      for (const std::string_view day : days) {
        for (const std::string_view time : times) {
          for (const std::string_view year : years) {
            const std::string text = std::string(weekday) + std::string(month) + " " + std::string(day) + " " +
                                     std::string(time) + std::string(year);
            std::string tabs = text;
            for (char& c : tabs) c = c == ' ' ? '\t' : c;
            DatePrefix fast;
            if (!ReadLogDate(text, fast)) continue;
            ++read;
            const DatePrefix whole = ReadDatePrefix(tabs);
            EXPECT_EQ(fast.date_size, whole.date_size) << text;
            EXPECT_EQ(fast.time_at, whole.time_at) << text;
            EXPECT_EQ(fast.after_size, whole.after_size) << text;
            // A converter's direct path and the general reading of a
            // pattern give the same.
            for (const DatePolicy dates : {DatePolicy::kKeep, DatePolicy::kDrop}) {
              ReadOptions options;
              options.dates = dates;
              const Conversion direct = ConvertTime(text, TimeFormat{}, options);
              const Conversion general = ConvertTime(text, *ReadPattern("%H:%M:%S").pattern, options);
              EXPECT_EQ(direct.text.view(), general.text.view()) << text;
              EXPECT_EQ(direct.why, general.why) << text;
            }
          }
        }
      }
    }
  }
  // Each month and weekday, padded days and both clocks were looked at.
  EXPECT_GT(read, 2000);
}

// A date after a time, where the time ends; and the dates left unread
// that say they are dates.
TEST(DatePrefix, FindsADateAfterTheTime) {
  const struct {
    std::string_view text;
    std::size_t time_end;  // the text's size: none
  } cases[] = {
      {"8:23 AM, Jul 9", 7},
      {"8:23 AM Jul 9th", 7},
      {"8:23 AM, July 9, 2024", 7},
      {"14:15 05/31/2024", 5},
      {"14:15,\t05/31/2024", 5},
      {"20:00 2024-03-01", 5},
      {"9 pm, Fri, 1 Mar 2024", 4},
      {"8:23 AM, Jul 32", 15},
      {"8:23 AM,Jul 9", 13},
      {"14:15 05/31", 11},
      {"14:15 Jul", 9},
      {"Jul 9", 5},
      {" Jul 9", 6},
      {"8:23", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(DateAfterTimeAt(c.text), c.time_end) << c.text;
  // Only the end of a long text is looked at.
  const std::string long_text = std::string(200, 'x') + " Jul 9";
  EXPECT_EQ(DateAfterTimeAt(long_text), 200u);

  for (const std::string_view text : {"10.30 16:49", "24.12. 8:05", "20171223-2215", "2005-06-03-15.42"}) {
    EXPECT_TRUE(LooksDated(text)) << text;
  }
  for (const std::string_view text : {"10.30 8 pm", "13.13 16:49", "10.30", "20171223-", "2005-06-03-", "8:05"}) {
    EXPECT_FALSE(LooksDated(text)) << text;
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

  // So is ctime's year after blanks that leave it none, on every path: a
  // converter's buffer of its capacity, and the one-call API's text.
  options.dates = DatePolicy::kKeep;
  const TimeConverter converter(TimeFormat{}, options);
  for (const std::size_t blanks : {4u, 40u, 90u, 200u}) {
    const std::string ctime = "Sun Dec 04 04:47:44" + std::string(blanks, ' ') + "2005";
    const std::size_t kept = ctime.size() - 8 + std::string_view("04:47:44").size();
    char out[TimeText::kCapacity];
    const ConvertToResult to = converter.ConvertTo(out, sizeof out, ctime);
    const Conversion one = ConvertTime(ctime, TimeFormat{}, options);
    if (kept <= TimeText::kCapacity) {
      EXPECT_EQ(std::string_view(out, to.size), ctime) << blanks;
      EXPECT_EQ(one.text.view(), ctime) << blanks;
    } else {
      EXPECT_EQ(to.why, Unreadable::kTooLong) << blanks;
      EXPECT_EQ(one.why, Unreadable::kTooLong) << blanks;
    }
  }
}

}  // namespace
}  // namespace ambrelon::detail

// ctime's weekday is checked on the quick path by two tables; the days
// count of the date readings is the reference, over every day there is.
TEST(DatePrefix, TheLogWeekdayTablesAgreeWithTheDaysCount) {
  for (int year = 1; year <= 9999; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      // Every day some year's month has: 29 February is one only in a leap year.
      for (unsigned day = 1; day <= ambrelon::detail::LastDayOfMonth(2000, month); ++day) {
        const bool exists = day <= ambrelon::detail::LastDayOfMonth(year, month);
        const unsigned weekday = exists ? ambrelon::detail::WeekdayOf({year, month, day}) : 7;
        for (unsigned said = 0; said < 7; ++said) {
          if (ambrelon::detail::log_date::AgreesWithWeekday(unsigned(year), month, day, said) != (said == weekday)) {
            FAIL() << year << "-" << month << "-" << day << " said " << said;
          }
        }
      }
    }
  }
  // A ctime stamp whose weekday or leap day is wrong goes the whole way,
  // and is refused there.
  const ambrelon::ReadOptions keep{.dates = ambrelon::DatePolicy::kKeep};
  EXPECT_TRUE(ambrelon::ConvertTime("Sun Dec  4 04:47:44 2005", ambrelon::TimeFormat{}, keep));
  EXPECT_EQ(ambrelon::ConvertTime("Mon Dec  4 04:47:44 2005", ambrelon::TimeFormat{}, keep).why,
            ambrelon::Unreadable::kWeekdayContradictsDate);
  EXPECT_EQ(ambrelon::ConvertTime("Tue Feb 29 04:47:44 2005", ambrelon::TimeFormat{}, keep).why,
            ambrelon::Unreadable::kDayPastMonthEnd);
}

// ctime's year is read on the quick path from its four digits' word, in
// one look after an HH:MM:SS clock and one blank, or by the blanks'
// count: every year of four digits, on a day of its own, on 28 February
// and 29 February, agrees with the days count, and a weekday it does not
// give, or 29 February of a common year, is left to the whole reading.
TEST(DatePrefix, TheLogDatesLookReadsEveryCtimeYear) {
  static constexpr const char* kWeekdayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto stamp = [](unsigned weekday, unsigned month, unsigned day, const char* blanks, int year) {
    char text[40];
    std::snprintf(text, sizeof text, "%s %s %2u 12:34:56%s%04d", kWeekdayNames[weekday], kMonthNames[month - 1], day,
                  blanks, year);
    return std::string(text);
  };
  for (int year = 1; year <= 9999; ++year) {
    const unsigned month = 1 + unsigned(year) % 12;
    const unsigned own_day = 1 + unsigned(year) * 7 % ambrelon::detail::LastDayOfMonth(year, month);
    const ambrelon::detail::CivilDate dates[] = {{year, month, own_day}, {year, 2, 28}, {year, 2, 29}};
    for (const ambrelon::detail::CivilDate& date : dates) {
      const bool exists = date.day <= ambrelon::detail::LastDayOfMonth(year, date.month);
      const unsigned weekday = ambrelon::detail::WeekdayOf({year, date.month, exists ? date.day : 28});
      for (const char* blanks : {" ", "  "}) {
        for (unsigned said = 0; said < 7; ++said) {
          const std::string text = stamp(said, date.month, date.day, blanks, year);
          ambrelon::detail::DatePrefix read;
          const bool agrees = exists && said == weekday;
          if (ambrelon::detail::ReadLogDate(text, read) != agrees) FAIL() << text;
          if (agrees && read.after_size != 4 + std::strlen(blanks)) FAIL() << text;
        }
      }
    }
  }
  ambrelon::detail::DatePrefix read;
  EXPECT_FALSE(ambrelon::detail::ReadLogDate("Sat Jan  1 12:34:56 0000", read));
}
