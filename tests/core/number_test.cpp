/*
 * Checks the path a number takes from text to text: TextToNumber reads a long double, RoundToLong
 * brings it to 32 bits, and FormatNumber writes it under a mask. The tables pin exact values, so
 * an expected fraction that is not exact in binary is computed with a single rounding in the
 * reader's own precision, natively on x86 and through Extended elsewhere. RoundToLong answers
 * INT32_MIN for whatever does not fit, which is also the true result for -2147483648, so the two
 * cannot be told apart by it.
 */
#include "number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#if !(defined(__i386__) || defined(__x86_64__))
#include "extended.h"
#endif

namespace ambrelon::detail {
namespace {

using namespace std::string_literals;

// The text is a std::string because one row holds a NUL, which would end a plain literal early.
// rounded is what RoundToLong makes of the value.
struct NumberCase {
  std::string text;
  long double value;
  std::int32_t rounded;
};

// The extended values nearest to n / d and to n * m: the one rounding the
// reader makes, on the x87 or in software.
#if defined(__i386__) || defined(__x86_64__)
long double Quotient(std::uint64_t n, std::uint64_t d) { return static_cast<long double>(n) / d; }
// Both factors fit the 64-bit significand exactly, so only the multiplication rounds.
long double Product(std::uint64_t n, std::uint64_t m) { return static_cast<long double>(n) * m; }
#else
// Elsewhere long double is not the x87 type, and dividing in it could round differently. The
// quotient is therefore formed in Extended, and turned into a long double last.
long double Quotient(std::uint64_t n, std::uint64_t d) { return (Extended(n) / Extended(d)).ToLongDouble(); }
long double Product(std::uint64_t n, std::uint64_t m) { return (Extended(n) * Extended(m)).ToLongDouble(); }
#endif

// The comparison is by ==, which takes -0 for 0; the sign of zero has a test of its own. The
// rounding is fed the value just read, not the expected one.
void ExpectReads(const NumberCase& c) {
  const long double value = TextToNumber(c.text);
  EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(RoundToLong(value), c.rounded) << '"' << c.text << '"';
}

// Only the first 18 significant digits count. "2.5000000000000001" has 17, stays above the tie and
// rounds to 3; "2.500000000000000001" has 19, loses its last and rounds to 2 as a plain 2.5. Too
// large an exponent gives 2^127 with the text's sign, too small a one gives 0. The exponent 65541
// is 65536 + 5, which would pass for 5 if it wrapped at 16 bits.
TEST(TextToNumber, DecimalTable) {
  const NumberCase cases[] = {
      {"", 0, 0},
      {"   ", 0, 0},
      {"3", 3, 3},
      {"  7", 7, 7},
      {"\t\r\n6", 6, 6},
      {"12  ", 12, 12},
      {"+2", 2, 2},
      {"-2", -2, -2},
      {"- 2", 0, 0},
      {"+-2", 0, 0},
      {"12abc", 12, 12},
      {"abc", 0, 0},
      {"1,000", 1, 1},
      {"1.2.3", Quotient(12, 10), 1},
      {".5", 0.5L, 0},
      {"5.", 5, 5},
      {"1.5", 1.5L, 2},
      {"2.5", 2.5L, 2},
      {"3.5", 3.5L, 4},
      {"3.7", Quotient(37, 10), 4},
      {"-2.5", -2.5L, -2},
      {"25e-1", 2.5L, 2},
      {"1e3", 1000, 1000},
      {"1E+3", 1000, 1000},
      {"1d3", 1000, 1000},
      {"1D3", 1000, 1000},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"1ex", 1, 1},
      {"1e 3", 1, 1},
      {"E5", 0, 0},
      {"3%", 3, 3},
      {"3&", 3, 3},
      {"3!", 3, 3},
      {"3#", 3, 3},
      {"000", 0, 0},
      {"0.0e5", 0, 0},
      {"00012", 12, 12},
      {"0.005", Quotient(5, 1000), 0},
      {"2.5000000000000001", Quotient(25000000000000001, 10000000000000000), 3},
      {"3.4999999999999999", Quotient(34999999999999999, 10000000000000000), 3},
      {"2.500000000000000001", 2.5L, 2},
      {"123456789012345678999", Product(123456789012345678, 1000), INT32_MIN},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 2147483648.0L, INT32_MIN},
      {"-2147483648", -2147483648.0L, INT32_MIN},
      {"1e10", 1e10L, INT32_MIN},
      {"99999999999", 99999999999.0L, INT32_MIN},
      {"1e4932", 0x1p127L, INT32_MIN},
      {"1e5000", 0x1p127L, INT32_MIN},
      {"1e65541", 0x1p127L, INT32_MIN},
      {"-1e99999999999999", -0x1p127L, INT32_MIN},
      {"1e-5000", 0, 0},
      {"1e-4933", 0, 0},
      {"3\0"s
       "5",
       3, 3},
      {"\xb3"s, 0, 0},
  };
  for (const NumberCase& c : cases) ExpectReads(c);
}

