// The software extended arithmetic against the x87 itself: the same bits
// for every operation and for the number reader on a million texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "extended.h"
#include "number.h"

#if AMBRELON_SOFTWARE_EXTENDED && (defined(__i386__) || defined(__x86_64__))

namespace ambrelon::detail {
namespace {

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Operands across the whole range: tiny (denormal results), huge
// (overflow), and near one another (ties and carries).
Extended RandomOperand(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> exponent(1, 0x7FFE);
  std::uint64_t significand = rng() | (std::uint64_t(1) << 63);
  if (rng() % 4 == 0) significand &= ~std::uint64_t(0) << (rng() % 64);  // trailing zeros
  int biased = exponent(rng);
  if (rng() % 3 == 0) biased = 16383 + int(rng() % 200) - 100;
  if (rng() % 16 == 0) return Extended::FromBits(rng() % 2 == 0, 0, significand >> (1 + rng() % 63));  // denormal
  return Extended::FromBits(rng() % 2 == 0, std::uint16_t(biased), significand);
}

TEST(Extended, MultiplyAndDivideAsTheX87) {
  std::mt19937_64 rng(12);
  int failures = 0;
  for (int i = 0; i < 2000000 && failures < 10; ++i) {
    const Extended a = RandomOperand(rng), b = RandomOperand(rng);
    const long double x = a.ToLongDouble(), y = b.ToLongDouble();
    if (!SameBits((a * b).ToLongDouble(), x * y)) {
      ++failures;
      ADD_FAILURE() << x << " * " << y << ": " << (a * b).ToLongDouble() << " against " << x * y;
    }
    if (!SameBits((a / b).ToLongDouble(), x / y)) {
      ++failures;
      ADD_FAILURE() << x << " / " << y << ": " << (a / b).ToLongDouble() << " against " << x / y;
    }
  }
}

TEST(Extended, FromIntegersExactly) {
  for (std::uint64_t value : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(10), std::uint64_t(1) << 63,
                              ~std::uint64_t(0), std::uint64_t(999999999999999999u)}) {
    EXPECT_TRUE(SameBits(Extended(value).ToLongDouble(), static_cast<long double>(value))) << value;
  }
}

// Decimal texts of every shape the reader knows, with exponents out to
// the range's ends and digits that make ties.
std::string RandomText(std::mt19937_64& rng) {
  auto pick = [&rng](int low, int high) { return int(std::uniform_int_distribution<int>(low, high)(rng)); };
  std::string text;
  if (pick(0, 3) == 0) text += pick(0, 1) ? "-" : "+";
  const int digits = pick(0, 3) == 0 ? pick(19, 40) : pick(1, 18);
  const int point = pick(-1, digits);
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    // Fives and zeros make halfway cases once the digits are cut at 18.
    const int kind = pick(0, 9);
    text += char(kind < 2 ? '5' : kind < 4 ? '0' : '0' + pick(0, 9));
  }
  if (pick(0, 2) != 0) {
    text += "eEdD"[pick(0, 3)];
    const int range = pick(0, 4);
    const int exponent = range == 0 ? pick(4900, 4960) : range == 1 ? pick(-4980, -4900) : pick(-400, 400);
    text += std::to_string(exponent);
  }
  return text;
}

TEST(Extended, NumberReaderAsTheX87OnAMillionTexts) {
  std::mt19937_64 rng(20261213);
  int failures = 0;
  for (int i = 0; i < 1000000 && failures < 10; ++i) {
    const std::string text = RandomText(rng);
    const long double native = TextToNumber(text);
    const long double software = TextToNumberInSoftware(text);
    if (!SameBits(native, software)) {
      ++failures;
      ADD_FAILURE() << '"' << text << "\": x87 " << native << ", software " << software;
    }
  }
}

}  // namespace
}  // namespace ambrelon::detail

#endif
