// The answer the web page gives the program's prompt, for its next run.
#pragma once

#include <string_view>

namespace ambrelon::program {

void SetWebAnswer(std::string_view answer);

}  // namespace ambrelon::program
