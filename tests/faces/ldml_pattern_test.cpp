// LDML patterns as every face reads a format: each read as the pattern in
// % directives it stands for, or refused with the message that says what
// to write. What they write is checked against ICU's own formatting in
// ldml_icu_test.py.
#include <gtest/gtest.h>

#include <string_view>

#include "ldml_pattern.h"
#include "output_format.h"
#include "settings.h"

namespace ambrelon::faces {
namespace {

struct Translated {
  std::string_view ldml, directives;
};

TEST(LdmlPattern, ReadsAsDirectives) {
  constexpr Translated kCases[] = {
      {"HH:mm:ss", "%H:%M:%S"},
      {"H:m:s", "%-H:%-M:%-S"},
      {"h:mm a", "%-I:%M %p"},
      {"hh:mm:ss.SSS aa", "%I:%M:%S.%3N %p"},
      {"HH:mm:ss.S", "%H:%M:%S.%1N"},
      {"HH:mm:ss,SSSSSSSSS", "%H:%M:%S,%9N"},
      {"HH:mm xx", "%H:%M %z"},
      {"HH:mm xxx", "%H:%M %:z"},
      {"H'h'mm", "%-Hh%M"},                  // quoted text
      {"h 'o''clock' a", "%-I o'clock %p"},  // '' in quoted text
      {"HH''mm", "%H'%M"},                   // '' outside it
      {"'T'HH:mm", "T%H:%M"},
      {"HH時mm分", "%H時%M分"},  // text that is not ASCII is no letter
      {"h a", "%-I %p"},
      // The date's letters, the month only beside a year or a day.
      {"yyyy-MM-dd'T'HH:mm:ss", "%Y-%m-%dT%H:%M:%S"},
      {"EEE, d MMM y h:mm a", "%a, %-d %b %Y %-I:%M %p"},
      {"EEEE d MMMM yy", "%A %-d %B %y"},
      {"M/d/yyyy H:mm", "%-m/%-d/%Y %-H:%M"},
      {"yyyy DDD", "%Y %j"},
  };
  for (const auto& [ldml, directives] : kCases) {
    SCOPED_TRACE(ldml);
    EXPECT_TRUE(LooksLikeLdml(ldml));
    const LdmlReading read = ReadLdmlPattern(ldml);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.pattern, directives);
  }
}

struct Refused {
  std::string_view format, message;
};

// Through ReadOutputFormat, the ladder every face climbs: the program's
// answer, then strftime's pattern, then LDML's.
TEST(LdmlPattern, RefusesWithWhatToWrite) {
  constexpr Refused kCases[] = {
      {"HH:MM", R"(format "HH:MM": "MM" is the month: minutes are mm)"},
      {"HH:LL", R"(format "HH:LL": "LL" is the month: minutes are mm)"},
      {"MM:mm", R"(format "MM:mm": "MM" is the month: minutes are mm)"},  // no year or day
      {"yyy-MM-dd HH:mm", R"(format "yyy-MM-dd HH:mm": "yyy": write y, yy or yyyy)"},
      {"dd MMMMM", R"(format "dd MMMMM": "MMMMM": write M, MM, MMM or MMMM)"},
      {"EEEEE HH:mm", R"(format "EEEEE HH:mm": "EEEEE": write E, EEE or EEEE)"},
      {"ddd HH:mm", R"(format "ddd HH:mm": "ddd": write d or dd)"},
      {"yyyy D", R"(format "yyyy D": "D": write DDD, the day of the year in three digits)"},
      {"yyyy ww", R"(format "yyyy ww": "ww" is a field of the date a format does not write)"},
      {"kk:mm", R"(format "kk:mm": "kk" counts the hours otherwise: write H (0 to 23) or h (1 to 12))"},
      {"K:mm a", R"(format "K:mm a": "K" counts the hours otherwise: write H (0 to 23) or h (1 to 12))"},
      {"HHH:mm", R"(format "HHH:mm": "HHH": write H or HH)"},
      {"HH:mmm", R"(format "HH:mmm": "mmm": write m or mm)"},
      {"HH:mm:ss.SSSSSSSSSS", R"(format "HH:mm:ss.SSSSSSSSSS": "SSSSSSSSSS": a fraction has 1 to 9 digits, S to SSSSSSSSS)"},
      {"h:mm aaa", R"(format "h:mm aaa": "aaa": write the day period as a (AM or PM))"},
      {"h:mm B", R"(format "h:mm B": "B": write the day period as a (AM or PM))"},
      {"HH:mm X", R"(format "HH:mm X": "X": write the zone as xx (+0530) or xxx (+05:30))"},
      {"HH:mm z", R"(format "HH:mm z": "z": write the zone as xx (+0530) or xxx (+05:30))"},
      {"HH:mm x", R"(format "HH:mm x": "x": write the zone as xx (+0530) or xxx (+05:30))"},
      {"HH:mm ZZ", R"(format "HH:mm ZZ": "ZZ": write the zone as xx (+0530) or xxx (+05:30))"},
      {"h:mm A", R"(format "h:mm A": "A" is the milliseconds of the day: write the day period as a (AM or PM))"},
      {"HH:mm jj", R"(format "HH:mm jj": "jj" is a field a format does not write)"},
      {"HH:mm tt", R"(format "HH:mm tt": "tt" is no pattern letter: quote text, as 'tt')"},
      {"HH 'h", R"(format "HH 'h": a quote is not closed: write '' for a quote)"},
      {"xx", R"(format "xx" writes no field; a pattern needs H, h, m, s, S or a)"},
      // No letter outside quotes: neither kind of pattern.
      {"'HH'", R"(format "'HH'" writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour, or a pattern such as %H:%M)"},
      {"HH:mm:ss 'and some text that makes this pattern longer than any pattern can be'",
       R"(format "HH:mm:ss 'and some text that makes this pattern longer than any pattern can be'" is too long)"},
  };
  for (const auto& [format, message] : kCases) {
    SCOPED_TRACE(format);
    OutputFormat read;
    EXPECT_EQ(ReadOutputFormat(format, read), message);
    EXPECT_EQ(read.pattern(), nullptr);
  }
}

// One letter alone is an answer that writes no field, as the program has
// it; two are a pattern.
TEST(LdmlPattern, LooksLikeLdmlWithTwoLetters) {
  for (const std::string_view answer : {"M", "m", "-1m", "x", "0", "'HH'", "''", "H 'at'"}) {
    EXPECT_FALSE(LooksLikeLdml(answer)) << answer;
  }
  for (const std::string_view pattern : {"mm", "h a", "H'h'm", "'at' HH"}) EXPECT_TRUE(LooksLikeLdml(pattern)) << pattern;
}

// The program's answers keep their meaning, % patterns theirs.
TEST(LdmlPattern, AnswersAndDirectivesComeFirst) {
  OutputFormat read;
  ASSERT_EQ(ReadOutputFormat("3M", read), "");
  EXPECT_NE(read.code(), nullptr);
  ASSERT_EQ(ReadOutputFormat("%H:%M mm", read), "");
  EXPECT_EQ(read.pattern()->text(), "%H:%M mm");
  ASSERT_EQ(ReadOutputFormat("HH:mm", read), "");
  EXPECT_EQ(read.pattern()->text(), "%H:%M");
}

// A message about the pattern as a whole names it as it was given.
TEST(LdmlPattern, MessagesNameThePatternAsGiven) {
  Settings settings;
  ASSERT_EQ(SetOption(settings, "format", "HH:mm xx", Face::kPython), "");
  EXPECT_EQ(Finish(settings, Use::kText, Face::kPython),
            R"(format "HH:mm xx" writes a zone: it needs zone="keep")");
  Settings local;
  ASSERT_EQ(SetOption(local, "format", "HH:mm:ss.SSS", Face::kSql), "");
  ASSERT_EQ(SetOption(local, "output_locale", "ko", Face::kSql), "");
  EXPECT_EQ(Finish(local, Use::kText, Face::kSql),
            R"(format "HH:mm:ss.SSS" writes a fraction: output_locale writes none)");
}

}  // namespace
}  // namespace ambrelon::faces
