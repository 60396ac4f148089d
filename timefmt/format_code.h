// The format code in an answer typed at the program's prompt.
#pragma once

#include <cstdint>
#include <string_view>

namespace ambrelon {

// The answer without its M and m letters, read as a number and rounded to
// the nearest integer, ties to even: "3M" gives 3, "2.5" 2, "x" 0.
std::int32_t FormatCodeOfAnswer(std::string_view answer);

}  // namespace ambrelon
