// Decoding the format the user typed.
#pragma once

#include <cstdint>
#include <string_view>

namespace ambrelon::program {

struct FormatChoice {
  std::int32_t military_mode;  // -1 for 24-hour output, else 0
  std::int32_t format_code;
};

// An M or m anywhere selects 24-hour output; the rest, without those
// letters, is read as a number and rounded ("2.5" gives 2, "3.5" gives 4,
// anything that is no number 0).
FormatChoice DecodeFormatAnswer(std::string_view answer);

}  // namespace ambrelon::program
