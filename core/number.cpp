#include "number.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "float_env.h"
#if AMBRELON_SOFTWARE_EXTENDED
#include "extended.h"
#endif

namespace ambrelon::detail {
namespace {

constexpr std::uint32_t kExactPowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The extended values nearest to 10^(8 * 2^i).
constexpr long double kBinaryPowers[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                           1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
constexpr long double kTenTo17 = 1e17L;
constexpr long double kTenTo18 = 1e18L;
constexpr std::uint64_t kTenTo18Integer = 1000000000000000000u;
constexpr int kMaxSignificantDigits = 18;

// Beyond these decimal magnitudes a number is taken as huge or as zero.
constexpr std::int64_t kHugeMagnitude = 4933;
constexpr long double kHugeValue = 0x1p127L;
constexpr int kExponentCeiling = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The arithmetic a number is read with: long double on the x87, where it
// is the extended format itself, or Extended in software. Both give the
// same bits.
template <class Real>
struct Arithmetic;

template <>
struct Arithmetic<long double> {
  static long double BinaryPower(int i) { return i < 10 ? kBinaryPowers[i] : HUGE_VALL; }
  static long double Huge() { return kHugeValue; }
  static bool IsZero(long double x) { return x == 0; }
  static long double ToLongDouble(long double x) { return x; }
};

#if AMBRELON_SOFTWARE_EXTENDED
// The extended values nearest to 10^(8 * 2^i), as the x87 stores them.
constexpr Extended kExtendedBinaryPowers[10] = {
    Extended::FromBits(false, 16409, 0xBEBC200000000000u), Extended::FromBits(false, 16436, 0x8E1BC9BF04000000u),
    Extended::FromBits(false, 16489, 0x9DC5ADA82B70B59Eu), Extended::FromBits(false, 16595, 0xC2781F49FFCFA6D5u),
    Extended::FromBits(false, 16808, 0x93BA47C980E98CE0u), Extended::FromBits(false, 17233, 0xAA7EEBFB9DF9DE8Eu),
    Extended::FromBits(false, 18083, 0xE319A0AEA60E91C7u), Extended::FromBits(false, 19784, 0xC976758681750C17u),
    Extended::FromBits(false, 23186, 0x9E8B3B5DC53D5DE5u), Extended::FromBits(false, 29989, 0xC46052028A20979Bu),
};

template <>
struct Arithmetic<Extended> {
  static Extended BinaryPower(int i) { return i < 10 ? kExtendedBinaryPowers[i] : Extended::Infinity(); }
  static Extended Huge() { return Extended::FromBits(false, 16383 + 127, std::uint64_t(1) << 63); }
  static bool IsZero(Extended x) { return x.IsZero(); }
  static long double ToLongDouble(Extended x) { return x.ToLongDouble(); }
};
#endif

// 10^magnitude for 0 <= magnitude <= 32767; products are rounded one by one.
template <class Real>
Real PowerOfTen(int magnitude) {
  Real power = Real(std::uint64_t(kExactPowers[magnitude % 8]));
  int bits = magnitude / 8;
  for (int i = 0; bits != 0; ++i, bits >>= 1) {
    if (bits & 1) power = power * Arithmetic<Real>::BinaryPower(i);
  }
  return power;
}

template <class Real>
Real Scale(Real value, int n) {
  if (n > 4096) {
    value = value * Arithmetic<Real>::BinaryPower(9);
    n -= 4096;
  } else if (n < -4096) {
    value = value / Arithmetic<Real>::BinaryPower(9);
    n += 4096;
  }
  // Zero stays zero; this also keeps an overflowing power from making a NaN.
  if (n == 0 || Arithmetic<Real>::IsZero(value)) return value;
  const Real power = PowerOfTen<Real>(n < 0 ? -n : n);
  return n > 0 ? value * power : value / power;
}

// Nearest integer for |x| < 2^63, ties to even under the run's settings.
std::int64_t RoundHalfEven(long double x) {
#if defined(__i386__) || defined(__x86_64__)
  std::int64_t rounded;
  asm("fistpll %0" : "=m"(rounded) : "t"(x) : "st");
  return rounded;
#else
  return std::llrintl(x);
#endif
}

template <class Real>
long double ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::uint64_t leading = 0;        // the first 18 significant digits
  std::int64_t significant = 0;     // every digit from the first non-zero one on
  std::int64_t point_position = 0;  // decimal point relative to the first significant digit
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (significant == 0 && c == '0') {
        if (seen_point) --point_position;  // zeros between the point and the first digit
        continue;
      }
      if (significant < kMaxSignificantDigits) leading = leading * 10 + std::uint64_t(c - '0');
      ++significant;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      if (significant > 0) point_position = significant;
    } else {
      break;
    }
  }
  if (!seen_point) point_position = significant;

  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCeiling);
    }
    if (exponent_negative) exponent = -exponent;
  }

  Real value = Real(std::uint64_t(0));
  if (significant > 0) {
    const std::int64_t magnitude = point_position + exponent;
    if (magnitude >= kHugeMagnitude) {
      value = Arithmetic<Real>::Huge();
    } else if (magnitude > -kHugeMagnitude) {
      const std::int64_t scale = magnitude - std::min<std::int64_t>(significant, kMaxSignificantDigits);
      const Real power = Scale(Real(std::uint64_t(1)), int(scale < 0 ? -scale : scale));
      value = scale < 0 ? Real(leading) / power : Real(leading) * power;
    }
  }
  return Arithmetic<Real>::ToLongDouble(negative ? -value : value);
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 36;
}

