// Where a byte stands among 16 bytes (or 64), as a mask with bit i set
// for byte i; or, for a scan, where its stops and the byte it counts stand,
// from one load: with SSE2 where the processor has it, or WebAssembly's
// 128-bit SIMD, else eight bytes a step with word arithmetic. The bytes
// must all be readable.
//
//   const char text[16] = "8 pm\n9 pm\n";
//   ByteMask16(text, '\n')                                   // 0b1000010000
//   StopsAndCounted('\n', '"', ' ').Masks16(text).second    // 0b0001000010
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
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
#elif defined(__wasm_simd128__)
  return wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(p), wasm_i8x16_splat(a)));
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

struct ByteMasks {
  std::uint32_t first, second;
};

// The masks of the bytes a scan stops at (either of two) and of a byte it
// counts, such as a delimiter, among 16: the three are spread once, where
// the scan's loop starts, not at each step.
class StopsAndCounted {
 public:
  StopsAndCounted(char stop, char stop_too, char counted)
      : stop_(Spread(stop)), stop_too_(Spread(stop_too)), counted_(Spread(counted)) {}

  // first: the stops; second: the counted bytes.
  AMBRELON_CONVERT_ALWAYS_INLINE ByteMasks Masks16(const char* p) const {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, stop_), _mm_cmpeq_epi8(bytes, stop_too_));
    return {std::uint32_t(_mm_movemask_epi8(stops)), std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, counted_)))};
#elif defined(__wasm_simd128__)
    const v128_t bytes = wasm_v128_load(p);
    const v128_t stops = wasm_v128_or(wasm_i8x16_eq(bytes, stop_), wasm_i8x16_eq(bytes, stop_too_));
    return {wasm_i8x16_bitmask(stops), wasm_i8x16_bitmask(wasm_i8x16_eq(bytes, counted_))};
#else
    return {ByteMask16(p, stop_) | ByteMask16(p, stop_too_), ByteMask16(p, counted_)};
#endif
  }

 private:
#if defined(__SSE2__)
  using Bytes = __m128i;
  static Bytes Spread(char byte) { return _mm_set1_epi8(byte); }
#elif defined(__wasm_simd128__)
  using Bytes = v128_t;
  static Bytes Spread(char byte) { return wasm_i8x16_splat(byte); }
#else
  using Bytes = char;
  static Bytes Spread(char byte) { return byte; }
#endif
  Bytes stop_, stop_too_, counted_;
};

// mask, without the bits of bytes at or past end, which may belong to
// something else: the 64 bytes at p are all before end in most steps.
AMBRELON_CONVERT_ALWAYS_INLINE std::uint64_t Before64(std::uint64_t mask, const char* p, const char* end) {
  return end - p >= 64 ? mask : mask & ((std::uint64_t(1) << (end - p)) - 1);
}

}  // namespace ambrelon_convert
