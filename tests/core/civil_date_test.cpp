// Dates read for their meaning: the calendar's arithmetic, the orders a
// date's shape allows, the refusals, and the conversions that write them.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>
#include <ambrelon/date.h>
#include <ambrelon/pattern.h>

#include <string>
#include <string_view>

#include "civil_date.h"
#include "locale_dates.h"

namespace ambrelon::detail {
namespace {

// Checks dates from the bottom up: first the arithmetic between a CivilDate and a count of days,
// then ReadCivilDate and CheckDateShape on a date's text, then whole texts with a time through
// ConvertTime, TimeConverter and ReadDateTime. ReadCivilDate needs a certain order, from the shape
// of the text, the caller or a locale, and gives a reason when it has none. CheckDateShape only
// asks whether some order makes the date possible. The date policy in ReadOptions follows the same
// split: kIso reads the date and rewrites it, while kKeep and kDrop just check it.
constexpr DateOrder kDmy = DateOrder::kDayMonthYear, kMdy = DateOrder::kMonthDayYear, kYmd = DateOrder::kYearMonthDay,
                    kNone = DateOrder::kUnknown;

// Days from 1970-01-01 and weekdays as Python's date.toordinal() - 719163
// and date.weekday() give them.
TEST(CivilDate, DaysAndWeekdaysAsPythonCountsThem) {
  struct Case {
    CivilDate date;
    std::int64_t days;
    // Monday is 0 and Sunday 6, so 1970-01-01, a Thursday, has 3.
    unsigned weekday;
  };
  // The rows lie where a calendar goes wrong: both sides of day 0, both ends of the range, and the
  // end of February in century years. 2000 and 1600 have a 29 February, 1900 and 2100 do not, so a
  // wrong century rule moves the days after it by one.
  const Case cases[] = {
      {{1970, 1, 1}, 0, 3},           {{1969, 12, 31}, -1, 2},      {{1, 1, 1}, -719162, 0},
      {{9999, 12, 31}, 2932896, 4},   {{2000, 2, 29}, 11016, 1},    {{2000, 3, 1}, 11017, 2},
      {{1900, 3, 1}, -25508, 3},      {{2024, 2, 29}, 19782, 3},    {{2024, 3, 1}, 19783, 4},
      {{2068, 12, 31}, 36159, 0},     {{1600, 2, 29}, -135081, 1},  {{2100, 3, 1}, 47541, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.date), c.days) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(CivilFromDays(c.days), c.date) << c.days;
    EXPECT_EQ(WeekdayOf(c.date), c.weekday) << c.days;
  }
}

// Every day of years 1 to 9999 follows the one before it: the day after
// a month's last is the next month's first, and the round trip holds.
TEST(CivilDate, EveryDayFollowsTheOneBefore) {
  // Advanced by month lengths alone and never taken from CivilFromDays, so the two ways of
  // counting check each other.
  CivilDate expected{1, 1, 1};
  for (std::int64_t days = DaysFromCivil({1, 1, 1}); days <= DaysFromCivil({9999, 12, 31}); ++days) {
    const CivilDate date = CivilFromDays(days);
    // An assertion that stops the test: after one wrong day each later one would fail too, over
    // more than three million of them.
    ASSERT_EQ(date, expected) << days;
    ASSERT_EQ(DaysFromCivil(date), days);
    // Moves on by one day, then month, then year: 2024-02-28 goes to the 29th, that to 1 March,
    // and 31 December to 1 January. After the last day this gives a date in year 10000, which is
    // never compared because the loop ends first.
    if (expected.day < LastDayOfMonth(expected.year, expected.month)) {
      ++expected.day;
    } else if (expected.month < 12) {
      expected = {expected.year, expected.month + 1, 1};
    } else {
      expected = {expected.year + 1, 1, 1};
    }
  }
}

TEST(CivilDate, LeapYearsAndMonthEnds) {
  EXPECT_TRUE(IsLeapYear(2000) && IsLeapYear(2024) && IsLeapYear(1600));
  EXPECT_FALSE(IsLeapYear(1900) || IsLeapYear(2100) || IsLeapYear(2023));
  const unsigned in_2023[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (unsigned month = 1; month <= 12; ++month) {
    EXPECT_EQ(LastDayOfMonth(2023, month), in_2023[month - 1]);
    // The comparison adds 1 for February and 0 for other months, so the table of 2023 serves the
    // leap year too.
    EXPECT_EQ(LastDayOfMonth(2024, month), in_2023[month - 1] + (month == 2));
  }
  // The day of the year counts from 1: 1 March 2023 is 31 + 28 + 1 = 60.
  EXPECT_EQ(DayOfYear({2024, 12, 31}), 366u);
  EXPECT_EQ(DayOfYear({2023, 3, 1}), 60u);
}

// The century turns between 68 and 69: 69 to 99 fall in the 1900s and 0 to 68 in the 2000s. Both
// edges of each range are tested.
TEST(CivilDate, TwoDigitYearsAsStrptimeReadsThem) {
  EXPECT_EQ(FullYear(69), 1969);
  EXPECT_EQ(FullYear(99), 1999);
  EXPECT_EQ(FullYear(0), 2000);
  EXPECT_EQ(FullYear(68), 2068);
}

struct ReadCase {
  std::string_view date;
  DateOrder order;
  CivilDate expected;  // year 0: refused for why
  Unreadable why = Unreadable::kNotATime;
  // The year lent to a date that has none of its own; 0 lends none, and such a date is then
  // refused.
  int year = 0;
};

// Year 0 can serve as the mark of a refusal because no readable date has it: "0000-01-01" is
// itself refused as impossible.
CivilDate Refused() { return {0, 0, 0}; }

TEST(CivilDate, ReadsAnOrderOnlyWhenItIsCertain) {
  // An order is used only where the shape leaves a choice: "2024-03-01" is 1 March even when day
  // first is asked for, while "3/1/2024" is refused without an order. A weekday is checked against
  // the year in use: "Sun Dec  4" fits 2005, but in 2006 that day is a Monday and the text is
  // refused.
  const ReadCase cases[] = {
      // Certain by their shape, whatever the order given.
      {"2024-03-01", kNone, {2024, 3, 1}},
      {"2024-03-01", kDmy, {2024, 3, 1}},
      {"2024/3/1", kNone, {2024, 3, 1}},
      {"20240301", kNone, {2024, 3, 1}},
      {"1-Mar-2024", kNone, {2024, 3, 1}},
      {"01/mar/24", kNone, {2024, 3, 1}},
      {"Mar 1, 2024", kMdy, {2024, 3, 1}},
      {"March 1 2024", kDmy, {2024, 3, 1}},
      {"Fri, 1 Mar 2024", kNone, {2024, 3, 1}},
      {"friday 1 Mar 2024", kNone, {2024, 3, 1}},
      {"24th October 2024", kNone, {2024, 10, 24}},
      {"12th of July 2024", kNone, {2024, 7, 12}},
      {"October 24th, 2024", kNone, {2024, 10, 24}},
      {"Sun Dec  4", kNone, Refused(), Unreadable::kDateWithoutYear},
      {"Sun Dec  4", kNone, {2005, 12, 4}, Unreadable::kNotATime, 2005},
      {"Jun 14", kNone, {2023, 6, 14}, Unreadable::kNotATime, 2023},
      // Numeric, in the order given.
      {"3/1/2024", kNone, Refused(), Unreadable::kUncertainDateOrder},
      {"13/1/2024", kNone, Refused(), Unreadable::kUncertainDateOrder},  // over 12 settles nothing
      {"3/1/2024", kMdy, {2024, 3, 1}},
      {"3/1/2024", kDmy, {2024, 1, 3}},
      {"3/1/2024", kYmd, Refused(), Unreadable::kImpossibleDate},  // its year is last
      {"13/1/2024", kMdy, Refused(), Unreadable::kImpossibleDate},
      {"01.03.24", kDmy, {2024, 3, 1}},
      {"01.03.69", kDmy, {1969, 3, 1}},
      {"24.03.01", kYmd, {2024, 3, 1}},
      {"24-3-1", kNone, {2024, 3, 1}},  // a year first of two digits, and a one-digit day: only year first
      {"03-17", kMdy, Refused(), Unreadable::kDateWithoutYear},
      {"03-17", kMdy, {2024, 3, 17}, Unreadable::kNotATime, 2024},
      {"24.12.", kDmy, {2024, 12, 24}, Unreadable::kNotATime, 2024},
      {"24.12.", kYmd, Refused(), Unreadable::kImpossibleDate, 2024},  // a year first puts the month first
      // Impossible in every order, whatever the order given.
      {"13/13/2024", kNone, Refused(), Unreadable::kImpossibleDate},
      {"2024-02-30", kNone, Refused(), Unreadable::kDayPastMonthEnd},
      {"2023-02-29", kNone, Refused(), Unreadable::kDayPastMonthEnd},
      {"2024-02-29", kNone, {2024, 2, 29}},
      {"1900-02-29", kNone, Refused(), Unreadable::kDayPastMonthEnd},
      {"2000-02-29", kNone, {2000, 2, 29}},
      {"31 Apr 2024", kNone, Refused(), Unreadable::kDayPastMonthEnd},
      {"0000-01-01", kNone, Refused(), Unreadable::kImpossibleDate},
      {"Feb 29", kNone, Refused(), Unreadable::kDayPastMonthEnd, 2023},
      // A weekday that is not the date's.
      {"Sat, 1 Mar 2024", kNone, Refused(), Unreadable::kWeekdayContradictsDate},
      {"Thu, 29 Feb 2024", kNone, {2024, 2, 29}},
      {"Sun Dec  4", kNone, Refused(), Unreadable::kWeekdayContradictsDate, 2006},
  };
  for (const ReadCase& c : cases) {
    const CivilDateReading read = ReadCivilDate(c.date, {c.order, c.year, std::nullopt});
    // A marked row must give no date and the listed reason; the others compare the date alone.
    if (c.expected.year == 0) {
      EXPECT_FALSE(read.date) << c.date;
      EXPECT_EQ(read.why, c.why) << c.date << ": " << Describe(read.why);
    } else {
      EXPECT_EQ(read.date, std::optional<CivilDate>(c.expected)) << c.date << ": " << Describe(read.why);
    }
  }
}

TEST(CivilDate, KeepsADatePossibleInSomeOrder) {
  // Here kNotATime is the answer for a date with nothing wrong, not a complaint. "13/1/2024"
  // passes since 13 January exists, though ReadCivilDate refuses it without an order. The two
  // refusals differ: "30/2/2024" has a month that lacks the day, while "13/13/2024" has no month
  // in any order.
  const std::pair<std::string_view, Unreadable> cases[] = {
      {"3/1/2024", Unreadable::kNotATime},
      {"13/1/2024", Unreadable::kNotATime},
      {"1/13/2024", Unreadable::kNotATime},
      {"01/02/24", Unreadable::kNotATime},
      {"Jun 14", Unreadable::kNotATime},
      {"Feb 29", Unreadable::kNotATime},  // a year without it may have one
      {"Sun Dec  4", Unreadable::kNotATime},
      {"13/13/2024", Unreadable::kImpossibleDate},
      {"31/31/24", Unreadable::kImpossibleDate},
      {"2024-02-30", Unreadable::kDayPastMonthEnd},
      {"30/2/2024", Unreadable::kDayPastMonthEnd},
      {"Feb 30", Unreadable::kDayPastMonthEnd},
      {"Sat, 1 Mar 2024", Unreadable::kWeekdayContradictsDate},
  };
  for (const auto& [date, why] : cases) EXPECT_EQ(CheckDateShape(date, std::nullopt), why) << date;
}

// Every month's name and day, and every day and month either way before a
// year, as the calendar's month lengths allow them: the one look at the
// commonest shapes and the whole reading agree.
TEST(CivilDate, KeepsEveryDayAMonthHasInEitherOrder) {
  // February has 29 here because the tested dates have either a leap year or no year, and a date
  // without a year may belong to a leap year.
  constexpr unsigned kLeapYearDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 2024's
  constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The test of the month comes first and keeps the index within the table; a number up to 31 may
  // be passed as the month. Callers start at 1, since 0 would index before the first entry.
  const auto possible = [&](unsigned month, unsigned day) { return month <= 12 && day <= kLeapYearDays[month - 1]; };
  for (unsigned month = 1; month <= 12; ++month) {
    for (unsigned day = 1; day <= 31; ++day) {
      // Logs pad a one-digit day with a second blank, as in "Jun  4", and both spacings have to be
      // taken. From day 10 on the text is the same for either joint.
      for (const std::string joint : {" ", "  "}) {
        const std::string syslog = std::string(kNames[month - 1]) + (day < 10 ? joint : " ") + std::to_string(day);
        EXPECT_EQ(CheckDateShape(syslog, std::nullopt) == Unreadable::kNotATime, possible(month, day)) << syslog;
      }
    }
  }
  for (unsigned a = 1; a <= 31; ++a) {
    for (unsigned b = 1; b <= 31; ++b) {
      for (const std::string_view year : {"2024", "24"}) {
        const std::string date = std::to_string(a) + "/" + std::to_string(b) + "/" + std::string(year);
        // Two digits at both ends may be a year first too: 30/2/24 is 2030-02-24.
        const bool year_first = year == "24" && a >= 10 && possible(b, 24);
        // The check may pass a date exactly when one reading of it exists. 13/2 passes as 13
        // February, 31/31/2024 has no reading at all, and 30/2/24 passes only through its
        // year-first reading.
        EXPECT_EQ(CheckDateShape(date, std::nullopt) == Unreadable::kNotATime,
                  possible(a, b) || possible(b, a) || year_first)
            << date;
      }
    }
  }
}

TEST(CivilDate, ALocaleGivesItsOrderItsNamesAndItsCalendar) {
  // Dereferences the result of Find, so the tags used in this test have to be ones the library
  // knows.
  const auto locale = [](std::string_view tag) { return *Locale::Find(tag); };
  EXPECT_EQ(LocaleDateOrder(locale("en_US")), kMdy);
  EXPECT_EQ(LocaleDateOrder(locale("en_GB")), kDmy);
  EXPECT_EQ(LocaleDateOrder(locale("de")), kDmy);
  EXPECT_EQ(LocaleDateOrder(locale("ja")), kYmd);
  // Thai and Persian dates may count their years in another calendar, so a year in them cannot be
  // taken as it stands.
  EXPECT_FALSE(LocaleIsGregorian(locale("th")));
  EXPECT_FALSE(LocaleIsGregorian(locale("fa")));
  EXPECT_TRUE(LocaleIsGregorian(locale("de")));
  // The tables hold the locales in the library's order.
  const LocaleDateTables& tables = LocaleDateTablesOf();
  // The counts have to agree before the loop, which uses one index for both lists.
  ASSERT_EQ(tables.count, Locale::Count());
  for (std::size_t i = 0; i < tables.count; ++i) {
    const LocaleDates& row = tables.locales[i];
    // Rows are matched to locales by position alone. A locale added to one list or sorted
    // differently in the other would give each one after it the order and month names of a
    // neighbour, so the tags are compared one by one.
    ASSERT_EQ(tables.Text(row.tag_offset, row.tag_size), Locale::At(i).tag());
  }
  // The same text under two locales shows that the order comes from the locale: "03/01/2024" is 1
  // March for en_US and 3 January for en_GB. No order is set in the options.
  const struct {
    std::string_view tag, date;
    CivilDate expected;
  } cases[] = {
      {"de", "1. März 2024", {2024, 3, 1}},
      {"de", "Fr., 1. März 2024", {2024, 3, 1}},
      {"de", "01.03.2024", {2024, 3, 1}},
      {"en_US", "03/01/2024", {2024, 3, 1}},
      {"en_GB", "03/01/2024", {2024, 1, 3}},
      {"ja", "2024/03/01", {2024, 3, 1}},
      {"fr", "1 mars 2024", {2024, 3, 1}},
      {"es", "1 mar 2024", {2024, 3, 1}},
  };
  for (const auto& c : cases) {
    const CivilDateReading read =
        ReadCivilDate(c.date, DateContextOf({.locale = locale(c.tag), .dates = DatePolicy::kIso}));
    EXPECT_EQ(read.date, std::optional<CivilDate>(c.expected)) << c.tag << " " << c.date << ": " << Describe(read.why);
  }
  // Refused although the numbers would make a possible date: the locale's calendar is not the
  // Gregorian one, so the year is in doubt.
  EXPECT_EQ(ReadCivilDate("1/3/2024", DateContextOf({.locale = locale("th"), .dates = DatePolicy::kIso})).why,
            Unreadable::kOtherCalendar);
}

// By default no order is given and zones are refused, so a row that depends on either has to name
// it.
ReadOptions Dated(DatePolicy dates, DateOrder order = kNone, ZonePolicy zones = ZonePolicy::kRefuse) {
  ReadOptions options;
  options.dates = dates;
  options.date_order = order;
  options.zones = zones;
  return options;
}

// Each conversion by every way in: ConvertTime, a converter's Convert
// and ConvertTo with a memo, which take different paths to one answer.
void ExpectConverted(std::string_view text, const TimeFormat& format, const ReadOptions& options,
                     std::string_view expected, Unreadable why = Unreadable::kNotATime) {
  const Conversion once = ConvertTime(text, format, options);
  const TimeConverter converter(format, options);
  const Conversion by_converter = converter.Convert(text);
  // Made anew from this converter for each text, so no row can pass or fail by what an earlier one
  // left in the memo.
  ConverterShapeMemo memo(converter);
  char out[TimeText::kCapacity];
  const ConvertToResult to = converter.ConvertTo(out, sizeof out, text, memo);
  // Puts the three outcomes in one form so that they meet the same checks. The buffer is read only
  // after a conversion, because it is not initialised and holds nothing to compare otherwise.
  for (const auto& [status, written, reason] :
       {std::tuple(once.status, std::string(once.text.view()), once.why),
        std::tuple(by_converter.status, std::string(by_converter.text.view()), by_converter.why),
        std::tuple(to.status, std::string(out, to.status == ConvertStatus::kConverted ? to.size : 0), to.why)}) {
    // An empty expectation means that the text has to be refused, for the given reason, by all
    // three ways.
    if (expected.empty()) {
      EXPECT_EQ(status, ConvertStatus::kUnreadable) << text << " gave " << written;
      EXPECT_EQ(reason, why) << text << ": " << Describe(reason);
    } else {
      EXPECT_EQ(status, ConvertStatus::kConverted) << text << ": " << Describe(reason);
      EXPECT_EQ(written, expected) << text;
    }
  }
}

TEST(DatedConversion, WritesTheDateAsIso8601) {
  // The default format: 24-hour clock, padded hour, seconds, no fraction. This is why 20:00:00.5
  // is expected as 20:00:00.
  const TimeFormat to_24{};
  TimeFormat to_12{};
  to_12.clock = Clock::k12Hour;
  to_12.short_hour = true;
  // Two kinds of row carry the date along with the time. 24:00 becomes 00:00 of the next day, so
  // 2024-02-29 gives 1 March, and 9999-12-31 is refused because the next day is past the last
  // year. Moving to UTC subtracts the offset: 01:30+02:00 on 1 March is 23:30 the day before, 29
  // February in 2024 but 28 February in 2023.
  const struct {
    std::string_view text;
    ReadOptions options;
    std::string_view expected;
    Unreadable why = Unreadable::kNotATime;
  } cases[] = {
      {"2024-03-01 20:00", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"2024-03-01T20:00", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"2024-03-01T8:00 pm", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"2024-03-01 20:00:00.5", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"3/1/2024 8:00 PM", Dated(DatePolicy::kIso, kMdy), "2024-03-01 20:00:00"},
      {"3/1/2024, 8:00 PM", Dated(DatePolicy::kIso, kDmy), "2024-01-03 20:00:00"},
      {"Fri, 1 Mar 2024 20:00", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"1-Mar-24 8:00 pm", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"20240301T200000", Dated(DatePolicy::kIso), "2024-03-01 20:00:00"},
      {"8:00 pm", Dated(DatePolicy::kIso), "20:00:00"},  // no date: the time alone
      {"2024-02-29 24:00", Dated(DatePolicy::kIso), "2024-03-01 00:00:00"},
      {"2024-12-31T24:00", Dated(DatePolicy::kIso), "2025-01-01 00:00:00"},
      {"9999-12-31 24:00", Dated(DatePolicy::kIso), "", Unreadable::kImpossibleDate},
      {"3/1/2024 8:00 PM", Dated(DatePolicy::kIso), "", Unreadable::kUncertainDateOrder},
      {"2024-02-30 20:00", Dated(DatePolicy::kIso), "", Unreadable::kDayPastMonthEnd},
      {"2024-13-01 20:00", Dated(DatePolicy::kIso), "", Unreadable::kImpossibleDate},
      {"Sat, 1 Mar 2024 20:00", Dated(DatePolicy::kIso), "", Unreadable::kWeekdayContradictsDate},
      {"Jun 14 15:16:01", Dated(DatePolicy::kIso), "", Unreadable::kDateWithoutYear},
      // Under keep and drop, a date is checked, never read.
      {"2024-03-01T20:00", Dated(DatePolicy::kKeep), "2024-03-01T20:00:00"},
      {"3/1/2024 8:00 PM", Dated(DatePolicy::kKeep), "3/1/2024 20:00:00"},
      {"13/1/2024 8:00 PM", Dated(DatePolicy::kKeep), "13/1/2024 20:00:00"},
      {"2024-02-29 20:00", Dated(DatePolicy::kKeep), "2024-02-29 20:00:00"},
      {"2024-02-30 20:00", Dated(DatePolicy::kKeep), "", Unreadable::kDayPastMonthEnd},
      {"2023-02-29T20:00", Dated(DatePolicy::kDrop), "", Unreadable::kDayPastMonthEnd},
      {"2024-04-31 20:00", Dated(DatePolicy::kDrop), "", Unreadable::kDayPastMonthEnd},
      {"2024-13-01 20:00", Dated(DatePolicy::kKeep), "", Unreadable::kImpossibleDate},
      {"0000-01-01 20:00", Dated(DatePolicy::kKeep), "", Unreadable::kImpossibleDate},
      {"0000-01-01 20:00", Dated(DatePolicy::kIso), "", Unreadable::kImpossibleDate},
      {"13/13/2024 8:00", Dated(DatePolicy::kKeep), "", Unreadable::kImpossibleDate},
      {"Sat, 1 Mar 2024 20:00", Dated(DatePolicy::kDrop), "", Unreadable::kWeekdayContradictsDate},
      // Zones moved to UTC with their date.
      {"2024-03-01 01:30+02:00", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2024-02-29 23:30:00Z"},
      {"2023-03-01 01:30+02:00", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2023-02-28 23:30:00Z"},
      {"2023-12-31T23:30-05:00", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2024-01-01 04:30:00Z"},
      {"2024-03-01 20:00 CET", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2024-03-01 19:00:00Z"},
      {"2024-03-01 24:00 +01", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2024-03-01 23:00:00Z"},
      {"2024-03-01T20:00Z", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "2024-03-01 20:00:00Z"},
      {"2024-03-01 20:00", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "", Unreadable::kNoZoneOffset},
      {"20:00+02:00", Dated(DatePolicy::kIso, kNone, ZonePolicy::kUtc), "", Unreadable::kTimeWithoutDate},
  };
  for (const auto& c : cases) ExpectConverted(c.text, to_24, c.options, c.expected, c.why);
  // The format governs the time only. The date is written the same way for either clock.
  ExpectConverted("2024-03-01 20:05", to_12, Dated(DatePolicy::kIso), "2024-03-01 8:05:00 pm");
  ExpectConverted("3/1/2024 8:05 PM", to_12, Dated(DatePolicy::kIso, kMdy), "2024-03-01 8:05:00 pm");
}

TEST(DatedConversion, PatternsWriteTheDatesDirectives) {
  // The day of the year is padded to three digits: 1 March 2024 is 31 + 29 + 1 = 61, written 061.
  // Names and numbers come from the date after 24:00 has moved it, so 2023-01-01 24:00, a Sunday,
  // writes Monday and 00.
  const struct {
    std::string_view pattern, text, expected;
  } cases[] = {
      {"%Y-%m-%dT%H:%M:%S", "3/1/2024 8:00 PM", "2024-03-01T20:00:00"},
      {"%F %T", "Fri, 1 Mar 2024 20:00", "2024-03-01 20:00:00"},
      {"%a %A %b %B %H", "2024-03-01 20:00", "Fri Friday Mar March 20"},
      {"%e|%-d|%d|%-m|%m|%y|%j|%H", "2024-03-01 20:00", " 1|1|01|3|03|24|061|20"},
      {"%e %j %H", "2024-12-31 20:00", "31 366 20"},
      {"%A %H", "2023-01-01 24:00", "Monday 00"},
      {"%T", "2024-03-01 20:00", "2024-03-01 20:00:00"},  // no date directive: the date before it
  };
  for (const auto& c : cases) {
    const PatternReading read = ReadPattern(c.pattern);
    ASSERT_TRUE(read.pattern) << c.pattern;
    // Month first matters only to the row with "3/1/2024"; the other dates are certain by their
    // shape.
    const Conversion converted = ConvertTime(c.text, *read.pattern, Dated(DatePolicy::kIso, kMdy));
    EXPECT_EQ(converted.text.view(), c.expected) << c.pattern << " " << Describe(converted.why);
  }
  const PatternReading dated = ReadPattern("%F %T");
  EXPECT_TRUE(dated.pattern->WritesDate());
  EXPECT_FALSE(ReadPattern("%H:%M").pattern->WritesDate());
  // A pattern needs a directive of the time. Date directives alone do not count, so "%F" is
  // refused when the pattern is read.
  EXPECT_EQ(ReadPattern("%F").error, PatternError::kNoField);
  // The blank in front is the pattern's own, left over where "%F" had nothing to write. FormatTime
  // accepts this, whereas ConvertTime on the next line refuses a text without a date.
  EXPECT_EQ(FormatTime(*ParseTime("20:00"), *dated.pattern).view(), " 20:00:00");  // a time alone has no date
  EXPECT_EQ(ConvertTime("8:00 pm", *dated.pattern, Dated(DatePolicy::kIso)).why, Unreadable::kTimeWithoutDate);
}

TEST(ReadDateTime, GivesTheValueOrWhyNot) {
  // Only the order is set. ReadDateTime reads the date without a date policy being chosen, unlike
  // the conversions above.
  ReadOptions mdy;
  mdy.date_order = kMdy;
  const DateTimeReading read = ReadDateTime("3/1/2024 8:00:05.25 PM", mdy);
  ASSERT_TRUE(read.value);
  EXPECT_EQ(read.value->date, (Date{2024, 3, 1}));
  EXPECT_EQ(read.value->time, *TimeOfDay::FromFields(20, 0, 5, 250000000));
  // Local time is counted from 1970 as if the clock on the wall were UTC: midnight of the date,
  // then 20 hours, 5 seconds and 250 milliseconds.
  EXPECT_EQ(read.value->ToLocalTime()->time_since_epoch(),
            std::chrono::sys_days(std::chrono::year(2024) / 3 / 1).time_since_epoch() + std::chrono::hours(20) +
                std::chrono::seconds(5) + std::chrono::milliseconds(250));
  // Without a zone the text names no instant, so there is a local time but no system time.
  EXPECT_FALSE(read.value->ToSysTime());

  ReadOptions zoned;
  zoned.zones = ZonePolicy::kKeep;
  const DateTimeReading offset = ReadDateTime("2024-03-01 01:30+02:00", zoned);
  ASSERT_TRUE(offset.value);
  // Under kKeep the date and time stay as written, with the offset beside them. Only ToSysTime
  // applies it: 01:30 less two hours is 23:30 on 29 February.
  EXPECT_EQ(offset.value->date, (Date{2024, 3, 1}));
  EXPECT_EQ(offset.value->time.zone()->Offset(), std::chrono::hours(2));
  EXPECT_EQ(*offset.value->ToSysTime(),
            std::chrono::sys_days(std::chrono::year(2024) / 2 / 29) + std::chrono::hours(23) +
                std::chrono::minutes(30));
  // A region's time names no instant: its offset is standard or daylight.
  const DateTimeReading eastern = ReadDateTime("2024-03-01 01:30 ET", zoned);
  ASSERT_TRUE(eastern.value);
  EXPECT_FALSE(eastern.value->ToSysTime());
  // The same options are changed from here on. Moving to UTC needs an offset, so the ET that was
  // read a moment ago is now refused, and the value itself, not just its instant, falls on the day
  // before.
  zoned.zones = ZonePolicy::kUtc;
  EXPECT_EQ(ReadDateTime("2024-03-01 01:30 ET", zoned).why, Unreadable::kZoneWithoutOffset);
  const DateTimeReading utc = ReadDateTime("2024-03-01 01:30+02:00", zoned);
  ASSERT_TRUE(utc.value);
  EXPECT_EQ(utc.value->date, (Date{2024, 2, 29}));
  EXPECT_TRUE(utc.value->time.zone()->IsUtcZ());

  // A value's time never has to mean the next day: 24:00 is turned into its midnight, here across
  // the year's end.
  EXPECT_EQ(ReadDateTime("2024-12-31 24:00").value->date, (Date{2025, 1, 1}));
  // Past what nanoseconds since 1970 hold, none, never a wrapped instant.
  ReadOptions kept_zone;
  kept_zone.zones = ZonePolicy::kKeep;
  // A signed 64-bit count of nanoseconds reaches about 292 years either way of 1970, from 21
  // September 1677 to 11 April 2262. The last two rows lie just outside those ends. The date and
  // time are still read; only the conversions to a time point give nothing.
  for (const std::string_view far : {"9999-12-31 23:00Z", "0001-01-01 00:00Z", "2262-04-12 00:00Z", "1677-09-20 00:00Z"}) {
    const DateTimeReading read_far = ReadDateTime(far, kept_zone);
    ASSERT_TRUE(read_far.value) << far;
    EXPECT_FALSE(read_far.value->ToLocalTime()) << far;
    EXPECT_FALSE(read_far.value->ToSysTime()) << far;
  }
  // The last second of a day that lies wholly inside the range, to show that the limit does not
  // refuse too early.
  EXPECT_EQ(ReadDateTime("2262-04-10 23:59:59Z", kept_zone).value->ToSysTime()->time_since_epoch(),
            std::chrono::sys_days(std::chrono::year(2262) / 4 / 10).time_since_epoch() + std::chrono::hours(23) +
                std::chrono::minutes(59) + std::chrono::seconds(59));
  EXPECT_TRUE(ReadDateTime("  ").blank);
  // A missing half has its own reason on either side: a time without a date and a date without a
  // time. With default options the order is unknown, so "3/1/2024" is refused here though the
  // first text of this test was read with month first.
  const std::pair<std::string_view, Unreadable> refused[] = {
      {"3/1/2024 8:00 PM", Unreadable::kUncertainDateOrder}, {"8:00 pm", Unreadable::kTimeWithoutDate},
      {"2024-02-30 8:00", Unreadable::kDayPastMonthEnd},     {"Jun 14 15:16:01", Unreadable::kDateWithoutYear},
      {"2024-03-01", Unreadable::kDateWithoutTime},          {"2024-03-01 8 XYZ", Unreadable::kUnknownWord},
  };
  for (const auto& [text, why] : refused) {
    const DateTimeReading r = ReadDateTime(text);
    EXPECT_FALSE(r.value) << text;
    EXPECT_EQ(r.why, why) << text << ": " << Describe(r.why);
  }
}

}  // namespace
}  // namespace ambrelon::detail
