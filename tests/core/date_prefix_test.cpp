// Where a date before a time ends, and the texts that only look like one.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>
#include <ambrelon/pattern.h>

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

TEST(DatePrefix, ConversionsKeepOrDropTheDateAsItCame) {
  const TimeFormat hour_minute{Clock::k24Hour, Fields::kHourMinute, false};
  // An empty converted text picks the refusal branch below, and only there is why compared; its {}
  // in the other rows is a filler.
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
  };
  // A kept date comes back with its own gap, as the two blanks in "3/1/2024  20:05" show, but
  // blanks around the whole text go. Each row is then converted again through a pattern of the
  // same fields, where the written text is compared and the reason is not.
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

// The text is 10 + 90 + 5 = 105 bytes, of which a kept date and its blanks take 100 before the
// time is written. Dropping the date converts the very same text, so it is the length of the
// result that refuses it, not that of the input.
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
