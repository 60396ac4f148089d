/*
 * Checks the functions that turn a clock text into military or standard time, first against tables
 * of expected results and then against fields built with FormatNumber. The renderers may change
 * the text they are given, so each call gets its own copy. FormatTimeLine takes its mode and
 * format code from two globals, which its test sets before each call and puts back to 0 at the end
 * for whatever runs next.
 */
#include "clock_render.h"

#include <gtest/gtest.h>

#include <string>

#include "number.h"
#include "time_line.h"

namespace ambrelon::program {
using detail::FormatNumber;
namespace {

struct RenderCase {
  std::int32_t code;
  std::string text, military, standard;
};

TEST(ClockRenderers, Table) {
  // A readable time with code 0 or 4 has no fields, yet standard time keeps the designator; an
  // unreadable one such as 25:00 gives nothing at all. Code 8 gives the form of 3, and 12 that of
  // 7. A bare 12 counts as midnight.
  const RenderCase cases[] = {
      {3, "00:00:00", "00:00:00", "12:00:00 am"},
      {3, "8:00 pm", "20:00:00", "08:00:00 pm"},
      {3, "8:56 am", "08:56:00", "08:56:00 am"},
      {3, "12 pm", "12:00:00", "12:00:00 pm"},
      {3, "3p", "15:00:00", "03:00:00 pm"},
      {5, "00:00:00", "0", "12 am"},
      {5, "8:00 pm", "20", "8 pm"},
      {5, "8:56 am", "8", "8 am"},
      {5, "12 pm", "12", "12 pm"},
      {5, "3p", "15", "3 pm"},
      {6, "00:00:00", "0:00", "12:00 am"},
      {6, "8:00 pm", "20:00", "8:00 pm"},
      {6, "8:56 am", "8:56", "8:56 am"},
      {6, "12 pm", "12:00", "12:00 pm"},
      {6, "3p", "15:00", "3:00 pm"},
      {0, "8:56 am", "", " am"},
      {4, "8:00 pm", "", " pm"},
      {-1, "8:00 pm", "", " pm"},
      {-8, "8:00 pm", "", " pm"},
      {1, "12 am", "00", "12 am"},
      {2, "0 pm", "12:00", "00:00 pm"},
      {3, "13:05", "13:05:00", "13:05:00 am"},
      {7, "00:00:00", "0:00:00", "12:00:00 am"},
      {8, "8:56 am", "08:56:00", "08:56:00 am"},
      {12, "8:56 am", "8:56:00", "8:56:00 am"},
      {3, "12", "00:00:00", "12:00:00 am"},
      {3, "25:00", "", ""},
      {0, "25:00", "", ""},
  };
  for (const RenderCase& c : cases) {
    std::string for_military = c.text;
    std::string for_standard = c.text;
    EXPECT_EQ(FormatMilitary(for_military, c.code), c.military) << c.code << " \"" << c.text << '"';
    EXPECT_EQ(FormatStandard(for_standard, c.code), c.standard) << c.code << " \"" << c.text << '"';
  }
}

TEST(ClockRenderers, SeparatorGovernsReadingOnly) {
  std::string dotted = "8.30";
  // The dot is needed to read the text, but the result still has colons.
  EXPECT_EQ(FormatMilitary(dotted, 3, "."), "08:30:00");
  std::string colon = "8:30";
  EXPECT_EQ(FormatMilitary(colon, 3, "."), "");
  // An empty separator is kept, not defaulted to ":".
  std::string with_colon = "8:30";
  EXPECT_EQ(FormatStandard(with_colon, 3, ""), "");
  std::string changed = "8:56 am";
  FormatStandard(changed, 3);
  // The call took the designator off the caller's own string.
  EXPECT_EQ(changed, "8:56");
}

// Every valid time, written field by field with FormatNumber's masks.
TEST(ClockRenderers, FieldsAreFormatNumberOfEachValue) {
  for (std::int32_t hour = 0; hour < 24; ++hour) {
    for (std::int32_t minute = 0; minute < 60; ++minute) {
      // One second per minute keeps this to 1440 times, and every second still occurs in each
      // hour. 13:05 gets (91 + 5) % 60 = 36.
      const std::int32_t second = (hour * 7 + minute) % 60;
      const std::string text =
          TextConcat(std::to_string(hour), ":", std::to_string(minute), ":", std::to_string(second));
      const std::string minutes_seconds = TextConcat(":", FormatNumber(minute, "00"), ":", FormatNumber(second, "00"));
      // Without a designator 12 is read as midnight, so military time shows 00, while standard
      // time shows 12 for both 0 and 12.
      const std::int32_t military_hour = hour == 12 ? 0 : hour;
      std::string for_military = text, for_short = text, for_standard = text;
      ASSERT_EQ(FormatMilitary(for_military, 3), FormatNumber(military_hour, "00") + minutes_seconds) << text;
      ASSERT_EQ(FormatMilitary(for_short, 7), FormatNumber(military_hour, "0") + minutes_seconds) << text;
      ASSERT_EQ(FormatStandard(for_standard, 3), FormatNumber(hour == 0 ? 12 : hour, "00") + minutes_seconds + " am")
          << text;
    }
  }
}

struct LineCase {
  std::int32_t mode, code;
  std::string text, line;
};

TEST(FormatTimeLine, FollowsTheSettings) {
  // Modes -1 and 1 both give military time and 0 gives standard. The line break comes only with a
  // result: an empty one stays empty.
  const LineCase cases[] = {
      {-1, 2, "8:00 pm", "\r\n20:00"}, {-1, 3, "25:00", ""},   {0, 3, "25:00", ""},
      {0, 0, "8:56 am", "\r\n am"},    {-1, 0, "8:56 am", ""}, {0, 7, "3p", "\r\n3:00:00 pm"},
      {1, 7, "3p", "\r\n15:00:00"},
  };
  for (const LineCase& c : cases) {
    gMilitaryMode = c.mode;
    gFormatCode = c.code;
    std::string text = c.text;
    EXPECT_EQ(FormatTimeLine(text), c.line) << c.mode << '/' << c.code << " \"" << c.text << '"';
  }
  gMilitaryMode = 0;
  gFormatCode = 0;
}

}  // namespace
}  // namespace ambrelon::program
