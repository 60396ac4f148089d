// Reading a time of day as people write it: 8:56 am, 12 pm, 3p, 00:00:00.
// The program's own form of ParseTime (see <ambrelon/time.h>), with its
// own reading (Reading::kProgram).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text.h"
#include "time_reading.h"

namespace ambrelon::program {

// Reads one to three numeric fields split by separator, optionally followed
// by a designator (AM, PM, A or P, with or without a blank before it).
// Returns kTrue for a valid time; hour, minute, second and the afternoon
// offset (12 for PM, else 0) mean nothing otherwise.
//
// time_text is left uppercased and without its designator ("8:56 am"
// becomes "8:56").
Truth ParseTimeText(std::string& time_text, std::string_view separator, std::int32_t& hour, std::int32_t& minute,
                    std::int32_t& second, std::int32_t& afternoon_offset);

// The same reading with the time as a value, leaving time_text as
// ParseTimeText does.
detail::ExactReading ReadTimeText(std::string& time_text, std::string_view separator);

}  // namespace ambrelon::program
