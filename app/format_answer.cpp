#include "app/format_answer.h"

#include "support/number.h"
#include "support/text.h"

namespace ambrelon {

FormatChoice DecodeFormatAnswer(std::string_view answer) {
  FormatChoice choice;
  choice.military_mode = TextFind(1, TextUpper(answer), "M") > 0 ? kTrue : kFalse;
  choice.format_code = RoundToLong(TextToNumber(TextRemoveAny(answer, "Mm")));
  return choice;
}

}  // namespace ambrelon
