// Writing a time as a locale writes it (see <ambrelon/locale.h>).
//
//   char out[TimeText::kCapacity];
//   WriteInLocale(out, *TimeOfDay::FromFields(20, 5), *Locale::Find("ko"), Clock::k12Hour, {2, true})  // "오후 8:05"
#pragma once

#include <ambrelon/format.h>
#include <ambrelon/locale.h>

#include "time_render.h"

namespace ambrelon::detail {

// By the locale's pattern for the clock, hour width and fields of the
// layout, with its digits and day-period words, as ICU writes them; at
// most TimeText::kCapacity characters, the rest cut. Returns the end.
char* WriteInLocale(char* out, const TimeOfDay& time, Locale locale, Clock clock, const Layout& layout) noexcept;

}  // namespace ambrelon::detail
