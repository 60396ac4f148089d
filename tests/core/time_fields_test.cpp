// The scan of a time's numeric fields against std::regex's reading of
// the same grammar: every text built from the pieces below, the common
// clocks, their near-misses and a letter separator in either case
// included, gives the same fields, stop, count and last field's digits.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
// GCC 12 warns of std::function members in std::regex's own headers
// that its optimizer cannot see set (a known false warning).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>

#include "time_fields.h"

namespace ambrelon::detail {
namespace {

// A field's value as the scan keeps it: past 999 (leading zeros aside),
// 1000, which no range check accepts.
int Saturated(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  if (digits.size() - first > 3) return 1000;
  return std::stoi(digits.substr(first));
}

// Up to three digit fields split by the separator, from the start; a
// separator after the third is a fourth field, which makes it invalid.
std::regex Grammar(char separator, bool letter) {
  char split[16];
  std::snprintf(split, sizeof split, "[\\x%02X]", static_cast<unsigned char>(separator));
  if (letter) std::snprintf(split, sizeof split, "[%c%c]", std::tolower(separator), std::toupper(separator));
  return std::regex(std::string("^([0-9]*)(?:") + split + "([0-9]*))?(?:" + split + "([0-9]*))?(" + split + ")?");
}

Scan Reference(const std::string& text, const std::regex& grammar) {
  std::smatch match;
  std::regex_search(text, match, grammar);
  Scan scan{};
  int count = 1;
  if (match[2].matched) ++count;
  if (match[3].matched) ++count;
  scan.count = count;
  scan.fields.valid = !match[4].matched;
  scan.fields.hour_has_digit = match[1].length() > 0;
  scan.last_digits = std::size_t(match[count].length());
  scan.stop = std::size_t(match.length(0) - (match[4].matched ? 1 : 0));
  for (int i = 0; i < count; ++i) scan.fields.values[i] = Saturated(match[i + 1].str());
  scan.fields.empty_field = (count > 1 && match[2].length() == 0) || (count > 2 && match[3].length() == 0);
  return scan;
}

std::vector<std::string> Texts(char separator, char other_case) {
  const std::string s(1, separator), o(1, other_case);
  const std::string fields[] = {"", "8", "08", "59", "123", "0005", "123456789012345678901"};
  const std::string tails[] = {"", " pm", "Z", "x", s, o + "5", std::string(1, '\0')};
  std::vector<std::string> texts;
  for (const std::string& hour : fields) {
    for (const std::string& tail : tails) texts.push_back(hour + tail);
    for (const std::string& minute : fields) {
      for (const std::string& split : {s, o}) {
        for (const std::string& tail : tails) texts.push_back(hour + split + minute + tail);
        for (const std::string& second : {std::string("00"), std::string("5"), std::string("599"), std::string()}) {
          for (const std::string& tail : tails) texts.push_back(hour + split + minute + s + second + tail);
        }
      }
    }
  }
  // The common clocks whole, cut short and with a byte changed.
  for (const std::string& clock : {"08" + s + "30" + s + "15", "8" + s + "30" + s + "15"}) {
    for (std::size_t size = 0; size <= clock.size(); ++size) texts.push_back(clock.substr(0, size));
    for (std::size_t at = 0; at < clock.size(); ++at) {
      for (const char c : {'0', '9', ' ', '/', separator, other_case}) {
        std::string changed = clock;
        changed[at] = c;
        texts.push_back(changed);
        texts.push_back(changed + " am");
      }
    }
  }
  return texts;
}

TEST(ScanFields, ReadsAsTheGrammarSays) {
  struct Case {
    std::string separator;
    char other_case;  // the separator in the other case, or itself
  };
  // A NUL separator is a byte the fast scan loads as 0 past a text's end.
  for (const Case& c : {Case{":", ':'}, Case{".", '.'}, Case{"h", 'H'}, Case{std::string(1, '\0'), '\0'}}) {
    const std::regex grammar = Grammar(c.separator[0], c.other_case != c.separator[0]);
    for (const std::string& text : Texts(c.separator[0], c.other_case)) {
      const Scan scan = ScanFields(text, c.separator);
      const Scan expected = Reference(text, grammar);
      const std::string where = '"' + text + "\" split at \"" + c.separator + '"';
      ASSERT_EQ(scan.fields.valid, expected.fields.valid) << where;
      EXPECT_EQ(scan.stop, expected.stop) << where;
      EXPECT_EQ(scan.count, expected.count) << where;
      EXPECT_EQ(scan.last_digits, expected.last_digits) << where;
      EXPECT_EQ(scan.fields.hour_has_digit, expected.fields.hour_has_digit) << where;
      if (!expected.fields.valid) continue;
      EXPECT_EQ(scan.fields.empty_field, expected.fields.empty_field) << where;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(scan.fields.values[i], expected.fields.values[i]) << where << " field " << i;
    }
  }
}

// With no separator only the first field's digits are read.
TEST(ScanFields, WithoutSeparatorReadsDigitsAlone) {
  const Scan scan = ScanFields("083015:00", "");
  EXPECT_EQ(scan.count, 1);
  EXPECT_EQ(scan.stop, 6u);
  EXPECT_EQ(scan.last_digits, 6u);
  EXPECT_EQ(scan.fields.values[0], 1000);
}

}  // namespace
}  // namespace ambrelon::detail