// text starts right after the "&".
long double ReadRadix(std::string_view text) {
  std::size_t i = 0;
  int shift = 3;
  if (i < text.size()) {
    switch (text[i]) {
      case 'B':
      case 'b':
        shift = 1;
        ++i;
        break;
      case 'H':
      case 'h':
        shift = 4;
        ++i;
        break;
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        ++i;
        break;
      default:
        break;
    }
  }
  const int radix = 1 << shift;
  const std::size_t first_digit = i;
  std::uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= radix) break;
    if (v >> (64 - shift)) return 0;  // a set bit would be shifted out
    v = (v << shift) | std::uint64_t(digit);
  }
  if (i == first_digit) return 0;

  // Suffixes: %, &, &&, ?, ?? or ???; only their kind matters.
  const char suffix = i < text.size() ? text[i] : '\0';
  const bool double_ampersand = suffix == '&' && i + 1 < text.size() && text[i + 1] == '&';

  if (suffix == '?') return (v >> 63) ? 0 : (long double)v;
  if (text[first_digit] == '0' || v > 0xFFFFFFFFu) return (long double)std::int64_t(v);
  if (double_ampersand) return (long double)v;
  if (v >= 0x10000u) return (long double)std::int32_t(std::uint32_t(v));
  if (suffix == '&') return (long double)v;
  return (long double)std::int16_t(std::uint16_t(v));
}

// The magnitude's 18 most significant decimal digits as an integer in
// [10^17, 10^18), and how many of them stand before the decimal point
// (possibly none, or more than 18).
struct SignificantDigits {
  std::uint64_t digits;
  int integer_digits;
};

SignificantDigits ReduceToEighteenDigits(long double magnitude) {
  if (magnitude < kTenTo18 && magnitude == std::floor(magnitude)) {
    // An integer of up to 18 digits scales exactly.
    std::uint64_t digits = std::uint64_t(magnitude);
    int integer_digits = 0;
    for (std::uint64_t rest = digits; rest != 0; rest /= 10) ++integer_digits;
    for (int i = integer_digits; i < kMaxSignificantDigits; ++i) digits *= 10;
    return {digits, integer_digits};
  }
  int integer_digits = int(std::floor(std::log10(magnitude))) + 1;
  long double scaled = ScaleByPowerOfTen(magnitude, std::int16_t(18 - integer_digits));
  // log10 may be off by one either way at the edges of a decade.
  for (int tries = 0; tries < 2 && (scaled >= kTenTo18 || scaled < kTenTo17); ++tries) {
    integer_digits += scaled >= kTenTo18 ? 1 : -1;
    scaled = ScaleByPowerOfTen(magnitude, std::int16_t(18 - integer_digits));
  }
  std::uint64_t digits = std::uint64_t(RoundHalfEven(scaled));
  if (digits >= kTenTo18Integer) {
    digits /= 10;
    ++integer_digits;
  }
  return {digits, integer_digits};
}

// A finite non-zero magnitude as decimal digits: those before the point,
// and the (unrounded) ones after it.
struct DecimalParts {
  std::string integer;
  std::string fraction;
};

