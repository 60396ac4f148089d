// The readings of a time text behind ParseTime, with what the program's own
// routines need beyond the typed time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ambrelon/time.h"

namespace ambrelon {

// The exact reading, and the offset where its designator starts (npos when
// there is none): the program's parser cuts the caller's text there.
struct ExactReading {
  std::optional<TimeOfDay> time;
  std::size_t designator_at;
};
ExactReading ReadTimeExact(std::string_view text, std::string_view separator) noexcept;

// The safe reading, telling whether the text held nothing but blanks (a
// missing value).
std::optional<TimeOfDay> ReadTimeSafe(std::string_view text, std::string_view separator, bool& blank) noexcept;

}  // namespace ambrelon
