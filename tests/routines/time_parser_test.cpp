/*
 * Runs ParseTimeText over accepted and refused times, checking its verdict, the text it leaves in
 * the caller's string and, for accepted ones, the four numbers. The edited text is checked for
 * refused times as well, because the designator is cut off whether or not the rest can be read.
 */
#include "time_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace ambrelon::program {
namespace {

using namespace std::string_literals;

struct ParseCase {
  std::string text;
  bool valid;
  // The offset is kept apart from the hour: "8:00 pm" gives 8 and 12. The two can't simply be
  // added, as "12 pm" gives 12 and 12, and "0:15 am" gives hour 12 with offset 0.
  std::int32_t hour, minute, second, offset;
  std::string left_behind;  // the caller's text after the call
};

TEST(ParseTimeText, Table) {
  // The text is cut at its first blank, so " 8:00" is left empty and reads as zeros, just like "".
  // A tab is no blank: "8:00\tpm" loses only its designator, and the tab left after the minutes
  // makes the time unreadable.
  const ParseCase cases[] = {
      {"00:00:00", true, 0, 0, 0, 0, "00:00:00"},
      {"8:00 pm", true, 8, 0, 0, 12, "8:00"},
      {"8:56 am", true, 8, 56, 0, 0, "8:56"},
      {"12 pm", true, 12, 0, 0, 12, "12"},
      {"3p", true, 3, 0, 0, 12, "3"},
      {"0:15 am", true, 12, 15, 0, 0, "0:15"},
      {"13:05", true, 13, 5, 0, 0, "13:05"},
      {"", true, 0, 0, 0, 0, ""},
      {"PM", true, 0, 0, 0, 12, ""},
      {"am", true, 12, 0, 0, 0, ""},
      {"P", true, 0, 0, 0, 12, ""},
      {"8:00PM", true, 8, 0, 0, 12, "8:00"},
      {"8:00 P", true, 8, 0, 0, 12, "8:00"},
      {"8:00p", true, 8, 0, 0, 12, "8:00"},
      {"12 AM", true, 12, 0, 0, 0, "12"},
      {"0 AM", true, 12, 0, 0, 0, "0"},
      {"0 PM", true, 0, 0, 0, 12, "0"},
      {"8:00 A.M.", true, 8, 0, 0, 0, "8:00"},
      {"8:00 xyz", true, 8, 0, 0, 0, "8:00"},
      {"13:05 am", true, 13, 5, 0, 0, "13:05"},
      {"8:00   pm  ", true, 8, 0, 0, 12, "8:00"},
      {"8::", true, 8, 0, 0, 0, "8::"},
      {"8:5", true, 8, 5, 0, 0, "8:5"},
      {"08:05:09", true, 8, 5, 9, 0, "08:05:09"},
      {" 8:00", true, 0, 0, 0, 0, ""},
      {"23:59:59", true, 23, 59, 59, 0, "23:59:59"},
      {"13:05 pm", false, 0, 0, 0, 0, "13:05"},
      {"8:60", false, 0, 0, 0, 0, "8:60"},
      {"8.30", false, 0, 0, 0, 0, "8.30"},
      {"1:2:3:4", false, 0, 0, 0, 0, "1:2:3:4"},
      {"-1:00", false, 0, 0, 0, 0, "-1:00"},
      {"24:00", false, 0, 0, 0, 0, "24:00"},
      {"23:60", false, 0, 0, 0, 0, "23:60"},
      {"8:00:60", false, 0, 0, 0, 0, "8:00:60"},
      {"99999999999", false, 0, 0, 0, 0, "99999999999"},
      {"8\0:00"s, false, 0, 0, 0, 0, "8\0:00"s},
      {"8:00\tpm", false, 0, 0, 0, 0, "8:00\t"},
  };
  for (const ParseCase& c : cases) {
    std::string text = c.text;
    // -7 is expected nowhere in the table, so an output left unwritten by a successful call shows
    // up as a mismatch.
    std::int32_t hour = -7, minute = -7, second = -7, offset = -7;
    const Truth result = ParseTimeText(text, ":", hour, minute, second, offset);
    EXPECT_EQ(result, c.valid ? kTrue : kFalse) << '"' << c.text << '"';
    EXPECT_EQ(text, c.left_behind) << '"' << c.text << '"';
    if (c.valid && result == kTrue) {
      EXPECT_EQ(hour, c.hour) << '"' << c.text << '"';
      EXPECT_EQ(minute, c.minute) << '"' << c.text << '"';
      EXPECT_EQ(second, c.second) << '"' << c.text << '"';
      EXPECT_EQ(offset, c.offset) << '"' << c.text << '"';
    }
  }
}

TEST(ParseTimeText, OtherSeparators) {
  // These start unset, so ASSERT_EQ has to end the test on a refused call before they are read.
  std::int32_t hour, minute, second, offset;
  std::string dotted = "8.30";
  ASSERT_EQ(ParseTimeText(dotted, ".", hour, minute, second, offset), kTrue);
  EXPECT_EQ(hour, 8);
  EXPECT_EQ(minute, 30);

  // An empty separator leaves digits only, read as one field.
  std::string digits = "7";
  ASSERT_EQ(ParseTimeText(digits, "", hour, minute, second, offset), kTrue);
  EXPECT_EQ(hour, 7);
  std::string colon = "8:30";
  EXPECT_EQ(ParseTimeText(colon, "", hour, minute, second, offset), kFalse);
}

}  // namespace
}  // namespace ambrelon::program
