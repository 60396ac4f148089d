// Where a byte stands among 16 bytes, as a mask with bit i set for byte
// i, for one byte or for two from one load: with SSE2 where the processor
// has it, else eight bytes a step with word arithmetic. The 16 bytes must
// all be readable.
//
//   const char text[16] = "8 pm\n9 pm\n";
//   ByteMask16(text, '\n')                // 0b1000010000
//   ByteMasks16(text, '\n', ' ').second   // 0b0001000010
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "always_inline.h"

namespace ambrelon_convert {

namespace detail {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// Bit i for each byte i of the 8 at p that is zero in the word x.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint32_t ZeroByteBits(std::uint64_t x) {
  // The high bit of each zero byte, of no other: no carry crosses a byte.
  const std::uint64_t zeros = ~(((x & 0x7F * kEachByte) + 0x7F * kEachByte) | x) & 0x80 * kEachByte;
  // Gathered into the top byte, the first byte's bit lowest.
  return std::uint32_t(((zeros >> 7) * 0x0102040810204080u) >> 56);
}

AMBRELON_CONVERT_ALWAYS_INLINE std::uint64_t LoadLittle(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

}  // namespace detail

AMBRELON_CONVERT_ALWAYS_INLINE std::uint32_t ByteMask16(const char* p, char a) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a))));
#else
  const std::uint64_t spread = std::uint8_t(a) * detail::kEachByte;
  return detail::ZeroByteBits(detail::LoadLittle(p) ^ spread) | detail::ZeroByteBits(detail::LoadLittle(p + 8) ^ spread)
                                                                    << 8;
#endif
}

// The same among 64 bytes, for scans whose stops are far apart, such as
// the LFs of short lines: one step finds those of several lines.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint64_t ByteMask64(const char* p, char a) {
  return std::uint64_t(ByteMask16(p, a)) | std::uint64_t(ByteMask16(p + 16, a)) << 16 |
         std::uint64_t(ByteMask16(p + 32, a)) << 32 | std::uint64_t(ByteMask16(p + 48, a)) << 48;
}

// The masks of two bytes among the same 16, from one load.
struct ByteMasks {
  std::uint32_t first, second;
};
AMBRELON_CONVERT_ALWAYS_INLINE ByteMasks ByteMasks16(const char* p, char first, char second) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return {std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(first)))),
          std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(second))))};
#else
  return {ByteMask16(p, first), ByteMask16(p, second)};
#endif
}

// The same, the first mask marking either of two bytes.
AMBRELON_CONVERT_ALWAYS_INLINE ByteMasks ByteMasks16(const char* p, char first, char first_too, char second) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i firsts =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(first)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(first_too)));
  return {std::uint32_t(_mm_movemask_epi8(firsts)),
          std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(second))))};
#else
  return {ByteMask16(p, first) | ByteMask16(p, first_too), ByteMask16(p, second)};
#endif
}

// The masks' bits for the first min(count, 16) bytes.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint32_t FirstBits16(std::ptrdiff_t count) {
  return (std::uint32_t(1) << (count < 16 ? count : 16)) - 1;
}

// mask, without the bits of bytes at or past end, which may belong to
// something else: the 16 bytes at p are all before end in most steps.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint32_t Before(std::uint32_t mask, const char* p, const char* end) {
  return end - p >= 16 ? mask : mask & FirstBits16(end - p);
}

// The same for a mask of 64 bytes.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint64_t Before64(std::uint64_t mask, const char* p, const char* end) {
  return end - p >= 64 ? mask : mask & ((std::uint64_t(1) << (end - p)) - 1);
}

}  // namespace ambrelon_convert
