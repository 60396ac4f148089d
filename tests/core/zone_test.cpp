// Zones after a time as people write them: offsets after UTC or GMT, the
// names of North American time, parentheses, and the abbreviations no
// reading can choose between.
#include <gtest/gtest.h>

#include <ambrelon/format.h>
#include <ambrelon/pattern.h>
#include <ambrelon/time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ambrelon {
namespace {

using namespace std::chrono_literals;

ReadOptions With(ZonePolicy zones) {
  ReadOptions options;
  options.zones = zones;
  return options;
}

// Each text with --zone keep: as 3M writes it, or refused and why. A text
// kept is refused as having a zone by default and read without it under
// drop.
TEST(Zones, ReadKeptDroppedAndRefused) {
  struct Case {
    std::string_view text;
    std::string_view kept;  // empty: refused
    Unreadable why = Unreadable::kNotATime;
  };
  const Case cases[] = {
      // The names of North American time, in any case, as written.
      {"23:00 ET", "23:00:00 ET"},
      {"9 pm CT", "21:00:00 CT"},
      {"6:15 mt", "06:15:00 MT"},
      {"10:30 pm (pt)", "22:30:00 PT"},
      {"23:00ET", "23:00:00 ET"},
      // Offsets after UTC and GMT, the hour in one digit or two.
      {"8:00 UTC+2", "08:00:00+02:00"},
      {"8:00 UTC-5", "08:00:00-05:00"},
      {"8:00 utc+02:00", "08:00:00+02:00"},
      {"8:00 (UTC+02:00)", "08:00:00+02:00"},
      {"10:30 (gmt-2:30)", "10:30:00-02:30"},
      {"8:00 GMT+5:30", "08:00:00+05:30"},
      {"8:00 GMT+0530", "08:00:00+05:30"},
      {"8:00 UTC+0", "08:00:00+00:00"},
      {"8:00 GMT-18", "08:00:00-18:00"},
      {"8 pm UTC+14", "20:00:00+14:00"},
      // Today's forms, now also in parentheses.
      {"8:00 (EST)", "08:00:00 EST"},
      {"8:00 (+05:30)", "08:00:00+05:30"},
      {"8:00 (UTC)", "08:00:00 UTC"},
      {"8:00 UTC", "08:00:00 UTC"},
      // Out of range, or no offset's shape: a word it does not know.
      {"8:00 UTC+25", "", Unreadable::kUnknownWord},
      {"8:00 GMT+5:75", "", Unreadable::kUnknownWord},
      {"8:00 GMT+18:01", "", Unreadable::kUnknownWord},
      {"8:00 UTC+", "", Unreadable::kUnknownWord},
      {"8:00 UTC+123", "", Unreadable::kUnknownWord},
      {"8:00 UTC+5:3", "", Unreadable::kUnknownWord},
      {"8:00 UTC 2", "", Unreadable::kUnknownWord},
      {"8:00 +5", "", Unreadable::kUnknownWord},  // a bare sign takes two digits, as before
      {"8:00 (EST", "", Unreadable::kUnknownWord},
      {"8:00 ((EST))", "", Unreadable::kUnknownWord},
      {"8:00 ()", "", Unreadable::kUnknownWord},
      {"8:00 EST)", "", Unreadable::kUnknownWord},
      // Abbreviations written for more than one zone.
      {"8:00 IST", "", Unreadable::kAmbiguousZone},
      {"8:00 pm bst", "", Unreadable::kAmbiguousZone},
      {"8:00 (AST)", "", Unreadable::kAmbiguousZone},
      {"20:00 SST", "", Unreadable::kAmbiguousZone},
      {"20:00 GST", "", Unreadable::kAmbiguousZone},
      {"20:00 AMT", "", Unreadable::kAmbiguousZone},
      // A count of points, carats or pints is no time.
      {"12 pt", "", Unreadable::kBareNumber},
      {"2 CT", "", Unreadable::kBareNumber},
      // A zone with no time.
      {"ET", "", Unreadable::kEmptyField},
      {"IST", "", Unreadable::kEmptyField},
  };
  for (const Case& c : cases) {
    const TimeReading kept = ReadTime(c.text, With(ZonePolicy::kKeep));
    if (c.kept.empty()) {
      EXPECT_EQ(kept.time, std::nullopt) << c.text;
      EXPECT_EQ(kept.why, c.why) << c.text;
      EXPECT_EQ(ReadTime(c.text, With(ZonePolicy::kDrop)).why, c.why) << c.text;
      continue;
    }
    ASSERT_TRUE(kept.time) << c.text;
    EXPECT_EQ(FormatTime(*kept.time, TimeFormat{}).view(), c.kept) << c.text;
    EXPECT_EQ(ReadTime(c.text).why, Unreadable::kZone) << c.text;
    const std::optional<TimeOfDay> dropped = ParseTime(c.text, With(ZonePolicy::kDrop));
    EXPECT_EQ(dropped, kept.time->WithZone(std::nullopt)) << c.text;
  }
  // Refused zones say so before anything else is known of them.
  EXPECT_EQ(ReadTime("8:00 IST").why, Unreadable::kAmbiguousZone);
}

TEST(Zones, NamesWithNoFixedOffset) {
  const std::optional<Zone> eastern = Zone::FromAbbreviation("et");
  ASSERT_TRUE(eastern);
  EXPECT_FALSE(eastern->HasFixedOffset());
  EXPECT_EQ(eastern->Abbreviation(), "ET");
  EXPECT_EQ(eastern, Zone::FromAbbreviation("ET"));
  // Neither its standard nor its daylight abbreviation, nor any offset.
  EXPECT_NE(eastern, Zone::FromAbbreviation("EST"));
  EXPECT_NE(eastern, Zone::FromAbbreviation("EDT"));
  EXPECT_NE(eastern, Zone::FromOffset(0min));
  EXPECT_NE(Zone::FromAbbreviation("CT"), Zone::FromAbbreviation("PT"));
  for (const char* name : {"CT", "MT", "PT"}) EXPECT_FALSE(Zone::FromAbbreviation(name)->HasFixedOffset()) << name;
  // Every other zone keeps its offset.
  EXPECT_TRUE(Zone::Utc().HasFixedOffset());
  EXPECT_TRUE(Zone::FromOffset(-150min)->HasFixedOffset());
  EXPECT_EQ(Zone::FromOffset(-150min)->Offset(), -150min);
  EXPECT_TRUE(Zone::FromAbbreviation("CST")->HasFixedOffset());
  EXPECT_EQ(Zone::FromAbbreviation("CST")->Offset(), -360min);
  EXPECT_EQ(Zone::FromAbbreviation("IST"), std::nullopt);
  // Times in ET and in EST are other values.
  EXPECT_NE(ParseTime("8:00 ET", With(ZonePolicy::kKeep)), ParseTime("8:00 EST", With(ZonePolicy::kKeep)));
  EXPECT_EQ(ParseTime("8:00 pm et", With(ZonePolicy::kKeep)), ParseTime("20:00 (ET)", With(ZonePolicy::kKeep)));
}

TEST(Zones, PatternsWriteANameWithNoOffsetAsItsName) {
  const TimeOfDay eastern = *ParseTime("20:05 ET", With(ZonePolicy::kKeep));
  const TimeOfDay offset = *ParseTime("20:05 GMT-2:30", With(ZonePolicy::kKeep));
  struct Case {
    const char* pattern;
    std::string_view eastern, offset;
  };
  for (const Case& c : {Case{"%R %z", "20:05 ET", "20:05 -0230"}, Case{"%R %:z", "20:05 ET", "20:05 -02:30"},
                        Case{"%R %Z", "20:05 ET", "20:05 -02:30"}}) {
    const PatternReading read = ReadPattern(c.pattern);
    ASSERT_TRUE(read.pattern) << c.pattern;
    EXPECT_EQ(FormatTime(eastern, *read.pattern).view(), c.eastern) << c.pattern;
    EXPECT_EQ(FormatTime(offset, *read.pattern).view(), c.offset) << c.pattern;
  }
}

// The zone is read from the text given and nothing past it: views cut
// from longer texts.
TEST(Zones, NothingReadPastTheText) {
  const ReadOptions keep = With(ZonePolicy::kKeep);
  const std::string longer = "8:00 UTC+25";
  EXPECT_EQ(ParseTime(std::string_view(longer).substr(0, 10), keep),
            TimeOfDay::FromFields(8)->WithZone(Zone::FromOffset(120min)));
  const std::string closed = "8:00 (UTC+2)";
  EXPECT_EQ(ReadTime(std::string_view(closed).substr(0, 11), keep).why, Unreadable::kUnknownWord);
  const std::string named = "8:00 ETX";
  EXPECT_EQ(FormatTime(*ParseTime(std::string_view(named).substr(0, 7), keep), TimeFormat{}).view(), "08:00:00 ET");
  // Every cut of a zoned text reads as the same bytes alone do, in a
  // buffer of their size (which the sanitizers guard).
  const std::string_view zoned = "10:30 pm (GMT-02:30) and more";
  for (std::size_t size = 0; size <= 20; ++size) {
    const std::unique_ptr<char[]> alone(new char[size == 0 ? 1 : size]);
    std::copy_n(zoned.data(), size, alone.get());
    const TimeReading in_longer = ReadTime(zoned.substr(0, size), keep);
    const TimeReading by_itself = ReadTime(std::string_view(alone.get(), size), keep);
    EXPECT_EQ(in_longer.time, by_itself.time) << zoned.substr(0, size);
    EXPECT_EQ(in_longer.why, by_itself.why) << zoned.substr(0, size);
  }
  EXPECT_EQ(FormatTime(*ParseTime(zoned.substr(0, 20), keep), TimeFormat{}).view(), "22:30:00-02:30");
}

}  // namespace
}  // namespace ambrelon
