// The reading through skeletons against the one-pass reading it stands
// for: the same answer for every text, whatever texts came before, on
// columns of day-period words and clocks in several digit systems, with
// bytes changed at random where the skeleton has digits and where it has
// none.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "locale_data.h"
#include "locale_shape.h"
#include "shape_memo.h"

namespace ambrelon::detail {
namespace {

std::string Utf8(char32_t c) {
  if (c < 0x80) return std::string(1, char(c));
  if (c < 0x800) return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
  if (c < 0x10000) return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
  return {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

// The words of the tables' keys: every day-period word the reading knows.
std::vector<std::string> KnownWords() {
  const LocaleTables& tables = kLocaleTables;
  std::vector<std::string> words;
  for (std::size_t slot = 0; slot < (std::size_t(1) << tables.slot_bits); ++slot) {
    if (tables.slots[slot] >= 0) words.emplace_back(tables.Text(tables.keys[tables.slots[slot]].text));
  }
  return words;
}

// Columns of a few forms each: a word, a blank, a digit system and a side,
// with times of any hour, minute and second up to 99, hours of one digit
// or two, seconds or none; and now and then a byte changed or the text cut.
class Columns {
 public:
  explicit Columns(unsigned seed) : random_(seed), words_(KnownWords()) {}

  std::vector<std::string> Next(std::size_t texts) {
    struct Form {
      std::string word, blank;
      char32_t zero;
      bool word_first;
    };
    const char32_t zeros[] = {U'0', U'0', U'\u0660', U'\u0966', U'\U0001E950', U'\uFF10'};
    const char* const blanks[] = {" ", "", "\u202f", "\u00a0", "  "};
    std::vector<Form> forms(1 + Below(4));
    for (Form& form : forms) {
      form = {words_[Below(words_.size())], blanks[Below(std::size(blanks))], zeros[Below(std::size(zeros))],
              Below(2) == 0};
      if (Below(8) == 0) form.word.clear();  // digits alone
    }
    std::vector<std::string> column;
    for (std::size_t i = 0; i < texts; ++i) {
      const Form& form = forms[Below(forms.size())];
      const unsigned hour = Below(4) == 0 ? Below(100) : form.word.empty() ? Below(24) : 1 + Below(12);
      const unsigned minute = Below(8) == 0 ? Below(100) : Below(60);
      std::string clock = Number(hour, Below(2) == 0 ? 1 : 2, form.zero) + ":" + Number(minute, 2, form.zero);
      if (Below(3) != 0) clock += ":" + Number(Below(8) == 0 ? Below(100) : Below(60), 2, form.zero);
      std::string text = form.word.empty() ? clock
                         : form.word_first ? form.word + form.blank + clock
                                           : clock + form.blank + form.word;
      if (Below(10) == 0 && !text.empty()) text[Below(text.size())] = char(Below(256));
      if (Below(50) == 0) text.resize(Below(text.size() + 1));
      column.push_back(std::move(text));
    }
    return column;
  }

 private:
  unsigned Below(std::size_t n) { return unsigned(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

  // value in digits digits or more of the system whose 0 is zero.
  static std::string Number(unsigned value, unsigned digits, char32_t zero) {
    std::string ascii = std::to_string(value);
    if (ascii.size() < digits) ascii.insert(0, digits - ascii.size(), '0');
    std::string out;
    for (const char c : ascii) out += Utf8(zero + char32_t(c - '0'));
    return out;
  }

  std::mt19937 random_;
  std::vector<std::string> words_;
};

TEST(ShapeMemo, ReadsWhatTheOnePassReadingReadsWhateverCameBefore) {
  Columns columns(20261215);
  ShapeMemo memo;
  std::size_t read = 0;
  for (int column = 0; column < 300; ++column) {
    std::vector<std::string> texts = columns.Next(1000);
    // Now and then a stretch that fits no skeleton, after which the memo
    // rests, and then goes on.
    if (column % 50 == 0) texts.insert(texts.begin(), 5000, "no time in these bytes");
    for (const std::string& text : texts) {
      // In a buffer of its own size, where a read past the text shows
      // under the address sanitizer.
      const std::unique_ptr<char[]> alone(new char[text.size()]);
      std::copy(text.begin(), text.end(), alone.get());
      const std::string_view view(alone.get(), text.size());
      const ShapeTime expected = ReadAnyLocaleShape(view);
      ASSERT_EQ(LocaleShapeMemo::Read(&memo, view).bits, expected.bits) << text;
      read += bool(expected);
    }
  }
  // A quarter of the texts are read, most of them through their skeletons.
  EXPECT_GT(read, 50000u);
}

TEST(ShapeMemo, TextsOfAKnownSkeletonThatAreNoTime) {
  using namespace std::string_view_literals;
  ShapeMemo memo;
  // Each after a text of its skeleton that reads: the skeleton is known.
  const std::string_view pairs[][2] = {
      {"오후 8:05:07", "오후 8:65:07"},    // minutes past 59
      {"오후 8:05:07", "오후 8:05:70"},    // seconds past 59
      {"오후 11:05:07", "오후 13:05:07"},  // no such hour with the word
      {"오후 11:05:07", "오후 31:05:07"},  // nor any such hour
      {"오후 8:05:07", "오후 8:0a:07"},    // no digit
      {"٨:٠٥ م", "٨:٠\xd9\xaa م"},         // the Arabic percent sign, past the digits
      {"٨:٠٥ م", "٨:٠\xd9\x9f م"},         // a byte below them
      {"२०:०५:०७", "२४:००:००"},            // no hour 24 on the 24-hour clock
      {"下午8:05:07", "下午8:05:07\0"sv},  // longer: another skeleton
      {"上午12:05", "上午12:05:"},         //
      {"8:05:07\u202fp.\u00a0m.", "8:05:07\u202fp.\u00a0n."},
  };
  for (const auto& pair : pairs) {
    for (const std::string_view text : pair) {
      EXPECT_EQ(LocaleShapeMemo::Read(&memo, text).bits, ReadAnyLocaleShape(text).bits) << text;
    }
    EXPECT_TRUE(ReadAnyLocaleShape(pair[0])) << pair[0];
    EXPECT_FALSE(ReadAnyLocaleShape(pair[1])) << pair[1];
  }
}

TEST(ShapeMemo, ConvertsAsTheConverterAlone) {
  const TimeConverter converter(TimeFormat{});
  ShapeMemo memo;
  Columns columns(7);
  const std::string_view others[] = {"8:05 pm", "", " ", "20:05:07.25", "8:05:07 p.m.", "오후 8시 5분", "nonsense"};
  for (int column = 0; column < 20; ++column) {
    std::vector<std::string> texts = columns.Next(500);
    texts.insert(texts.end(), std::begin(others), std::end(others));
    for (const std::string& text : texts) {
      char alone[TimeText::kCapacity], through[TimeText::kCapacity];
      const ConvertToResult expected = converter.ConvertTo(alone, sizeof alone, text);
      const ConvertToResult got = converter.ConvertTo(through, sizeof through, text, memo);
      ASSERT_EQ(got.status, expected.status) << text;
      ASSERT_EQ(got.why, expected.why) << text;
      ASSERT_EQ(std::string_view(through, got.size), std::string_view(alone, expected.size)) << text;
    }
  }
}

}  // namespace
}  // namespace ambrelon::detail
