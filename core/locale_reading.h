// Reading a time as a locale writes it (see <ambrelon/locale.h>).
//
//   ReadTimeInLocale("午後8:05", *Locale::Find("ja")).time  // 20:05
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <string_view>

namespace ambrelon::detail {

// By the locale's patterns, with its digits or any one system's, its
// day-period words in any width and case, its blanks or none: the time,
// or why there is none (kNotATime when no pattern fits).
TimeReading ReadTimeInLocale(std::string_view text, Locale locale) noexcept;

}  // namespace ambrelon::detail
