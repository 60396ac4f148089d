// The library's typed interface: what it reads, how formats are chosen, and
// the typed outcome of a conversion. The program's routines are adapters
// over it; their own tables hold the rendering byte for byte.
#include <gtest/gtest.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/locale.h>
#include <ambrelon/version.h>

#include <chrono>
#include <string>
#include <vector>

#include "time_parser.h"

namespace ambrelon {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// Runs tables of texts and expected values through the typed interface, from a text by ParseTime
// or ReadTime to a TimeOfDay, and from there by FormatTime with a TimeFormat or a pattern to text.
// ConvertTime covers both halves in one call. Many texts are read twice, by the safe reading and
// by the program's, since the two disagree on purpose; the program's is also compared with the
// routine it has to match. ReadOptions carries the choice of reading, separator, zones, dates and
// locale. T and N build the expected times and dereference what FromFields returns, so their
// arguments have to name a time that exists.
constexpr TimeOfDay T(int hour, int minute = 0, int second = 0) { return *TimeOfDay::FromFields(hour, minute, second); }
// The last argument is a count of nanoseconds, not the digits after the point: a fraction of .5 is
// 500000000 and one of .25 is 250000000.
constexpr TimeOfDay N(int hour, int minute, int second, int nanosecond) {
  return *TimeOfDay::FromFields(hour, minute, second, nanosecond);
}

TEST(TimeOfDay, ValueIsTheTimeItMeans) {
  // Being a static_assert, this also requires FromFields and the comparisons to work in constant
  // expressions. The end of the day, 24:00, is a value of its own that sorts after 23:59:59.
  static_assert(T(20) == T(20, 0, 0) && T(8, 30) < T(20) && T(23, 59, 59) < T(24));
  EXPECT_EQ(ParseTime("8:00 pm"), ParseTime("20:00"));
  EXPECT_EQ(ParseTime("12 am"), ParseTime("0:00"));
  // The value holds the hour on the 24-hour clock and nothing of how it was written, which is why
  // the two texts compare equal.
  EXPECT_EQ(ParseTime("13:05", {Reading::kProgram}), ParseTime("1:05 pm"));
  EXPECT_LT(*ParseTime("11:59 am"), *ParseTime("noon"));

  struct Case {
    TimeOfDay time;
    int hour12;
    bool pm;
  };
  // Both ends of the day show as 12 am: hour 0 and hour 24 each give 12 and not pm. Noon gives 12
  // and pm, and 13 gives 13 - 12 = 1.
  for (const Case& c : {Case{T(0), 12, false}, Case{T(11, 59), 11, false}, Case{T(12), 12, true},
                        Case{T(13, 5), 1, true}, Case{T(23, 59, 59), 11, true}, Case{T(24), 12, false}}) {
    EXPECT_EQ(c.time.Hour12(), c.hour12) << c.time.hour();
    EXPECT_EQ(c.time.IsPm(), c.pm) << c.time.hour();
  }
  // Hour 24 is taken only with nothing after it, so 24:00:01 and 24:01:00 are refused although
  // 24:00:00 exists. Only the first element has to name its type; the braced ones after it take it
  // from there.
  for (auto [h, m, s] : {std::tuple{24, 0, 1}, {24, 1, 0}, {25, 0, 0}, {-1, 0, 0}, {8, 60, 0}, {8, 0, -5}}) {
    EXPECT_EQ(TimeOfDay::FromFields(h, m, s), std::nullopt) << h << ':' << m << ':' << s;
  }
  // A default-constructed time is midnight at the start of the day, not an empty or invalid state.
  EXPECT_EQ(TimeOfDay(), T(0));
}

TEST(TimeOfDay, DurationsRoundTrip) {
  EXPECT_EQ(T(20, 5, 9).ToDuration(), 20h + 5min + 9s);
  EXPECT_EQ(T(24).ToDuration(), 24h);
  EXPECT_EQ(TimeOfDay::FromDuration(20h + 5min + 9s), T(20, 5, 9));
  EXPECT_EQ(TimeOfDay::FromDuration(0ns), T(0));
  EXPECT_EQ(TimeOfDay::FromDuration(24h), T(24));
  // The range is closed at both ends, 0 and 24 hours, so one nanosecond beyond either is refused.
  // The -24h is spelled as nanoseconds because the elements of the list need a single type.
  for (std::chrono::nanoseconds outside : {-1ns, 24h + 1ns, std::chrono::nanoseconds(std::chrono::hours(-24))}) {
    EXPECT_EQ(TimeOfDay::FromDuration(outside), std::nullopt) << outside.count();
  }
  // Seven shares no factor with 60, so the steps reach every second of a minute without testing
  // all 86400 values. The last step is 86394; the end of the day itself is checked above.
  for (int second = 0; second < 86400; second += 7) {
    const std::optional<TimeOfDay> time = TimeOfDay::FromDuration(std::chrono::seconds(second));
    // Stops the test here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(time);
    EXPECT_EQ(time->ToDuration(), std::chrono::seconds(second));
  }
#if __cplusplus >= 202002L
  EXPECT_EQ(T(20, 5, 9).ToHhMmSs().hours(), 20h);
#endif
}

TEST(ParseTime, ProgramReadingIsTheProgramsParser) {
  struct Case {
    // A std::string and not a char pointer, so that the row with a null byte keeps its five
    // characters; its literal has the s suffix for the same reason.
    std::string text;
    std::optional<TimeOfDay> time;
  };
  // Empty braces for the time mean that the text is refused. An empty text is not: this reading
  // takes it as midnight. A leading blank also gives midnight, and "12:30" without a pm is half
  // past midnight.
  const Case cases[] = {
      {"00:00:00", T(0)}, {"8:00 pm", T(20)},  {"0:15 am", T(0, 15)}, {"3p", T(15)}, {"", T(0)},      {"8 XYZ", T(8)},
      {" 8:00 pm", T(0)}, {"12:30", T(0, 30)}, {"13:05 pm", {}},      {"8.30", {}},  {"1:2:3:4", {}}, {"8\0:00"s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTime(c.text, {Reading::kProgram}), c.time) << '"' << c.text << '"';

  // Every hour and minute in the common forms, and some odd texts, read
  // as the program's routine reads them.
  std::vector<std::string> texts = {"8:00\tpm", "0000000008:30", "99999999999", "8::",   ":5",       "a",      "pa",
                                    "8 a.m.",   "&H8",           "1e1",         "12 AM", "8:00 pmx", "8:00PM", "0 pm"};
  // Adds 24 * 60 * 5 = 7200 texts to the odd ones above. Minutes are not padded, so one-digit
  // fields such as "8:5" are covered too.
  for (int hour = 0; hour < 24; ++hour) {
    for (int minute = 0; minute < 60; ++minute) {
      const std::string hm = std::to_string(hour) + ":" + std::to_string(minute);
      for (const char* tail : {"", " pm", "am", " P", ":59"}) texts.push_back(hm + tail);
    }
  }
  for (const std::string& text : texts) {
    // The routine gets a copy of its own, so ParseTime and the failure messages see the text as
    // listed whatever happens to the argument.
    std::string program_text = text;
    std::int32_t hour = 0, minute = 0, second = 0, offset = 0;
    // The routine hands back the parts separately, with the hour as written and the 12 for pm in
    // offset, so they have to be joined below before they can be compared with a TimeOfDay.
    const bool valid = program::ParseTimeText(program_text, ":", hour, minute, second, offset) == program::kTrue;
    const std::optional<TimeOfDay> time = ParseTime(text, {Reading::kProgram});
    ASSERT_EQ(time.has_value(), valid) << text;
    // For a refused text, agreeing on the refusal is the whole check; there is no time to build
    // from the parts.
    if (!valid) continue;
    // The routine's hour as written, with the program's own rules: 12
    // without pm is midnight, pm adds 12.
    const int hour24 = offset == 12 ? (hour == 12 ? 12 : hour + 12) : (hour == 12 ? 0 : hour);
    // Traced: "1:5 pm" gives hour 1 and offset 12, so 13:05. "0 pm" gives 0 + 12, so noon, and
    // "12:30" without pm gives hour 0. A text such as "13:5 pm" has been refused by now, so the
    // sum stays within the day.
    EXPECT_EQ(*time, T(hour24, minute, second)) << text;
  }
}

TEST(ParseTime, SeparatorIsAParameter) {
  // A separator given in the options replaces the colon and is not added to it: with "." the text
  // "8.30" is read, and the next line shows that "8:30" no longer is.
  EXPECT_EQ(ParseTime("8.30", {Reading::kProgram, "."}), T(8, 30));
  EXPECT_EQ(ParseTime("8:30", {Reading::kProgram, "."}), std::nullopt);
  EXPECT_EQ(ParseTime("8.30 pm", {Reading::kSafe, "."}), T(20, 30));
  // Multi-character separators match as a whole.
  EXPECT_EQ(ParseTime("8::30", {Reading::kProgram, "::"}), T(8, 30));
  // A letter matches in either case, given in either case.
  for (const char* separator : {"h", "H"}) {
    for (Reading reading : {Reading::kSafe, Reading::kProgram}) {
      EXPECT_EQ(ParseTime("8h30", {reading, separator}), T(8, 30)) << separator;
      EXPECT_EQ(ParseTime("8H30", {reading, separator}), T(8, 30)) << separator;
      EXPECT_EQ(ParseTime("8h30h15 pm", {reading, separator}), T(20, 30, 15)) << separator;
    }
    // Two separators in a row leave an empty field between them and are not merged into one.
    // ReadTime is called here because ParseTime gives only the time or nothing, without the
    // reason.
    EXPECT_EQ(ReadTime("8hh30", {Reading::kSafe, separator}).why, Unreadable::kEmptyField);
  }
}

// The safe reading next to the program's for the same text.
TEST(ParseTime, SafeReadingMendsSilentMisreads) {
  struct Case {
    std::string text;
    // The results expected for the same text, the safe reading's first.
    std::optional<TimeOfDay> safe, program;
  };
  const std::optional<TimeOfDay> none;
  // The readings differ in both directions. "12:30" is 12:30 by the safe one and 00:30 by the
  // program's; "8 XYZ" is refused by the safe one and 08:00 by the program's; "noon" is read by
  // the safe one only. Rows where both agree, such as "0 pm" as noon, guard what must stay common
  // to them.
  const Case cases[] = {
      {" 8:00 pm", T(20), T(0)},
      {"\t8:00 pm \t", T(20), none},
      {"8:00 P.M.", T(20), T(8)},
      {"8:00 pm.", T(20), T(8)},
      {"8:00a.m.", T(8), T(8)},
      {"8:00 a.m", T(8), T(8)},
      {"8 p.", T(20), T(8)},
      {"8 XYZ", none, T(8)},
      {"8:00 pm UTC", none, T(8)},
      {"8:00 pm pm", none, T(8)},
      {"8:00 p.m.m", none, T(8)},
      {"12:30", T(12, 30), T(0, 30)},
      {"12", none, T(0)},  // a bare number, which may be a day
      {"12 pm", T(12), T(12)},
      {"13:05", T(13, 5), T(13, 5)},
      {"23:59:59", T(23, 59, 59), T(23, 59, 59)},
      {"12:30 am", T(0, 30), T(0, 30)},
      {"0:30", T(0, 30), T(0, 30)},
      {"0 pm", T(12), T(12)},
      {"13:05 am", none, T(13, 5)},  // am with an hour over 12 contradicts itself
      {"", none, T(0)},
      {"   ", none, T(0)},
      {"PM", none, T(12)},
      {"A", none, T(0)},
      {":30", none, T(0, 30)},
      {"8:00\u202FPM", T(20), none},
      {"\u00A08:00\u2009pm\u2007", T(20), none},
      {"8:00\xE2\x80pm", none, none},  // a cut-off space is no blank
      {"noon", T(12), none},
      {"MIDNIGHT", T(0), none},
      {"12 Noon", T(12), T(0)},
      {"12 midnight", T(0), T(0)},
      {"11 noon", none, T(11)},
      {"13:05 pm", none, none},
      {"24:00", T(24), none},
      {"20:00Z", none, none},
      {"08:15:30.5", N(8, 15, 30, 500000000), none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTime(c.text, {Reading::kSafe}), c.safe) << '"' << c.text << '"';
    EXPECT_EQ(ParseTime(c.text, {Reading::kProgram}), c.program) << '"' << c.text << '"';
  }
  // The text is one on which the readings differ, 20:00 against 08:00, so a changed default would
  // show here.
  EXPECT_EQ(ParseTime("8:00 pm."), ParseTime("8:00 pm.", {Reading::kSafe})) << "safe is the default";
}

// What real data holds, by the safe reading: (text, time or none, why).
TEST(ParseTime, SafeReadingOfRealDataForms) {
  struct Case {
    std::string text;
    std::optional<TimeOfDay> time;
    // Compared only in rows without a time.
    Unreadable why;
    // The part of the text that was not understood. Left empty, it requires that a refusal for
    // another reason reports no word.
    std::string_view word = {};
  };
  // Fills the reason's column in rows that are read, where nothing looks at it.
  const Unreadable no = Unreadable::kNotATime;
  // Neighbouring rows mark the limits of a rule. "24:00:00.000" is the end of the day but "24:01"
  // is out of range. "+05:30" is a zone, which is refused as such by default, while "+25" and
  // "+05:60" are no zones and come back as unknown words. "T0830" is a time, but "0830" without
  // the T is refused as compact, because digits alone may mean something else. A fraction is taken
  // after seconds only, so "08:15.5" is refused.
  const Case cases[] = {
      {"08:15:30.5", N(8, 15, 30, 500000000), no},
      {"08:15:30,25", N(8, 15, 30, 250000000), no},
      {"11:59:59.999 PM", N(23, 59, 59, 999000000), no},
      {"T08:15:30.123456789", N(8, 15, 30, 123456789), no},
      {"08:15:30.1234567891", N(8, 15, 30, 123456789), no},  // past the ninth digit: dropped
      {"08:15.5", {}, Unreadable::kFractionNotOnSeconds},
      {"8.5", {}, Unreadable::kFractionNotOnSeconds},
      {"08:15:30.", {}, Unreadable::kEmptyField},
      {"08:15:30.5.1", {}, Unreadable::kUnknownWord, ".1"},
      {"24:00", T(24), no},
      {"24:00:00", T(24), no},
      {"24:00:00.000", T(24), no},
      {"24:01", {}, Unreadable::kOutOfRange},
      {"24:00 pm", {}, Unreadable::kHourOver12WithPm},
      {"23:59:60", {}, Unreadable::kOutOfRange},
      {"T08:30", T(8, 30), no},
      {"t08:30:00", T(8, 30), no},
      {"T0830", T(8, 30), no},
      {"T083000", T(8, 30), no},
      {"20:00Z", {}, Unreadable::kZone},
      {"20:00:00+02", {}, Unreadable::kZone},
      {"8:00 pm -0530", {}, Unreadable::kZone},
      {"20:00 +05:30", {}, Unreadable::kZone},
      {"20:00 UTC", {}, Unreadable::kZone},
      {"8:00 pm EST", {}, Unreadable::kZone},
      {"20:00 XYZ", {}, Unreadable::kUnknownWord, "XYZ"},
      {"20:00 +25", {}, Unreadable::kUnknownWord, "+25"},
      {"20:00 +05:60", {}, Unreadable::kUnknownWord, "+05:60"},
      {"0830", {}, Unreadable::kCompact},
      {"083000", {}, Unreadable::kCompact},
      {"2000", {}, Unreadable::kCompact},
      {"830p", {}, Unreadable::kCompact},
      {"0830 pm", {}, Unreadable::kCompact},
      {"20000", {}, Unreadable::kOutOfRange},
      // One or two digits alone may as well be a day, a count or a code.
      {"8", {}, Unreadable::kBareNumber},
      {" 14\t", {}, Unreadable::kBareNumber},
      {"\xd9\xa8", {}, Unreadable::kBareNumber},  // an Arabic-Indic 8
      {"T20", T(20), no},
      {"8 pm", T(20), no},
      {"12 noon", T(12), no},
      // Words some locale writes for a day period, that are as often
      // ordinals, units, codes or English words.
      {"2nd", {}, Unreadable::kLocaleWord},
      {"2 S", {}, Unreadable::kLocaleWord},
      {"4F", {}, Unreadable::kLocaleWord},
      {"2em", {}, Unreadable::kLocaleWord},
      {"8:05 to", {}, Unreadable::kLocaleWord},
      {"8:05 e", {}, Unreadable::kLocaleWord},
      {"8:05 vm.", {}, Unreadable::kLocaleWord},
      {"8:05 in the evening", T(20, 5), no},
      {"8:05 p. m.", T(20, 5), no},
      {"8:05 p.\xc2\xa0m.", T(20, 5), no},
      // Every field holds a digit.
      {"8::30 pm", {}, Unreadable::kEmptyField},
      {"8:30:", {}, Unreadable::kEmptyField},
      {"8: pm", {}, Unreadable::kEmptyField},
      {":30", {}, Unreadable::kEmptyField},
      {"PM", {}, Unreadable::kEmptyField},
      {"1:2:3:4", {}, Unreadable::kTooManyFields},
      {"8 noon", {}, Unreadable::kOutOfRange},
      {"8 XYZ", {}, Unreadable::kUnknownWord, "XYZ"},
      // An h between the hour and two digits of minutes, alone.
      {"8h30", T(8, 30), no},
      {"19h05", T(19, 5), no},
      {"8h3", {}, Unreadable::kUnknownWord, "h3"},
      {"8h30 pm", {}, Unreadable::kUnknownWord, "h30"},
      {"8:00 pm tomorrow night", {}, Unreadable::kUnknownWord, "tomorrow"},
      {"8:00 \xff", {}, Unreadable::kNotUtf8},
      {"8:00 \xed\xa0\x80", {}, Unreadable::kNotUtf8},  // a surrogate
      {"8:05\xc0\xa0pm", {}, Unreadable::kNotUtf8},      // a blank in an overlong form
      // A line's end left on a value is blank at its ends only.
      {"\r\n8:00 pm\r\n", T(20), no},
      {"8:00\npm", {}, Unreadable::kUnknownWord, "\npm"},
      {"13:05 am", {}, Unreadable::kHourOver12WithAm},
      {"14:30 AM", {}, Unreadable::kHourOver12WithAm},
      {"20:00 a.m.", {}, Unreadable::kHourOver12WithAm},
      {"13:05 pm", {}, Unreadable::kHourOver12WithPm},
  };
  for (const Case& c : cases) {
    const TimeReading read = ReadTime(c.text);
    EXPECT_EQ(read.time, c.time) << '"' << c.text << '"';
    // The reason and the word say something only when there is no time, so rows that are read skip
    // both.
    if (!c.time) {
      EXPECT_EQ(read.why, c.why) << '"' << c.text << '"';
      EXPECT_EQ(read.word, c.word) << '"' << c.text << '"';
    }
    // A blank text is an outcome apart from an unreadable one. No row here is blank, so the flag
    // has to stay false even where the reading fails.
    EXPECT_FALSE(read.blank);
  }
  // Zones kept or dropped, and digits alone when asked for.
  ReadOptions keep, drop, compact;
  keep.zones = ZonePolicy::kKeep;
  drop.zones = ZonePolicy::kDrop;
  compact.compact = true;
  // Offsets are minutes east of UTC, so "-0530" is -(5 * 60 + 30) = -330.
  const auto offset = [](int minutes) { return Zone::FromOffset(std::chrono::minutes(minutes)); };
  EXPECT_EQ(ParseTime("20:00Z", keep), T(20).WithZone(Zone::Utc()));
  EXPECT_EQ(ParseTime("20:00:00+02", keep), T(20).WithZone(offset(120)));
  EXPECT_EQ(ParseTime("8:00 pm -0530", keep), T(20).WithZone(offset(-330)));
  EXPECT_EQ(ParseTime("20:00 +05:30", keep), T(20).WithZone(offset(330)));
  // Zones written as names go by abbreviation, and their case does not matter: "utc" gives the
  // same zone as "UTC".
  EXPECT_EQ(ParseTime("20:00 utc", keep), T(20).WithZone(Zone::FromAbbreviation("UTC")));
  EXPECT_EQ(ParseTime("8:00 pm EST", keep)->zone()->Offset(), std::chrono::minutes(-300));
  // Dropping a zone leaves the time as written; it is not shifted by the offset.
  EXPECT_EQ(ParseTime("8:00 pm EST", drop), T(20));
  // The zone is part of the value, so 20:00Z and a plain 20:00 are different times.
  EXPECT_NE(ParseTime("20:00Z", keep), ParseTime("20:00"));
  // The same texts that are refused by default are read once compact is set. "830p" is hour 8,
  // minute 30 and pm, so 20:30; four digits are hour and minute, six have seconds as well, and
  // only those may carry a fraction.
  for (auto [text, time] : {std::pair{"0830", T(8, 30)},
                            {"083000", T(8, 30)},
                            {"2000", T(20)},
                            {"830p", T(20, 30)},
                            {"0830 pm", T(20, 30)},
                            {"083000.25", N(8, 30, 0, 250000000)},
                            {"8", T(8)},
                            {"\xd9\xa8", T(8)}}) {
    EXPECT_EQ(ParseTime(text, compact), time) << text;
  }
  // A locale's own words read under it; an hour alone after a date.
  ReadOptions swedish, sango, dated;
  // The words "em" and "nd" are refused above for want of a locale. With Swedish or Sango given
  // they are day periods, pm and am, so "8:05 em" is 20:05 and "2 ND" is 02:00.
  swedish.locale = Locale::Find("sv");
  sango.locale = Locale::Find("sg");
  dated.dates = DatePolicy::kKeep;
  EXPECT_EQ(ParseTime("8:05 em", swedish), T(20, 5));
  EXPECT_EQ(ParseTime("2 ND", sango), T(2));
  // A locale's own words do not get round the check of the encoding: the overlong blank is still
  // reported as bad UTF-8.
  EXPECT_EQ(ReadTime("8:05\xc0\xa0pm", swedish).why, Unreadable::kNotUtf8);
  // A lone 8 is refused as a bare number, but after a date it can only be the hour. The result is
  // the time alone; the date is not part of a TimeOfDay.
  EXPECT_EQ(ParseTime("2024-03-01 8", dated), T(8));
  // The fraction would stand on the minutes of 08:30, so it is refused here as it is in "08:15.5".
  EXPECT_EQ(ParseTime("0830.5", compact), std::nullopt);
  // The program's own reading reads none of the new forms.
  for (const char* text : {"08:15:30.5", "24:00", "T08:30"})
    EXPECT_EQ(ParseTime(text, {Reading::kProgram}), std::nullopt);
}

TEST(ReadWordAfterTime, TheSafeReadingsDayPeriodsAndLoneLetters) {
  ReadOptions korean;
  korean.locale = Locale::Find("ko");
  // One letter, with or without a point, is kept apart from a full am or pm, so a caller can treat
  // the weaker sign differently. "noon" counts as other although ParseTime reads it, so kOther
  // does not mean that the safe reading refuses the word.
  const std::pair<const char*, WordAfterTime> cases[] = {
      {"pm", WordAfterTime::kDayPeriod},   {"P.M.", WordAfterTime::kDayPeriod}, {"pm.", WordAfterTime::kDayPeriod},
      {"p.m", WordAfterTime::kDayPeriod},  {"AM", WordAfterTime::kDayPeriod},   {"a", WordAfterTime::kLetter},
      {"P", WordAfterTime::kLetter},       {"p.", WordAfterTime::kLetter},      {"pmm", WordAfterTime::kOther},
      {"noon", WordAfterTime::kOther},     {"b", WordAfterTime::kOther},        {"", WordAfterTime::kOther},
      {"\xec\x98\xa4\xed\x9b\x84", WordAfterTime::kOther},  // Korean's pm, with no locale
  };
  for (const auto& [word, kind] : cases) EXPECT_EQ(ReadWordAfterTime(word), kind) << '"' << word << '"';
  EXPECT_EQ(ReadWordAfterTime("\xec\x98\xa4\xed\x9b\x84", korean), WordAfterTime::kDayPeriod);
  // The locale adds its words to the common ones; am and pm still count under Korean.
  EXPECT_EQ(ReadWordAfterTime("pm", korean), WordAfterTime::kDayPeriod);
}

TEST(FormatTime, FractionsAndZones) {
  // In order: the clock, the fields, whether the hour goes without a leading zero, and the digits
  // of the fraction.
  const TimeFormat hms24{Clock::k24Hour, Fields::kHourMinuteSecond, false, 3};
  const TimeFormat hm12{Clock::k12Hour, Fields::kHourMinute, true, 3};
  ReadOptions keep;
  keep.zones = ZonePolicy::kKeep;
  EXPECT_EQ(FormatTime(N(23, 59, 59, 999600000), hms24).view(), "23:59:59.999");  // cut, never rounded
  // A default format is the 24-hour clock with seconds and no fraction, so the nanoseconds are
  // left out and do not round the time up to midnight.
  EXPECT_EQ(FormatTime(N(23, 59, 59, 999600000), TimeFormat{}).view(), "23:59:59");
  // Five nanoseconds need the zeros in front to keep their place: .000000005, not .5.
  EXPECT_EQ(FormatTime(N(8, 0, 0, 5), {Clock::k24Hour, Fields::kHourMinuteSecond, false, 9}).view(),
            "08:00:00.000000005");
  EXPECT_EQ(FormatTime(N(8, 0, 0, 5), hm12).view(), "8:00 am");  // no seconds, no fraction
  // The fraction is written with all its digits even when it is zero. Z follows the time directly,
  // while the offsets and abbreviations below come after a blank.
  EXPECT_EQ(FormatTime(*ParseTime("20:00Z", keep), hms24).view(), "20:00:00.000Z");
  // An offset's hour needs two digits: "+5:30" is refused even where zones are kept, while
  // "-05:30" on the next line is read.
  EXPECT_EQ(ParseTime("20:00 +5:30", keep), std::nullopt);
  EXPECT_EQ(FormatTime(*ParseTime("20:00 -05:30", keep), hm12).view(), "8:00 pm -05:30");
  EXPECT_EQ(FormatTime(*ParseTime("8:00 pm est", keep), TimeFormat{}).view(), "20:00:00 EST");
  // Has each optional part at once, fraction, day period and zone, and pins their order.
  EXPECT_EQ(FormatTime(*ParseTime("12:59:59.999999999 pm +05:30", keep),
                       {Clock::k12Hour, Fields::kHourMinuteSecond, false, 9})
                .view(),
            "12:59:59.999999999 pm +05:30");
  // The end of the day has no number of its own on the 12-hour clock, so it is written like
  // midnight. The 24-hour clock keeps it apart as 24.
  EXPECT_EQ(FormatTime(T(24), {Clock::k12Hour, Fields::kHourMinute, false}).view(), "12:00 am");
  EXPECT_EQ(FormatTime(T(24), {Clock::k24Hour, Fields::kHour, false}).view(), "24");
}

TEST(TimeFormat, FromCodesAndAnswers) {
  constexpr Clock k12 = Clock::k12Hour, k24 = Clock::k24Hour;
  constexpr Fields h = Fields::kHour, hm = Fields::kHourMinute, hms = Fields::kHourMinuteSecond;
  // Codes 1 to 3 stand for hour, minute and second detail with a padded hour; 5 to 7 are the same
  // three without the padding. Between them, 4 names no format.
  static_assert(FormatFromCode(7, k24) == TimeFormat{k24, hms, true});
  static_assert(!FormatFromCode(4, k24) && !FormatFromCode(0, k12) && !FormatFromCode(-1, k12));
  struct Case {
    std::string answer;
    // Hence the double braces in the rows: the outer pair is the optional and the inner the
    // format. A single empty pair means that the answer gives none.
    std::optional<TimeFormat> format;
  };
  // An m of either case, before or after the number, picks the 24-hour clock. Fractions round to
  // the nearest whole, ties to the even one: "2.5" becomes 2, "2.5000000000000001" becomes 3, and
  // "3.5" becomes 4, which has no format. Numbers past 7 are not refused as such: 8 acts as 3 and
  // 12 as 7.
  const Case cases[] = {
      {"3", {{k12, hms, false}}},
      {"3M", {{k24, hms, false}}},
      {"m3", {{k24, hms, false}}},
      {"3 m", {{k24, hms, false}}},
      {"mmm3", {{k24, hms, false}}},
      {"7", {{k12, hms, true}}},
      {"2m", {{k24, hm, false}}},
      {"1", {{k12, h, false}}},
      {"5M", {{k24, h, true}}},
      {"6", {{k12, hm, true}}},
      {"", {}},
      {"M", {}},
      {"x", {}},
      {"2.5", {{k12, hm, false}}},
      {"3.5", {}},
      {"-1m", {}},
      {"8", {{k12, hms, false}}},
      {"12M", {{k24, hms, true}}},
      {"&H3", {{k12, hms, false}}},
      {"  6m", {{k24, hm, true}}},
      {"2.5000000000000001", {{k12, hms, false}}},
      {"99999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFromAnswer(c.answer), c.format) << '"' << c.answer << '"';
}

TEST(FormatTime, RendersOnEitherClock) {
  const TimeFormat hms24 = *FormatFromAnswer("3M"), h12 = *FormatFromAnswer("5");
  EXPECT_EQ(FormatTime(T(20), hms24).view(), "20:00:00");
  EXPECT_EQ(FormatTime(T(12, 59, 59), *FormatFromCode(3, Clock::k12Hour)).view(), "12:59:59 pm");
  EXPECT_EQ(FormatTime(T(0), h12).view(), "12 am");
  EXPECT_EQ(FormatTime(T(24), hms24).view(), "24:00:00");
  EXPECT_EQ(FormatTime(T(24), h12).view(), "12 am");
  // A time is a value: equal times render alike, however they were read.
  // Converting by the program's reading writes them as the program does.
  const TimeFormat hms12 = *FormatFromAnswer("3");
  EXPECT_EQ(FormatTime(*ParseTime("13:05", {Reading::kProgram}), hms12).view(), "01:05:00 pm");
  EXPECT_EQ(FormatTime(*ParseTime("0 pm", {Reading::kProgram}), hms12).view(), "12:00:00 pm");
  // Formatting the parsed value gives "01:05:00 pm" above, but here the hour stays as written,
  // with am for want of a pm. A caller who needs the program's exact text therefore has to convert
  // in one step; parsing and then formatting loses how the text was written.
  EXPECT_EQ(ConvertTime("13:05", hms12, {Reading::kProgram}).text.view(), "13:05:00 am");
  EXPECT_EQ(ConvertTime("0 pm", hms12, {Reading::kProgram}).text.view(), "00:00:00 pm");
  EXPECT_EQ(FormatTime(*ParseTime("0 pm"), hms12).view(), "12:00:00 pm");
  // A field count no enumerator names acts as the nearest one.
  EXPECT_EQ(FormatTime(T(8, 5, 9), TimeFormat{Clock::k24Hour, Fields(9), false}).view(), "08:05:09");
  EXPECT_EQ(FormatTime(T(8, 5, 9), TimeFormat{Clock::k24Hour, Fields(0), false}).view(), "08");
}

TEST(FormatTime, WritesNoMoreThanTheRoomGiven) {
  const TimeFormat hms12 = *FormatFromAnswer("3");
  for (std::size_t room = 0; room <= 16; ++room) {
    // Room for the largest case, 16, and one marker byte on either side of it.
    char out[18];
    std::fill(std::begin(out), std::end(out), '#');
    const FormatToResult r = FormatTimeTo(out + 1, room, T(20, 5, 9), hms12);
    // The size is that of the whole text, however little was written, so a caller sees that the
    // text was cut when size is greater than the room given.
    EXPECT_EQ(r.size, 11u);
    // The returned pointer is one past the last character written. With room 5 that is 5
    // characters, "08:05"; with room 16 it is all 11.
    EXPECT_EQ(r.out - (out + 1), std::ptrdiff_t(std::min<std::size_t>(room, 11)));
    EXPECT_EQ(std::string(out + 1, r.out), std::string("08:05:09 pm").substr(0, room));
    EXPECT_EQ(out[0], '#');
    // The first byte past the written text keeps its marker, so no terminating null is added. With
    // room 0 this is the very first byte of the output.
    EXPECT_EQ(out[1 + std::min<std::size_t>(room, 11)], '#') << room;
  }
}

TEST(ConvertTime, OutcomeIsTyped) {
  const TimeFormat hms24 = *FormatFromAnswer("3M");
  struct Case {
    std::string text;
    Reading reading;
    ConvertStatus status;
    std::string text_out;
  };
  // Blank text is missing for the safe reading, not unreadable, so callers can tell an empty value
  // from a bad one. The program's reading has no such outcome for "", which it converts as
  // midnight.
  const Case cases[] = {
      {"8:00 pm", Reading::kSafe, ConvertStatus::kConverted, "20:00:00"},
      {"12:30", Reading::kSafe, ConvertStatus::kConverted, "12:30:00"},
      {"12:30", Reading::kProgram, ConvertStatus::kConverted, "00:30:00"},
      {"8 XYZ", Reading::kSafe, ConvertStatus::kUnreadable, ""},
      {"25:00", Reading::kProgram, ConvertStatus::kUnreadable, ""},
      {" \t", Reading::kSafe, ConvertStatus::kMissing, ""},
      {"", Reading::kProgram, ConvertStatus::kConverted, "00:00:00"},
  };
  for (const Case& c : cases) {
    const Conversion converted = ConvertTime(c.text, hms24, {c.reading});
    EXPECT_EQ(converted.status, c.status) << '"' << c.text << '"';
    EXPECT_EQ(converted.text.view(), c.text_out) << '"' << c.text << '"';
    EXPECT_EQ(bool(converted), c.status == ConvertStatus::kConverted) << '"' << c.text << '"';
    char out[TimeText::kCapacity];
    // The form that writes into a caller's buffer has to reach the same outcome as the one above.
    // When nothing is converted its end pointer stays at the start, so the string built from it is
    // empty.
    const ConvertToResult to = ConvertTimeTo(out, sizeof out, c.text, hms24, {c.reading});
    EXPECT_EQ(to.status, c.status);
    EXPECT_EQ(std::string(out, to.out), c.text_out);
  }
  EXPECT_EQ(ConvertTime("8.30 pm", hms24, {Reading::kSafe, "."}).text.view(), "20:30:00");
}

// What a locale writes in a pattern's place comes from its directives, not
// from its text: "%%p" is text, and %H beside %p keeps the 24-hour clock.
// Where a pattern is laid out as a format is, the two write the same.
TEST(TimePattern, TheClockAndFieldsOfItsDirectives) {
  // All nine fraction digits differ, so a fraction cut to the wrong length or taken from the wrong
  // end would show.
  const TimeOfDay time = *ParseTime("20:05:09.987654321");
  struct Case {
    std::string_view pattern;
    TimeFormat format;
    // True where the pattern's own text matches the layout of the format, so both can be rendered
    // and compared: "%-I:%M %P" and its format both write "8:05 pm". Where it is false, only the
    // derived format is checked.
    bool laid_out_as_format;
  };
  // With several directives the finest detail decides: "%N" beside "%3N" gives nine digits, and
  // "%M:%S" without an hour still counts as hour, minute and second. "%p" alone implies the
  // 12-hour clock, but an hour directive outweighs it.
  const Case cases[] = {
      {"%H:%M:%S", {Clock::k24Hour, Fields::kHourMinuteSecond, false, 0}, true},
      {"%-I:%M %P", {Clock::k12Hour, Fields::kHourMinute, true, 0}, true},
      {"%I %P", {Clock::k12Hour, Fields::kHour, false, 0}, true},
      {"%-H:%M:%S.%3N", {Clock::k24Hour, Fields::kHourMinuteSecond, true, 3}, true},
      {"%T.%f", {Clock::k24Hour, Fields::kHourMinuteSecond, false, 6}, true},
      {"%R", {Clock::k24Hour, Fields::kHourMinute, false, 0}, true},
      {"%H:%M %%p", {Clock::k24Hour, Fields::kHourMinute, false, 0}, false},
      {"%H:%M %p", {Clock::k24Hour, Fields::kHourMinute, false, 0}, false},
      {"%%I %H", {Clock::k24Hour, Fields::kHour, false, 0}, false},
      {"%%-H %H|%%S", {Clock::k24Hour, Fields::kHour, false, 0}, false},
      {"%p", {Clock::k12Hour, Fields::kHour, false, 0}, false},
      {"%M:%S %N %3N", {Clock::k24Hour, Fields::kHourMinuteSecond, false, 9}, false},
      {"%-I.%M%P %z", {Clock::k12Hour, Fields::kHourMinute, true, 0}, false},
  };
  for (const Case& c : cases) {
    const PatternReading read = ReadPattern(c.pattern);
    ASSERT_TRUE(read.pattern) << c.pattern;
    EXPECT_EQ(read.pattern->Format(), c.format) << c.pattern;
    if (c.laid_out_as_format) {
      EXPECT_EQ(FormatTime(time, *read.pattern).view(), FormatTime(time, c.format).view()) << c.pattern;
    }
  }
}

TEST(TimePattern, DirectivesZonesAndErrors) {
  ReadOptions keep;
  keep.zones = ZonePolicy::kKeep;
  struct Case {
    std::string_view pattern, text, written;
  };
  // The zone directives differ in form. "%z" writes an offset without a colon and "%:z" with one.
  // "%Z" writes the name, UTC for a Z, and falls back to the offset where the zone has no name. A
  // fraction is cut to the digits asked for, so .9876 gives 987.
  const Case cases[] = {
      {"%H:%M", "8:05 pm", "20:05"},
      {"%-I.%M%P", "8:05 pm", "8.05pm"},
      {"%I %p", "00:30", "12 AM"},
      {"%H|%I|%p", "24:00", "24|12|AM"},  // the end of the day is 12 am
      {"%T.%3N %z", "20:00:00.9876-0530", "20:00:00.987 -0530"},
      {"%R%:z", "20:00Z", "20:00+00:00"},
      {"%R %Z", "8 pm est", "20:00 EST"},
      {"%R %Z", "20:00Z", "20:00 UTC"},
      {"%R %Z", "20:00+05:30", "20:00 +05:30"},
      {"%R %Z|%z", "20:00", "20:00 |"},  // no zone, nothing written
      {"100%% at %-H", "8 am", "100% at 8"},
  };
  for (const Case& c : cases) {
    const PatternReading read = ReadPattern(c.pattern);
    ASSERT_TRUE(read.pattern) << c.pattern;
    EXPECT_EQ(ConvertTime(c.text, *read.pattern, keep).text.view(), c.written) << c.pattern;
    // Looking for the bare letter is enough because no pattern in the table has a z in its plain
    // text.
    EXPECT_EQ(read.pattern->WritesZone(), c.pattern.find('z') != std::string_view::npos ||
                                              c.pattern.find('Z') != std::string_view::npos);
  }
  const struct {
    std::string_view pattern;
    PatternError error;
    // The text from the percent sign up to the character that cannot be read, so "%0N" is reported
    // as "%0". It stays empty when the pattern as a whole is refused.
    std::string_view directive;
  } refused[] = {
      {"%H:%Q", PatternError::kUnknownDirective, "%Q"}, {"%H%", PatternError::kUnknownDirective, "%"},
      {"%-p", PatternError::kUnknownDirective, "%-p"},  {"%0N", PatternError::kUnknownDirective, "%0"},
      {"%:H", PatternError::kUnknownDirective, "%:H"},  {"at %%", PatternError::kNoField, ""},
      {"%z", PatternError::kNoField, ""},
  };
  for (const auto& r : refused) {
    const PatternReading read = ReadPattern(r.pattern);
    EXPECT_FALSE(read.pattern) << r.pattern;
    EXPECT_EQ(read.error, r.error) << r.pattern;
    EXPECT_EQ(read.directive, r.directive) << r.pattern;
  }
  // What a pattern writes always fits a TimeText.
  EXPECT_EQ(ReadPattern(std::string(65, 'x') + "%H").error, PatternError::kTooLong);
  // Eleven "%N" are 22 characters of pattern but write 11 * 9 = 99 digits, so the length of what
  // is written has to be limited as well as the plain text.
  std::string nines;
  for (int i = 0; i < 11; ++i) nines += "%N";
  EXPECT_EQ(ReadPattern(nines).error, PatternError::kTooLong);
  // Fifteen offsets of six characters and a two-digit hour come to 92 and are accepted; one more
  // "%Z" makes 98 and is refused. ReadPattern decides this before any time is known, so it has to
  // count a directive at its widest.
  std::string widest;
  for (int i = 0; i < 15; ++i) widest += "%Z";
  widest += "%H";
  ASSERT_TRUE(ReadPattern(widest).pattern);
  EXPECT_EQ(ConvertTime("20:00+05:30", *ReadPattern(widest).pattern, keep).text.size(), 15 * 6 + 2);
  EXPECT_EQ(ReadPattern(widest + "%Z").error, PatternError::kTooLong);
}

// The version string and the three numbers are separate definitions; this fails when one is
// changed without the other.
TEST(Version, IsTheProjects) {
  EXPECT_EQ(std::string(kVersion), std::to_string(AMBRELON_VERSION_MAJOR) + "." +
                                       std::to_string(AMBRELON_VERSION_MINOR) + "." +
                                       std::to_string(AMBRELON_VERSION_PATCH));
}

// A line's end left on a text ("8:05 pm\r" from a CR LF file) is blank at
// either end of it, in a locale's own reading as in the default one, and
// after a date as alone.
TEST(ReadTime, LineEndsAreBlankInEveryReading) {
  struct Case {
    const char* locale;
    std::string text;
  };
  const Case cases[] = {
      {"ko", "오후 8:05"},           {"de", "20:05 Uhr"},           {"ff-Latn-GM", "\u00a0\t\u00a0\u0660"},
      {"es", "8:05\u00a0p.\u00a0m."}, {"en", "8:05 PM"},             {"ar", "٨:٠٥ م"},
  };
  for (const Case& c : cases) {
    ReadOptions options;
    options.locale = Locale::Find(c.locale);
    // Without this, a tag that is not found would leave the options with no locale, and the test
    // would quietly check the default reading instead.
    ASSERT_TRUE(options.locale) << c.locale;
    // The expected result is whatever the bare text gives, so the loop below checks that line ends
    // change nothing, not which time is read.
    const std::optional<TimeOfDay> alone = ReadTime(c.text, options).time;
    for (const std::string& ended : {c.text + "\r", c.text + "\r\n", "\r" + c.text, "\n" + c.text + "\r"}) {
      EXPECT_EQ(ReadTime(ended, options).time, alone) << c.locale << " " << c.text;
      ReadOptions dated = options;
      dated.dates = DatePolicy::kKeep;
      // The comparison is false or true, so substr starts at 0 or 1 and drops a leading line end.
      // It would otherwise stand between the date and the time, where it is not blank: only the
      // ends of the whole text may hold one.
      EXPECT_EQ(ReadTime("2024-03-01 " + ended.substr(ended[0] == '\r' || ended[0] == '\n'), dated).time,
                ReadTime("2024-03-01 " + c.text, dated).time)
          << c.locale << " " << c.text;
    }
  }
}

}  // namespace
}  // namespace ambrelon
