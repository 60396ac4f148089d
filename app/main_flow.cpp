/*
 * Asks once for a format, decodes the answer into the two shared settings, then turns five fixed
 * sample times into one message. FormatTimeLine is passed no format, so the settings have to be
 * stored before the loop starts. The lines collect in one string and are shown together at the
 * end.
 */
#include "main_flow.h"

#include <string>

#include "format_answer.h"
#include "prompt.h"
#include "text.h"
#include "time_line.h"

namespace ambrelon::program {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

constexpr std::string_view kSampleTimes[] = {"00:00:00", "8:00 pm", "8:56 am", "12 pm", "3p"};

std::string FormatPrompt() {
  return TextConcat("1 = HH", kLineBreak, "2 = HH:MM", kLineBreak, "3 = HH:MM:SS", kLineBreak, "5 = H", kLineBreak,
                    "6 = H:MM", kLineBreak, "7 = H:MM:SS", kLineBreak, "Add M to display military, otherwise standard",
                    kLineBreak, kLineBreak, "Format? ");
}

}  // namespace

std::int32_t ProgramMain() {
  const std::string answer = PromptForText(FormatPrompt(), {}, {}, -1, -1);
  const FormatChoice choice = DecodeFormatAnswer(answer);
  gMilitaryMode = choice.military_mode;
  gFormatCode = choice.format_code;

  std::string result;
  for (std::string_view sample : kSampleTimes) {
    // The table holds constant views, so each sample gets a string of its own to pass on.
    std::string time_text(sample);
    result.append(FormatTimeLine(time_text));
  }
  // Every line starts with a line break; the first one is not wanted.
  ShowMessage(TextMid(result, 3, kWholeRest), kPlainMessageStyle);
  return 0;
}

}  // namespace ambrelon::program
