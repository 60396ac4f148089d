#include "format_answer.h"

#include "text.h"
#include "time_render.h"

namespace ambrelon::program {

FormatChoice DecodeFormatAnswer(std::string_view answer) {
  FormatChoice choice;
  // The program finds its M by the platform's uppercase rules.
  choice.military_mode = TextFind(1, TextUpper(answer), "M") > 0 ? kTrue : kFalse;
  choice.format_code = detail::FormatCodeOfAnswer(answer);
  return choice;
}

}  // namespace ambrelon::program
