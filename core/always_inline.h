// For the few small functions on every time's path, where a call costs as
// much as the work.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define AMBRELON_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define AMBRELON_ALWAYS_INLINE inline
#endif
