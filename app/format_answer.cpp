#include "app/format_answer.h"

#include "support/text.h"
#include "timefmt/format_code.h"

namespace ambrelon {

FormatChoice DecodeFormatAnswer(std::string_view answer) {
  FormatChoice choice;
  // The program finds its M by the platform's uppercase rules.
  choice.military_mode = TextFind(1, TextUpper(answer), "M") > 0 ? kTrue : kFalse;
  choice.format_code = FormatCodeOfAnswer(answer);
  return choice;
}

}  // namespace ambrelon
