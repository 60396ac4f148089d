// Zones after a time: reading one that makes up a whole text, and writing
// one in its normal form.
//
//   ReadZone("-0530")   // Zone::FromOffset(-330min)
//   WriteZone(out, *ReadZone("utc"), false)  // " UTC"
#pragma once

#include <ambrelon/time.h>

#include <optional>
#include <string_view>

namespace ambrelon::detail {

// "Z", "+HH", "+HHMM", "+HH:MM" (or with "-"), or a known abbreviation in
// any case; no value for anything else.
std::optional<Zone> ReadZone(std::string_view text) noexcept;

// "Z", "+05:30" or " EST"; with blank_first, a blank before any of them,
// as the 12-hour clock has it after its designator. At most 7 characters.
char* WriteZone(char* out, const Zone& zone, bool blank_first) noexcept;

}  // namespace ambrelon::detail
