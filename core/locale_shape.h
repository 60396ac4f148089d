// The commonest shapes of other locales' times, read in one short pass
// before the general reading.
//
//   PlainTime t;
//   ReadAnyLocaleShape("오후 8:05:07", t)  // true, 20:05:07
#pragma once

#include <cstddef>
#include <string_view>

#include "common_shape.h"

namespace ambrelon::detail {

// Texts longer than this are no locale's time.
inline constexpr std::size_t kLongestLocaleText = 160;

// A word as a locale writes it, before or after H:MM or H:MM:SS, all
// digits of one system; or those digits alone, of a system past ASCII.
// True with the time ReadTimeInAnyLocale gives, when the text is not all
// ASCII (its hour, minute and second: the fraction, which these shapes
// lack, is left as it was); false when the general reading must decide.
bool ReadAnyLocaleShape(std::string_view text, PlainTime& time) noexcept;

}  // namespace ambrelon::detail