TEST(TextToNumber, NegativeZeroReadsAsZero) {
  const long double value = TextToNumber("-0");
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(std::signbit(value));
  EXPECT_EQ(RoundToLong(value), 0);
  EXPECT_EQ(FormatNumber(value, "00"), "00");
}

// Just below the overflow the value is still itself. The lower bound matters: the 2^127 given on
// overflow is about 1.7e38, far less than this, and finite too.
TEST(TextToNumber, HugeButFiniteMagnitudes) {
  const long double near_top = TextToNumber("9e4931");
  EXPECT_TRUE(std::isfinite(near_top));
  EXPECT_GT(near_top, 8.9e4931L);
  EXPECT_LT(near_top, 9.1e4931L);
  EXPECT_EQ(RoundToLong(near_top), INT32_MIN);
}

// The sign depends on the width read. Without a suffix &HFFFF is a 16-bit -1, while a fifth digit,
// even the leading zero of &H0FFFF, makes it 65535. One & widens to 32 bits, so &HFFFFFFFF& is
// still -1, and && makes that 4294967295. A prefix without a letter is octal: &17 is 8 + 7 = 15.
// Digits beyond 64 bits give 0.
TEST(TextToNumber, RadixTable) {
  const NumberCase cases[] = {
      {"&H10", 16, 16},
      {"&h1f", 31, 31},
      {"&B101", 5, 5},
      {"&b101", 5, 5},
      {"&O17", 15, 15},
      {"&Q17", 15, 15},
      {"&17", 15, 15},
      {"&O18", 1, 1},
      {"&HFFFF", -1, -1},
      {"&H8000", -32768, -32768},
      {"&HFFFF&", 65535, 65535},
      {"&H0FFFF", 65535, 65535},
      {"&HFFFF%", -1, -1},
      {"&HFFFF?", 65535, 65535},
      {"&HFFFF???", 65535, 65535},
      {"&H10000", 65536, 65536},
      {"&HFFFFFFFF", -1, -1},
      {"&HFFFFFFFF&&", 4294967295.0L, INT32_MIN},
      {"&HFFFFFFFF&&&", 4294967295.0L, INT32_MIN},
      {"&HFFFFFFFF&", -1, -1},
      {"&H80000000", -2147483648.0L, INT32_MIN},
      {"&H100000000", 4294967296.0L, INT32_MIN},
      {"&HFFFFFFFFFFFFFFFF", -1, -1},
      {"&HFFFFFFFFFFFFFFFF?", 0, 0},
      {"&H7FFFFFFFFFFFFFFF?", 9223372036854775807.0L, INT32_MIN},
      {"&H1FFFFFFFFFFFFFFFF", 0, 0},
      {"&B" + std::string(64, '1'), -1, -1},
      {"&B1" + std::string(64, '0'), 0, 0},
      {"&", 0, 0},
      {"&H", 0, 0},
      {"&HG", 0, 0},
      {"&9", 0, 0},
      {"&O8", 0, 0},
      {"-&H10", 0, 0},
      {"  &H10", 16, 16},
      {"&hz", 0, 0},
  };
  for (const NumberCase& c : cases) ExpectReads(c);
}

// Positions count from 1, so 2 skips one character. A start past the end, at zero or below it
// reads as 0.
TEST(TextToNumber, StartPosition) {
  EXPECT_EQ(TextToNumber("12345", 2), 2345);
  EXPECT_EQ(TextToNumber("12345", 5), 5);
  EXPECT_EQ(TextToNumber("12345", 6), 0);
  EXPECT_EQ(TextToNumber("12345", 0), 0);
  EXPECT_EQ(TextToNumber("12345", -7), 0);
}