DecimalParts SplitDecimal(long double magnitude) {
  const SignificantDigits reduced = ReduceToEighteenDigits(magnitude);
  char all[kMaxSignificantDigits];
  std::uint64_t rest = reduced.digits;
  for (int i = kMaxSignificantDigits - 1; i >= 0; --i, rest /= 10) all[i] = char('0' + rest % 10);
  const std::string_view significant(all, kMaxSignificantDigits);

  DecimalParts parts;
  if (reduced.integer_digits >= kMaxSignificantDigits) {
    parts.integer.assign(significant);
    parts.integer.append(std::size_t(reduced.integer_digits - kMaxSignificantDigits), '0');
  } else if (reduced.integer_digits > 0) {
    parts.integer.assign(significant.substr(0, std::size_t(reduced.integer_digits)));
    parts.fraction.assign(significant.substr(std::size_t(reduced.integer_digits)));
  } else {
    parts.fraction.assign(std::size_t(-reduced.integer_digits), '0');
    parts.fraction.append(significant);
  }
  return parts;
}

// The integer digits rounded on the fraction digits, ties to even (an empty
// integer part counts as even). May stay empty.
std::string RoundedIntegerDigits(DecimalParts parts) {
  std::string& integer = parts.integer;
  const std::string_view fraction = parts.fraction;
  const char first = fraction.empty() ? '0' : fraction[0];
  bool round_up = first > '5';
  if (first == '5') {
    const bool later_nonzero = fraction.find_first_not_of('0', 1) != std::string_view::npos;
    const bool last_odd = !integer.empty() && ((integer.back() - '0') & 1);
    round_up = later_nonzero || last_odd;
  }
  if (round_up) {
    std::size_t i = integer.size();
    while (i > 0 && integer[i - 1] == '9') integer[--i] = '0';
    if (i == 0) {
      integer.insert(integer.begin(), '1');
    } else {
      ++integer[i - 1];
    }
  }
  return std::move(integer);
}

bool IsZeroMask(std::string_view mask) {
  return !mask.empty() && mask.find_first_not_of('0') == std::string_view::npos;
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

long double ScaleByPowerOfTen(long double value, std::int16_t n) { return Scale(value, n); }

namespace {

template <class Real>
long double ReadNumber(std::string_view text, std::int32_t start) {
  if (start < 1 || std::size_t(start) > text.size()) return 0;
  text.remove_prefix(std::size_t(start) - 1);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  return text[0] == '&' ? ReadRadix(text.substr(1)) : ReadDecimal<Real>(text);
}

}  // namespace

long double TextToNumber(std::string_view text, std::int32_t start) {
#if defined(__i386__) || defined(__x86_64__)
  return ReadNumber<long double>(text, start);
#else
  return ReadNumber<Extended>(text, start);
#endif
}

#if AMBRELON_SOFTWARE_EXTENDED
long double TextToNumberInSoftware(std::string_view text, std::int32_t start) {
  return ReadNumber<Extended>(text, start);
}
#endif

std::int32_t RoundToLong(long double value) {
  // The bounds leave room for the ties at either end; NaN fails both tests.
  if (!(value > -2147483649.0L && value < 2147483648.0L)) return INT32_MIN;
  const std::int64_t rounded = RoundHalfEven(value);
  if (rounded < INT32_MIN || rounded > INT32_MAX) return INT32_MIN;
  return std::int32_t(rounded);
}

namespace {

// Out of line, so that no arithmetic moves across the settings' change.
[[gnu::noinline]] std::int32_t ReadRoundedUnderRunSettings(std::string_view text) {
  return RoundToLong(TextToNumber(text));
}

}  // namespace

std::int32_t ReadRoundedNumber(std::string_view text) {
  const ExtendedPrecisionScope settings;
  return ReadRoundedUnderRunSettings(text);
}

std::string FormatNumber(long double value, std::string_view mask) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);

  if (IsZeroMask(mask)) {
    std::string digits = magnitude == 0 ? std::string() : RoundedIntegerDigits(SplitDecimal(magnitude));
    if (digits.empty()) digits.push_back('0');
    if (digits.size() < mask.size()) digits.insert(0, mask.size() - digits.size(), '0');
    if (negative && digits.find_first_not_of('0') != std::string::npos) digits.insert(0, 1, '-');
    return digits;
  }

  if (magnitude == 0) return "0";
  const DecimalParts parts = SplitDecimal(magnitude);
  std::string text = parts.integer.empty() ? "0" : parts.integer;
  const std::size_t last = parts.fraction.find_last_not_of('0');
  if (last != std::string::npos) text.append(".").append(parts.fraction, 0, last + 1);
  if (negative) text.insert(0, 1, '-');
  return text;
}

}  // namespace ambrelon::detail
