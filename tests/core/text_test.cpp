// The text layer's rules, each against a table of cases: UTF-8 as the
// Unicode standard's table of well-formed byte sequences allows it, the
// blanks and marks of direction at either end of a text, the letters'
// case, and the two clocks as Python's datetime writes them.
#include <gtest/gtest.h>

#include <string_view>

#include "ambrelon_text/blanks.h"
#include "ambrelon_text/clock.h"
#include "ambrelon_text/letters.h"
#include "ambrelon_text/utf8.h"
#include "ambrelon_text/words.h"

namespace ambrelon::detail::text {
namespace {

using namespace std::string_view_literals;

// Each row holds at most one character, so a single expected length serves both checks. Rows
// expecting 0 cover stray continuation bytes, overlong forms, surrogates, values past the last
// code point and sequences cut short.
TEST(Utf8, WellFormedSequencesAndNoOthers) {
  // The first and last of each row of the standard's table, and the bytes
  // just outside them.
  const struct {
    // The NUL row needs its sv suffix: built from a plain literal, the view would end at the NUL
    // and be empty.
    std::string_view bytes;
    std::size_t length;  // of the character at 0; 0 for none
  } cases[] = {
      {"\x00"sv, 1}, {"\x7F", 1}, {"\x80", 0}, {"\xBF", 0},
      {"\xC1\xBF", 0}, {"\xC2\x80", 2}, {"\xDF\xBF", 2}, {"\xC2\x7F", 0}, {"\xC2\xC0", 0}, {"\xC2", 0},
      {"\xE0\xA0\x80", 3}, {"\xE0\x9F\xBF", 0}, {"\xE1\x80\x80", 3}, {"\xEC\xBF\xBF", 3},
      {"\xED\x80\x80", 3}, {"\xED\x9F\xBF", 3}, {"\xED\xA0\x80", 0},  // a surrogate
      {"\xEE\x80\x80", 3}, {"\xEF\xBF\xBF", 3}, {"\xE2\x80", 0}, {"\xE2\x80\x7F", 0},
      {"\xF0\x90\x80\x80", 4}, {"\xF0\x8F\xBF\xBF", 0}, {"\xF3\xBF\xBF\xBF", 4},
      {"\xF4\x8F\xBF\xBF", 4}, {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0}, {"\xFF", 0}, {"\xF0\x90\x80", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8LengthAt(c.bytes, 0), c.length) << testing::PrintToString(c.bytes);
    // The text is valid only if its one character fills it. A row of two characters would break
    // this comparison, since the length is that of the first alone.
    EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size()) << testing::PrintToString(c.bytes);
  }
  // Round trips through encoder and decoder, with two code points for each encoded length from one
  // byte to four.
  for (const char32_t c : {U'\0', U'A', U'\u00E9', U'\u0660', U'\u202F', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
    const Utf8Bytes encoded = Encoded(c);
    EXPECT_EQ(DecodeAt(encoded.view(), 0).value, c);
    EXPECT_EQ(DecodeAt(encoded.view(), 0).size, encoded.size);
  }
  // Characters, not bytes: two Hangul syllables, a blank and the four of the clock make 7, where
  // the bytes number 11.
  EXPECT_EQ(CharacterCount("오후 8:05"), 7u);
}

TEST(Blanks, EachAtEitherEndAndNoLookalike) {
  const struct {
    std::string_view text;
    std::size_t at, before;   // BlankAt(text, 0) and BlankBefore(text)
    std::size_t or_mark_at;   // BlankOrMarkAt(text, 0)
  } cases[] = {
      {" ", 1, 1, 1}, {"\t", 1, 1, 1}, {"\u00A0", 2, 2, 2}, {"\u2007", 3, 3, 3}, {"\u2009", 3, 3, 3},
      {"\u202F", 3, 3, 3}, {"\u2008", 0, 0, 0}, {"\u2000", 0, 0, 0}, {"\u3000", 0, 0, 0}, {"\u00A1", 0, 0, 0},
      {"\u200E", 0, 0, 3}, {"\u200F", 0, 0, 3}, {"\u061C", 0, 0, 2}, {"\r", 0, 0, 0}, {"x", 0, 0, 0},
      {"\xC2", 0, 0, 0}, {"\xE2\x80", 0, 0, 0}, {"\xA0", 0, 0, 0}, {"a\u00A0", 0, 2, 0}, {"\u00A0a", 2, 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlankAt(c.text, 0), c.at) << testing::PrintToString(c.text);
    EXPECT_EQ(BlankBefore(c.text), c.before) << testing::PrintToString(c.text);
    EXPECT_EQ(BlankOrMarkAt(c.text, 0), c.or_mark_at) << testing::PrintToString(c.text);
    // The test on one byte may let through a byte that begins no blank, but must not turn away one
    // that does. It takes front(), so no row may be empty.
    EXPECT_TRUE(c.at == 0 || MayBeginBlank(c.text.front())) << testing::PrintToString(c.text);
    EXPECT_TRUE(c.before == 0 || MayEndBlank(c.text.back())) << testing::PrintToString(c.text);
  }
  for (const char32_t blank : {U' ', U'\t', U'\u00A0', U'\u2007', U'\u2009', U'\u202F'}) EXPECT_TRUE(IsBlank(blank));
  for (const char32_t mark : {U'\u200E', U'\u200F', U'\u061C'}) {
    EXPECT_TRUE(IsDirectionMark(mark));
    EXPECT_FALSE(IsBlank(mark));
  }
}

// The distance from capital to small changes within a script: U+0410 moves by 0x20 but U+0400 by
// 0x50, and U+0132 is an even capital where U+0139 is an odd one. Rows with equal sides must come
// back unchanged, such as the multiplication sign U+00D7 among the Latin capitals.
TEST(Letters, CapitalsOfEachScriptFoldedAndNothingElse) {
  const struct {
    char32_t capital, small;
  } cases[] = {
      {U'A', U'a'}, {U'Z', U'z'}, {U'a', U'a'}, {U'@', U'@'}, {U'[', U'['}, {U'\u00C0', U'\u00E0'},
      {U'\u00D7', U'\u00D7'}, {U'\u00DE', U'\u00FE'}, {U'\u00DF', U'\u00DF'}, {U'\u0100', U'\u0101'},
      {U'\u0101', U'\u0101'}, {U'\u0130', U'\u0130'}, {U'\u0132', U'\u0133'}, {U'\u0139', U'\u013A'},
      {U'\u013A', U'\u013A'}, {U'\u014A', U'\u014B'}, {U'\u017D', U'\u017E'}, {U'\u017E', U'\u017E'},
      {U'\u0386', U'\u03AC'}, {U'\u0388', U'\u03AD'}, {U'\u038C', U'\u03CC'}, {U'\u038E', U'\u03CD'},
      {U'\u0391', U'\u03B1'}, {U'\u03A2', U'\u03A2'}, {U'\u03A3', U'\u03C3'}, {U'\u0400', U'\u0450'},
      {U'\u0410', U'\u0430'}, {U'\u042F', U'\u044F'}, {U'\u0430', U'\u0430'}, {U'\u1E9E', U'\u1E9E'},
  };
  for (const auto& c : cases) EXPECT_EQ(Folded(c.capital), c.small) << std::uint32_t(c.capital);
}

TEST(Clocks, EachHourBothWays) {
  // datetime.time(h).strftime("%I %p") for h in range(24)
  const char* const written[24] = {"12 AM", "01 AM", "02 AM", "03 AM", "04 AM", "05 AM", "06 AM", "07 AM",
                                   "08 AM", "09 AM", "10 AM", "11 AM", "12 PM", "01 PM", "02 PM", "03 PM",
                                   "04 PM", "05 PM", "06 PM", "07 PM", "08 PM", "09 PM", "10 PM", "11 PM"};
  for (int hour = 0; hour < 24; ++hour) {
    const std::string_view text = written[hour];
    const int hour12 = (text[0] - '0') * 10 + (text[1] - '0');
    const bool pm = text[3] == 'P';
    EXPECT_EQ(Hour12(hour), hour12) << hour;
    EXPECT_EQ(Hour24(hour12, pm), hour) << text;
    EXPECT_EQ(Hour24(unsigned(hour12), pm), unsigned(hour)) << text;
    // The clock counting from 0 differs only at twelve: 12 % 12 is 0, so midnight and noon both
    // give 0.
    EXPECT_EQ(Hour11(hour), hour12 % 12) << hour;
  }
  // A clock that counts from 0 writes 0 for 12.
  EXPECT_EQ(Hour24(0, false), 0);
  EXPECT_EQ(Hour24(0, true), 12);
}

TEST(Words, LittleEndianOnEveryMachine) {
  EXPECT_EQ(LoadLittle<std::uint16_t>("am"), 0x6D61u);
  EXPECT_EQ(LoadLittle<std::uint32_t>("8:05"), 0x35303A38u);
  for (std::size_t size = 1; size <= 8; ++size) {
    const char* const text = "12345678";
    std::uint64_t expected = 0;
    // The cast to an unsigned byte keeps a negative char from spreading its sign upward, and the
    // 64-bit cast comes before the shift, which reaches 56.
    for (std::size_t i = 0; i < size; ++i) expected |= std::uint64_t(std::uint8_t(text[i])) << (8 * i);
    EXPECT_EQ(BytesAt(text, size), expected) << size;
    if (size <= kShortKeyLongest) {
      // A 1 bit just above the text's bytes records the length: "1" gives 0x131. Eight bytes would
      // leave no room for it in 64 bits.
      EXPECT_EQ(ShortKey(text, size), expected | std::uint64_t(1) << (8 * size));
    }
  }
  // Ten bits address 1024 slots, so even a key of all ones must land below that.
  EXPECT_LT(SlotOf(~std::uint64_t(0), 10), 1024u);
  EXPECT_NE(SlotOf(1, 10), SlotOf(2, 10));
}

}  // namespace
}  // namespace ambrelon::detail::text
