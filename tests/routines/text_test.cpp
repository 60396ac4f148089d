/*
 * Pins down the byte-text helpers through tables of inputs and expected results. Positions count
 * from 1 and 0 reports no match, so a start below 1 finds or yields nothing. Literals with the s
 * suffix carry their length and keep an embedded NUL, which the helpers must treat as an ordinary
 * byte. Splitting is also checked beside counting, since both must see the same delimiters.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace ambrelon::program {
namespace {

using namespace std::string_literals;

TEST(TextUpper, MapsLettersOnlyAndKeepsEveryByte) {
  EXPECT_EQ(TextUpper("8:56 am"), "8:56 AM");
  EXPECT_EQ(TextUpper("3p\0x\t!"s), "3P\0X\t!"s);
  EXPECT_EQ(TextUpper(""), "");
}

struct FindCase {
  std::string text;
  std::string pattern;
  std::int32_t start;
  std::int32_t expected;
};

TEST(TextFind, Table) {
  // From 3 in "abcabc" the search passes over the "bc" at 2 and finds the one at 5, still counted
  // from the beginning of the text; from 6 only "c" is left, so the answer is 0. An empty pattern
  // matches nowhere.
  const FindCase cases[] = {
      {"8:00 PM", " ", 1, 5}, {"3P", "A", 1, 0},      {"3P", "P", 1, 2},     {"3p", "P", 1, 0}, {"abcabc", "bc", 1, 2},
      {"abcabc", "bc", 3, 5}, {"abcabc", "bc", 6, 0}, {"abc", "abcd", 1, 0}, {"", "M", 1, 0},   {"abc", "a", 0, 0},
      {"abc", "c", 4, 0},     {"abc", "a", -1, 0},    {"a\0b"s, "b", 1, 3},  {"ab", "", 1, 0},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(TextFind(c.start, c.text, c.pattern), c.expected)
        << '"' << c.text << "\" find \"" << c.pattern << "\" from " << c.start;
  }
}

struct MidCase {
  std::string text;
  std::int32_t start;
  std::int32_t length;
  std::string expected;
};

TEST(TextMid, Table) {
  // A length past the end is cut to what is there: 5 characters from position 3 of "abc" give "c".
  // A start below 1 is not moved up: "abc" from 0 for 2 gives the empty text, not "a".
  const MidCase cases[] = {
      {"8:00 PM", 5, kWholeRest, " PM"},
      {"8:00 PM", 1, 4, "8:00"},
      {"PM", 1, 0, ""},
      {"abc", 3, 5, "c"},
      {"abc", 4, 1, ""},
      {"\r\nx\r\ny", 3, kWholeRest, "x\r\ny"},
      {"", 3, kWholeRest, ""},
      {"abc", 0, 2, ""},
      {"abc", -2, 2, ""},
      {"abc", 2, -1, ""},
      {"a\0c"s, 2, 1, "\0"s},
  };
  for (const MidCase& c : cases) {
    EXPECT_EQ(TextMid(c.text, c.start, c.length), c.expected)
        << '"' << c.text << "\" from " << c.start << " length " << c.length;
  }
}

TEST(TextTrim, RemovesBlanksOnly) {
  const struct {
    std::string text, left, both;
  } cases[] = {
      {"  PM  ", "PM  ", "PM"}, {"   ", "", ""}, {"\tPM\t", "\tPM\t", "\tPM\t"},
      {"P M", "P M", "P M"},    {"", "", ""},    {" \0 "s, "\0 "s, "\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextTrimLeft(c.text), c.left) << '"' << c.text << '"';
    // Both orders must agree, even when the first trim already empties the text.
    EXPECT_EQ(TextTrimRight(TextTrimLeft(c.text)), c.both) << '"' << c.text << '"';
    EXPECT_EQ(TextTrimLeft(TextTrimRight(c.text)), c.both) << '"' << c.text << '"';
  }
}

TEST(TextEquals, ComparesEveryByteAndCase) {
  EXPECT_EQ(TextEquals("AM", "AM"), kTrue);
  EXPECT_EQ(TextEquals("", ""), kTrue);
  EXPECT_EQ(TextEquals("A", "AM"), kFalse);
  EXPECT_EQ(TextEquals("a", "A"), kFalse);
  // A lone NUL has length 1, so it differs from the empty text, though a comparison of C strings
  // would call them equal.
  EXPECT_EQ(TextEquals("\0"s, ""), kFalse);
}

TEST(TextRemoveAny, Table) {
  // The set is a collection of single bytes, not a substring, and NUL and 0xFF can be members.
  const struct {
    std::string text, set, expected;
  } cases[] = {
      {"3Mm", "Mm", "3"},
      {"m3M5mm", "Mm", "35"},
      {"MMM", "Mm", ""},
      {"8:56", "0123456789:", ""},
      {"8.30", "0123456789:", "."},
      {"A.M.", "0123456789:", "A.M."},
      {"abcabc", "bc", "aa"},
      {"abc", "", "abc"},
      {"", "abc", ""},
      {"a\0b\xff"s, "\0\xff"s, "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextRemoveAny(c.text, c.set), c.expected) << '"' << c.text << "\" less \"" << c.set << '"';
  }
}

TEST(TextConcat, JoinsInArgumentOrder) {
  EXPECT_EQ(TextConcat("0123456789", ":"), "0123456789:");
  EXPECT_EQ(TextConcat("", "", ""), "");
  EXPECT_EQ(TextConcat("\r\n", std::string("a\0b"s), "", "c"), "\r\na\0bc"s);
  EXPECT_EQ(TextLength("a\0b"s), 3);
}

TEST(FieldCount, Table) {
  // Delimiters are matched left to right without overlap: in "a:::b" the first two colons form one
  // "::" and the third belongs to the second field, giving 2.
  const struct {
    std::string text, delimiter;
    std::int32_t expected;
  } cases[] = {
      {"", ":", 1},     {"8", ":", 1},  {"8:00", ":", 2},    {"8:00:00", ":", 3}, {":8", ":", 2},      {"8:", ":", 2},
      {"8::0", ":", 3}, {"::", ":", 3}, {"1:2:3:4", ":", 4}, {"a:::b", "::", 2},  {"a::::b", "::", 3}, {"8:00", "", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldCount(c.text, c.delimiter), c.expected) << '"' << c.text << "\" at \"" << c.delimiter << '"';
  }
}

TEST(SplitFields, FillsFixedListAndAgreesWithFieldCount) {
  // The list has three slots, so the fourth field of "1:2:3:4" is dropped, while FieldCount still
  // gives 4 for it.
  const struct {
    std::string text, e0, e1, e2;
  } cases[] = {
      {"8:00", "8", "00", ""}, {"8", "8", "", ""},  {"", "", "", ""},           {"8:56:07", "8", "56", "07"},
      {"8::", "8", "", ""},    {":5", "", "5", ""}, {"1:2:3:4", "1", "2", "3"}, {" 8 : 00 ", " 8 ", " 00 ", ""},
  };
  for (const auto& c : cases) {
    TextList list(0, 2);
    list[2] = "stale";  // a reused list must not keep old fields
    SplitFields(c.text, list, ":");
    EXPECT_EQ(list[0], c.e0) << '"' << c.text << '"';
    EXPECT_EQ(list[1], c.e1) << '"' << c.text << '"';
    EXPECT_EQ(list[2], c.e2) << '"' << c.text << '"';
  }

  // Filling starts at the lower bound, even a negative one: the three fields land in -2, -1 and 0.
  TextList wide(-2, 3);
  EXPECT_EQ(wide.Lower(), -2);
  EXPECT_EQ(wide.Upper(), 3);
  SplitFields("a::::b", wide, "::");
  EXPECT_EQ(wide[-2], "a");
  EXPECT_EQ(wide[-1], "");
  EXPECT_EQ(wide[0], "b");
  EXPECT_EQ(wide[3], "");
  EXPECT_EQ(FieldCount("a::::b", "::"), 3);

  TextList whole(0, 1);
  SplitFields("8:00", whole, "");
  EXPECT_EQ(whole[0], "8:00");
  EXPECT_EQ(whole[1], "");
}

TEST(ArgumentOmitted, TellsOmittedFromEmpty) {
  EXPECT_EQ(ArgumentOmitted(std::nullopt), kTrue);
  EXPECT_EQ(ArgumentOmitted(OptionalText("")), kFalse);
  EXPECT_EQ(ArgumentOmitted(OptionalText(":")), kFalse);
}

}  // namespace
}  // namespace ambrelon::program
