// The readings of a time text behind ParseTime, with what the program's own
// routines need beyond the time itself.
#pragma once

#include <ambrelon/time.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "time_access.h"

namespace ambrelon::detail {

// The program's reading, and what its parser reports beyond the time: the
// offset where the designator starts (npos when there is none), where it
// cuts the caller's text, the hour as written with whether pm was, and
// how its 12-hour clock writes the time.
struct ExactReading {
  std::optional<TimeOfDay> time;
  std::size_t designator_at;
  int hour_as_written;  // "0 am" gives 12
  bool pm;
  Written written;
};
ExactReading ReadTimeExact(std::string_view text, std::string_view separator) noexcept;

// The safe reading: a locale's own reading when there is one, the common
// shapes (with no locale, other locales' common shapes too), then the
// general reading, which alone gives the same results. A caller that has
// read a text as those shapes and found none passes that text, the same
// characters at the same place, as shaped: they are not read again.
TimeReading ReadTimeSafe(std::string_view text, const ReadOptions& options, std::string_view shaped = {}) noexcept;
TimeReading ReadTimeSafeInGeneral(std::string_view text, const ReadOptions& options) noexcept;
// The general reading of the English forms alone, without the locales'.
TimeReading ReadTimeSafeInEnglish(std::string_view text, const ReadOptions& options) noexcept;
// Whether the English reading reads a word as a day period ("p.m.", "noon"):
// such words keep that meaning among the locales' words.
bool IsEnglishWord(std::string_view word);

// Whether the locale's own reading gives every text of the common shapes
// either the time those give or none, so that their reading may go first:
// decided from the locale's patterns and words once a process.
//   CommonShapesKeepTheirTime(*Locale::Find("ko"))  // true: "8:05 pm" is no Korean time
//   CommonShapesKeepTheirTime(*Locale::Find("af"))  // false: "8:05 a" is 20:05, "die aand"
bool CommonShapesKeepTheirTime(Locale locale) noexcept;

}  // namespace ambrelon::detail