// The range is checked after rounding: 2147483647.4 comes down into it, while 2147483647.5 ties to
// the even 2147483648 and falls out. The value just under a half guards against adding 0.5 and
// cutting, where the sum itself would round up to 1.
TEST(RoundToLong, TiesToEvenAndRangeAfterRounding) {
  const struct {
    long double value;
    std::int32_t expected;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {-2.5L, -2},
      {-0.5L, 0},
      {0.49999999999999999997L, 0},
      {2147483647.0L, 2147483647},
      {2147483647.4L, 2147483647},
      {2147483647.5L, INT32_MIN},
      {-2147483648.0L, INT32_MIN},
      {-2147483647.5L, INT32_MIN},
      {-2147483648.5L, INT32_MIN},
      {-2147483647.0L, -2147483647},
      {1e300L, INT32_MIN},
      {INFINITY, INT32_MIN},
      {-INFINITY, INT32_MIN},
      {NAN, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToLong(c.value), c.expected) << c.value;
}

// The mask's zeros are the least number of digits, with the minus not counted, and a value that
// rounds to zero loses its minus. Past 18 significant digits the number is rounded and filled with
// zeros, so 123456789012345678901 ends in 679000; the reader cuts its digits instead.
TEST(FormatNumber, ZeroMasks) {
  const struct {
    long double value;
    std::string one, two;
  } cases[] = {
      {0, "0", "00"},
      {5, "5", "05"},
      {9, "9", "09"},
      {12, "12", "12"},
      {23, "23", "23"},
      {59, "59", "59"},
      {100, "100", "100"},
      {2147483647, "2147483647", "2147483647"},
      {-1, "-1", "-01"},
      {-5, "-5", "-05"},
      {-2147483648.0L, "-2147483648", "-2147483648"},
      {0.5L, "0", "00"},
      {0.6L, "1", "01"},
      {1.5L, "2", "02"},
      {2.5L, "2", "02"},
      {999.5L, "1000", "1000"},
      {-0.5L, "0", "00"},
      {-0.6L, "-1", "-01"},
      {0.0001L, "0", "00"},
      {99.99L, "100", "100"},
      {1e20L, "100000000000000000000", "100000000000000000000"},
      {123456789012345678901.0L, "123456789012345679000", "123456789012345679000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, "0"), c.one) << c.value;
    EXPECT_EQ(FormatNumber(c.value, "00"), c.two) << c.value;
  }
  EXPECT_EQ(FormatNumber(5, std::string(25, '0')), std::string(24, '0') + "5");
  EXPECT_EQ(FormatNumber(-5, std::string(25, '0')), "-" + std::string(24, '0') + "5");
}

// 2^127 has 39 digits: 18 that are kept, the last rounded up from 1 to 2, and 21 zeros. Infinity
// and NaN are written as words whatever the mask.
TEST(FormatNumber, ExtremeMagnitudesTerminate) {
  EXPECT_EQ(FormatNumber(0x1p127L, "0"), "170141183460469232" + std::string(21, '0'));
  EXPECT_EQ(FormatNumber(std::numeric_limits<long double>::denorm_min(), "00"), "00");
  EXPECT_EQ(FormatNumber(std::numeric_limits<long double>::max(), "0").size(), 4933u);
  EXPECT_EQ(FormatNumber((long double)INFINITY, "0"), "Infinity");
  EXPECT_EQ(FormatNumber((long double)NAN, "00"), "NaN");
}

// A mask that is not all zeros, the empty one included, has no say in the digits: "0.0" does not
// turn 42 into 42.0, nor does "#" hide a zero.
TEST(FormatNumber, OtherMasksGivePlainDecimal) {
  EXPECT_EQ(FormatNumber(2.5L, "#.##"), "2.5");
  EXPECT_EQ(FormatNumber(-0.125L, ""), "-0.125");
  EXPECT_EQ(FormatNumber(42, "0.0"), "42");
  EXPECT_EQ(FormatNumber(0, "#"), "0");
}

}  // namespace
}  // namespace ambrelon::detail
