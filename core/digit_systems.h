// The digit systems CLDR's locales write times in, and how a reading finds
// the system of a digit from its UTF-8 bytes.
//
//   DigitSystemOf(U'\u0967')           // 3: Devanagari, whose 0 is U+0966
//   FindDigitSystem(0xA5E0).zero_last  // 0xA6: U+0966 is E0 A5 A6
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "ambrelon_text/utf8.h"

namespace ambrelon::detail {

// The digit systems by their zero, ASCII's first: each counts on from it.
inline constexpr char32_t kDigitZeros[] = {0x30,  0x660,  0x6F0,   0x966,   0x9E6,  0x1040, 0xF20,  0x1C50,
                                           0xE50, 0xFF10, 0x1E950, 0x11136, 0xA8D0, 0x1946, 0x1810, 0x17E0};

// The index in kDigitZeros of the system whose digit c is, or -1.
constexpr int DigitSystemOf(char32_t c) noexcept {
  if (c < 0x660) return c >= '0' && c <= '9' ? 0 : -1;  // no other system's digits come first
  for (std::size_t i = 1; i < std::size(kDigitZeros); ++i) {
    if (c >= kDigitZeros[i] && c <= kDigitZeros[i] + 9) return int(i);
  }
  return -1;
}

// A system past ASCII as its digits are written in UTF-8: size bytes each,
// the same bytes before the last, which counts on from zero_last (no
// system's ten digits carry past a byte). Its prefix holds those bytes
// before the last, the first lowest.
struct DigitSystem {
  std::uint32_t prefix;
  unsigned char zero_last;
  unsigned char size;  // 0: no system
};

// The system whose zero (past ASCII) is zero.
constexpr DigitSystem DigitSystemOfZero(char32_t zero) {
  const text::Utf8Bytes encoded = text::Encoded(zero);
  const std::size_t size = encoded.size;
  unsigned char bytes[4];
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(encoded.bytes[i]);
  if (bytes[size - 1] + 9 > 0xBF) throw "a system's digits differ before their last byte";
  std::uint32_t prefix = 0;
  for (std::size_t i = 0; i + 1 < size; ++i) prefix |= std::uint32_t(bytes[i]) << (8 * i);
  return {prefix, bytes[size - 1], static_cast<unsigned char>(size)};
}

namespace digit_systems_internal {

struct ByPrefix {
  static constexpr int kBits = 5;
  std::uint32_t multiplier = 0;
  std::array<DigitSystem, 1 << kBits> slots{};

  static constexpr std::size_t Slot(std::uint32_t prefix, std::uint32_t multiplier) {
    return std::uint32_t(prefix * multiplier) >> (32 - kBits);
  }
};

// A table with one system a slot, found by the first multiplier that parts
// them all.
inline constexpr ByPrefix kByPrefix = [] {
  for (std::uint32_t multiplier = 0x9E3779B1u;; multiplier += 0x9E3779B1u) {
    ByPrefix table;
    table.multiplier = multiplier;
    bool parted = true;
    for (std::size_t i = 1; i < std::size(kDigitZeros) && parted; ++i) {
      const DigitSystem system = DigitSystemOfZero(kDigitZeros[i]);
      DigitSystem& slot = table.slots[ByPrefix::Slot(system.prefix, multiplier)];
      parted = slot.size == 0;
      slot = system;
    }
    if (parted) return table;
  }
}();

}  // namespace digit_systems_internal

// The system whose digits start with the bytes of prefix, packed as
// DigitSystem holds them (the lead byte tells their number): size 0 when
// none does.
constexpr DigitSystem FindDigitSystem(std::uint32_t prefix) noexcept {
  using digit_systems_internal::ByPrefix;
  using digit_systems_internal::kByPrefix;
  const DigitSystem slot = kByPrefix.slots[ByPrefix::Slot(prefix, kByPrefix.multiplier)];
  return slot.prefix == prefix ? slot : DigitSystem{};
}

}  // namespace ambrelon::detail
