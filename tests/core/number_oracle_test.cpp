// TextToNumber against GNU MPFR as an independent oracle: for decimal texts
// whose power of ten is exact in 64 bits (|k| <= 27), the result must be
// the first 18 significant digits times 10^k, correctly rounded to 64 bits.
// The software arithmetic, where it is built, is held to the same.
#include <gtest/gtest.h>

#include <cstdint>  // before mpfr.h, for its intmax_t functions
#include <cstring>
#include <random>
#include <string>

#include <mpfr.h>

#include "number.h"

namespace ambrelon::detail {
namespace {

constexpr int kCases = 400000;

using Reader = long double (*)(std::string_view, std::int32_t);
const Reader kReaders[] = {
    TextToNumber,
#if AMBRELON_SOFTWARE_EXTENDED
    TextToNumberInSoftware,
#endif
};

struct Decimal {
  std::string text;
  std::uint64_t leading;  // the first 18 significant digits
  int scale;              // k: the value is leading * 10^k
};

// A random decimal text: a sign, up to 30 digits with an optional point,
// and an optional exponent, chosen so that |k| <= 27.
Decimal RandomDecimal(std::mt19937_64& rng) {
  auto pick = [&rng](int low, int high) { return int(std::uniform_int_distribution<int>(low, high)(rng)); };
  for (;;) {
    const int zeros = pick(0, 3) == 0 ? pick(0, 5) : 0;
    const int digits = pick(1, 30);
    std::string mantissa(std::size_t(zeros), '0');
    mantissa += char('1' + pick(0, 8));
    for (int i = 1; i < digits; ++i) mantissa += char('0' + pick(0, 9));
    const int point = pick(0, 3) == 0 ? -1 : pick(0, int(mantissa.size()));
    const int exponent = pick(0, 2) == 0 ? 0 : pick(-40, 40);

    // The same reading rules, done plainly: significant digits, point position.
    const int significant = digits;
    int before_point = significant;  // significant digits before the point
    if (point >= 0) before_point = point <= zeros ? -(zeros - point) : point - zeros;
    const int magnitude = before_point + exponent;
    const int kept = significant < 18 ? significant : 18;
    const int scale = magnitude - kept;
    if (scale < -27 || scale > 27) continue;

    Decimal d;
    if (pick(0, 1)) d.text.push_back('-');
    d.text += point < 0 ? mantissa : mantissa.substr(0, std::size_t(point)) + "." + mantissa.substr(std::size_t(point));
    if (exponent != 0 || pick(0, 4) == 0) d.text += "e" + std::to_string(exponent);
    d.leading = std::stoull(mantissa.substr(std::size_t(zeros), std::size_t(kept)));
    d.scale = scale;
    return d;
  }
}

TEST(TextToNumberOracle, MatchesMpfrBitForBit) {
  std::mt19937_64 rng(20261213);
  mpfr_t exact, power, result, rounded;
  mpfr_inits2(200, exact, power, (mpfr_ptr)0);
  mpfr_inits2(64, result, rounded, (mpfr_ptr)0);
  int failures = 0;
  for (int i = 0; i < kCases && failures < 10; ++i) {
    const Decimal d = RandomDecimal(rng);
    mpfr_set_uj(exact, d.leading, MPFR_RNDN);
    mpfr_ui_pow_ui(power, 10, unsigned(d.scale < 0 ? -d.scale : d.scale), MPFR_RNDN);  // exact at 200 bits
    if (d.scale < 0) {
      mpfr_div(result, exact, power, MPFR_RNDN);
    } else {
      mpfr_mul(result, exact, power, MPFR_RNDN);
    }
    if (d.text[0] == '-') mpfr_neg(result, result, MPFR_RNDN);
    const long double expected = mpfr_get_ld(result, MPFR_RNDN);

    const long double actual = TextToNumber(d.text);
    bool same = true;
    for (Reader read : kReaders) {
      const long double read_value = read(d.text, 1);
      same &= std::memcmp(&read_value, &expected, 10) == 0;
    }
    if (!same) {
      ++failures;
      ADD_FAILURE() << d.text << ": got " << actual << ", MPFR gives " << expected;
      continue;
    }

    mpfr_rint(rounded, result, MPFR_RNDN);
    const long double whole = mpfr_get_ld(rounded, MPFR_RNDN);
    const std::int32_t expected_long =
        whole >= -2147483648.0L && whole <= 2147483647.0L ? std::int32_t(whole) : INT32_MIN;
    if (RoundToLong(actual) != expected_long) {
      ++failures;
      ADD_FAILURE() << d.text << ": RoundToLong gives " << RoundToLong(actual) << ", MPFR " << expected_long;
    }
  }
  mpfr_clears(exact, power, result, rounded, (mpfr_ptr)0);
}

// The powers-of-ten table holds the extended values nearest to 10^(8*2^i).
TEST(TextToNumberOracle, PowerTableIsCorrectlyRounded) {
  mpfr_t power;
  mpfr_init2(power, 64);
  for (int exponent = 8; exponent <= 4096; exponent *= 2) {
    mpfr_ui_pow_ui(power, 10, unsigned(exponent), MPFR_RNDN);
    const long double expected = mpfr_get_ld(power, MPFR_RNDN);
    const long double actual = ScaleByPowerOfTen(1, std::int16_t(exponent));
    EXPECT_EQ(std::memcmp(&actual, &expected, 10), 0) << "10^" << exponent;
    for (Reader read : kReaders) {
      const long double read_value = read("1e" + std::to_string(exponent), 1);
      EXPECT_EQ(std::memcmp(&read_value, &expected, 10), 0) << "1e" << exponent;
    }
  }
  mpfr_clear(power);
}

}  // namespace
}  // namespace ambrelon::detail
