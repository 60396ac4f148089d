// Zones after a time: reading one that makes up a whole text, and writing
// one in its normal form.
//
//   ReadZone("-0530").zone        // Zone::FromOffset(-330min)
//   ReadZone("(gmt-2:30)").zone   // Zone::FromOffset(-150min)
//   ReadZone("IST").why           // Unreadable::kAmbiguousZone
//   WriteZone(out, *ReadZone("utc").zone, false)  // " UTC"
#pragma once

#include <ambrelon/time.h>

#include <optional>
#include <string_view>

namespace ambrelon::detail {

struct ZoneReading {
  std::optional<Zone> zone;
  Unreadable why = Unreadable::kUnknownWord;  // with no zone
};

// "Z", "+HH", "+HHMM", "+HH:MM" (or with "-"), UTC or GMT and an offset
// whose hour may have one digit ("UTC+2", "GMT-2:30", "UTC+02:00"), or a
// known abbreviation or name in any case; each of them in parentheses or
// not. An abbreviation written for more than one zone ("IST") is
// kAmbiguousZone; anything else, an offset out of range too, kUnknownWord.
ZoneReading ReadZone(std::string_view text) noexcept;

// "Z", "+05:30" or " EST"; with blank_first, a blank before any of them,
// as the 12-hour clock has it after its designator. At most 7 characters.
char* WriteZone(char* out, const Zone& zone, bool blank_first) noexcept;

}  // namespace ambrelon::detail
