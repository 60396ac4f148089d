// Reading numbers from text, rounding them to 32-bit integers, and writing
// them back as decimal text.
//
// Values are 80-bit extended: on the x87, long double itself, computed
// under the settings that LoadFloatingPointSettings() loads (round to
// nearest at full precision); elsewhere computed in software with the same
// rounding and handed over in a long double wide enough to hold them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace ambrelon::detail {

#if defined(__i386__) || defined(__x86_64__)
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the 80-bit x87 extended format");
#else
static_assert(std::numeric_limits<long double>::digits >= 64 && std::numeric_limits<long double>::max_exponent >= 16384,
              "long double must hold every extended value");
#endif

// The number at the start of text (from the 1-based start on), after any
// blanks, tabs, CRs and LFs: decimal with optional sign, point and exponent
// (E, e, D or d), or &-radix (&H hex, &O/&Q octal, &B binary, & octal).
// Whatever follows is ignored; no number gives 0.
long double TextToNumber(std::string_view text, std::int32_t start = 1);

// Nearest integer, ties to even; -2147483648 for NaN, infinities and
// everything that does not round into the 32-bit range.
std::int32_t RoundToLong(long double value);

#if AMBRELON_SOFTWARE_EXTENDED
// TextToNumber computed in software, where it is not already: the same
// bits as the x87 gives.
long double TextToNumberInSoftware(std::string_view text, std::int32_t start = 1);
#endif

// RoundToLong(TextToNumber(text)) under the run's settings, whatever the
// calling thread's settings are: the entry for library callers.
std::int32_t ReadRoundedNumber(std::string_view text);

// value times 10^n, with the power built from a table of rounded powers.
long double ScaleByPowerOfTen(long double value, std::int16_t n);

// value rounded to an integer and written with at least as many digits as
// a mask of zeros has ("00" gives 05). Any other mask gives the plain
// decimal form of the value.
std::string FormatNumber(long double value, std::string_view mask);

}  // namespace ambrelon::detail
