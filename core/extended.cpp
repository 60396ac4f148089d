#include "extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ambrelon::detail {
namespace {

using Wide = unsigned __int128;

constexpr int kBias = 16383;
// A significand's last bit is worth 2^(biased exponent - kUnitOffset); a
// denormal's is worth 2^(1 - kUnitOffset).
constexpr int kUnitOffset = kBias + 63;

int BitLength(Wide x) {
  const std::uint64_t high = std::uint64_t(x >> 64);
  if (high != 0) return 128 - __builtin_clzll(high);
  const std::uint64_t low = std::uint64_t(x);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// A finite non-zero value as significand * 2^power, the significand's top
// bit set.
struct Unpacked {
  std::uint64_t significand;
  int power;
};

Unpacked Unpack(Extended e) {
  const int shift = __builtin_clzll(e.significand());  // a denormal's leading zeros
  return {e.significand() << shift, (e.biased_exponent() == 0 ? 1 : e.biased_exponent()) - kUnitOffset - shift};
}

// The value (wide + sticky) * 2^power, rounded to nearest with ties to
// even, where sticky stands for a non-zero amount below wide's last bit.
Extended RoundAndPack(bool negative, Wide wide, int power, bool sticky) {
  const int length = BitLength(wide);
  // The power of the result's last bit: 64 bits kept, but never below the
  // denormals' last bit.
  int unit = power + length - 64;
  if (unit < 1 - kUnitOffset) unit = 1 - kUnitOffset;
  const int shift = unit - power;
  Wide significand;
  if (shift <= 0) {
    significand = wide << -shift;  // exact
  } else if (shift > 128) {
    significand = 0;  // below half the last bit
  } else {
    const Wide dropped = shift == 128 ? wide : wide & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    significand = shift == 128 ? 0 : wide >> shift;
    if (dropped > half || (dropped == half && (sticky || (significand & 1)))) ++significand;
  }
  if (significand >> 64) {  // rounding carried out
    significand >>= 1;
    ++unit;
  }
  if (significand == 0) return Extended::FromBits(negative, 0, 0);
  const bool normal = std::uint64_t(significand >> 63) != 0;
  const int biased = normal ? unit + kUnitOffset : 0;
  if (biased >= Extended::kInfinityExponent) return negative ? -Extended::Infinity() : Extended::Infinity();
  return Extended::FromBits(negative, std::uint16_t(biased), std::uint64_t(significand));
}

bool IsInfinite(Extended e) { return e.biased_exponent() == Extended::kInfinityExponent; }

}  // namespace

Extended operator*(Extended a, Extended b) {
  const bool negative = a.negative() != b.negative();
  if (IsInfinite(a) || IsInfinite(b)) return negative ? -Extended::Infinity() : Extended::Infinity();
  if (a.IsZero() || b.IsZero()) return Extended::FromBits(negative, 0, 0);
  const Unpacked x = Unpack(a), y = Unpack(b);
  return RoundAndPack(negative, Wide(x.significand) * y.significand, x.power + y.power, false);
}

Extended operator/(Extended a, Extended b) {
  const bool negative = a.negative() != b.negative();
  if (IsInfinite(a) || b.IsZero()) return negative ? -Extended::Infinity() : Extended::Infinity();
  if (IsInfinite(b) || a.IsZero()) return Extended::FromBits(negative, 0, 0);
  const Unpacked x = Unpack(a), y = Unpack(b);
  // 64 quotient bits or more, then one more, so that rounding always has
  // a bit below the kept ones; the remainder makes the rest sticky.
  const Wide numerator = Wide(x.significand) << 64;
  Wide quotient = numerator / y.significand;
  Wide remainder = numerator % y.significand;
  remainder <<= 1;
  quotient <<= 1;
  if (remainder >= y.significand) {
    remainder -= y.significand;
    quotient |= 1;
  }
  return RoundAndPack(negative, quotient, x.power - y.power - 65, remainder != 0);
}

long double Extended::ToLongDouble() const {
  if (biased_exponent_ == kInfinityExponent) {
    return negative_ ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
  }
#if defined(__i386__) || defined(__x86_64__)
  // The same 80 bits.
  long double value = 0;
  unsigned char bytes[10];
  std::memcpy(bytes, &significand_, 8);
  const std::uint16_t top = std::uint16_t(biased_exponent_ | (negative_ ? 0x8000 : 0));
  std::memcpy(bytes + 8, &top, 2);
  std::memcpy(&value, bytes, 10);
  return value;
#else
  static_assert(
      std::numeric_limits<long double>::digits >= 64 && std::numeric_limits<long double>::max_exponent >= 16384,
      "long double must hold every extended value");
  const int power = (biased_exponent_ == 0 ? 1 : biased_exponent_) - kUnitOffset;
  const long double magnitude = std::ldexp(static_cast<long double>(significand_), power);
  return negative_ ? -magnitude : magnitude;
#endif
}

}  // namespace ambrelon::detail
