// Reading a time of day as people write it: 8:56 am, 12 pm, 3p, 00:00:00.
// The program's own form of ParseTime (see <ambrelon/time.h>), with its
// exact reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ambrelon/time.h"
#include "support/text.h"

namespace ambrelon {

// Reads one to three numeric fields split by separator, optionally followed
// by a designator (AM, PM, A or P, with or without a blank before it).
// Returns kTrue for a valid time; hour, minute, second and the afternoon
// offset (12 for PM, else 0) mean nothing otherwise.
//
// time_text is left uppercased and without its designator ("8:56 am"
// becomes "8:56").
Truth ParseTimeText(std::string& time_text, std::string_view separator, std::int32_t& hour,
                    std::int32_t& minute, std::int32_t& second, std::int32_t& afternoon_offset);

// The same reading as a typed time, leaving time_text as ParseTimeText does.
std::optional<TimeOfDay> ReadTimeText(std::string& time_text, std::string_view separator);

}  // namespace ambrelon
