// Short texts as numbers: bytes loaded into a word the first lowest on
// any machine, a short text's key, and the one hash that spreads keys
// over a table's slots.
//
//   LoadLittle<std::uint16_t>("am")  // 0x6D61
//   BytesAt("pm", 2)                 // 0x6D70
//   ShortKey("pm", 2)                // 0x16D70
//   SlotOf(key, 10)                  // 0 to 1023
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ambrelon::detail::text {

#define AMBRELON_CONSTANT(name, value) inline constexpr std::uint64_t name = value##u;
#include "ambrelon_text/rules.def"

// sizeof(Word) bytes at p, the first lowest. On every time's path, where
// a call would cost as much as the load.
template <class Word>
[[gnu::always_inline]] inline Word LoadLittle(const void* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof word == 8) word = __builtin_bswap64(word);
    if constexpr (sizeof word == 4) word = __builtin_bswap32(word);
    if constexpr (sizeof word == 2) word = __builtin_bswap16(word);
  }
  return word;
}

// The size bytes at p, 1 to 8, as a word, the first lowest and 0 past
// them: loads that overlap, which read no byte outside them.
[[gnu::always_inline]] inline std::uint64_t BytesAt(const void* at, std::size_t size) {
  const auto* const p = static_cast<const unsigned char*>(at);
  if (size >= 8) return LoadLittle<std::uint64_t>(p);
  if (size >= 4) {
    return LoadLittle<std::uint32_t>(p) | std::uint64_t(LoadLittle<std::uint32_t>(p + size - 4)) << (8 * size - 32);
  }
  if (size >= 2) {
    return LoadLittle<std::uint16_t>(p) | std::uint64_t(LoadLittle<std::uint16_t>(p + size - 2)) << (8 * size - 16);
  }
  return p[0];
}

// A text of 1 to kShortKeyLongest bytes as a key of its own: its bytes,
// the first lowest, and a 1 bit above them, so that no two texts share
// one and none is 0.
inline std::uint64_t ShortKey(const void* p, std::size_t size) {
  return BytesAt(p, size) | std::uint64_t(1) << (8 * size);
}

// The slot of a key in a table of 2^bits slots (bits 1 to 63): the top
// bits of its product with the multiplier.
constexpr std::size_t SlotOf(std::uint64_t key, int bits) { return std::size_t(key * kHashMultiplier >> (64 - bits)); }

}  // namespace ambrelon::detail::text
