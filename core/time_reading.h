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

// The safe reading: the common shapes first, then the general reading,
// which alone gives the same results. A caller that has read the text as
// the common shapes and other locales' common shapes (without a locale
// and with ":"), and found none, says so, and they are not tried again.
enum class Shapes : bool { kTry, kTried };
TimeReading ReadTimeSafe(std::string_view text, const ReadOptions& options, Shapes shapes = Shapes::kTry) noexcept;
TimeReading ReadTimeSafeInGeneral(std::string_view text, const ReadOptions& options) noexcept;
// The general reading of the English forms alone, without the locales'.
TimeReading ReadTimeSafeInEnglish(std::string_view text, const ReadOptions& options) noexcept;
// Whether the English reading reads a word as a day period ("p.m.", "noon"):
// such words keep that meaning among the locales' words.
bool IsEnglishWord(std::string_view word);

}  // namespace ambrelon::detail
