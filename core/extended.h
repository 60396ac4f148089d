// The x87's 80-bit extended format computed in software, for processors
// without one: a sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand with an explicit integer bit. Every operation rounds to
// nearest with ties to even, underflows gradually and overflows to
// infinity, as the x87 does with every exception masked.
//
//   Extended third = Extended(1) / Extended(3);
//   long double same = third.ToLongDouble();  // exact where long double is as wide
#pragma once

#include <cstdint>

namespace ambrelon::detail {

class Extended {
 public:
  constexpr Extended() = default;
  constexpr Extended(std::uint64_t value);  // exact

  // The fields as the x87 stores them.
  static constexpr Extended FromBits(bool negative, std::uint16_t biased_exponent, std::uint64_t significand) {
    Extended e;
    e.negative_ = negative;
    e.biased_exponent_ = biased_exponent;
    e.significand_ = significand;
    return e;
  }
  static constexpr Extended Infinity() { return FromBits(false, kInfinityExponent, std::uint64_t(1) << 63); }

  constexpr bool negative() const { return negative_; }
  constexpr std::uint16_t biased_exponent() const { return biased_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }
  constexpr bool IsZero() const { return biased_exponent_ == 0 && significand_ == 0; }

  constexpr Extended operator-() const { return FromBits(!negative_, biased_exponent_, significand_); }
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend constexpr bool operator==(Extended a, Extended b) {
    return a.negative_ == b.negative_ && a.biased_exponent_ == b.biased_exponent_ && a.significand_ == b.significand_;
  }

  // The same value as long double; exact where long double has at least
  // a 64-bit significand and a 15-bit exponent.
  long double ToLongDouble() const;

  static constexpr std::uint16_t kInfinityExponent = 0x7FFF;

 private:
  bool negative_ = false;
  std::uint16_t biased_exponent_ = 0;
  std::uint64_t significand_ = 0;
};

constexpr Extended::Extended(std::uint64_t value) {
  if (value == 0) return;
  const int shift = __builtin_clzll(value);
  biased_exponent_ = std::uint16_t(16383 + 63 - shift);
  significand_ = value << shift;
}

}  // namespace ambrelon::detail
