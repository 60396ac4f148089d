// For the few helpers of the per-line loops that must be inlined whatever
// the compiler's estimate, since a call costs as much as their work.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define AMBRELON_CONVERT_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define AMBRELON_CONVERT_ALWAYS_INLINE inline
#endif
