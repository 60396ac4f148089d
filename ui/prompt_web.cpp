// The prompt and the message on a web page: the prompt takes the answer
// the page gave for this run, cut as a piped answer is, and the message
// goes to standard output, for the page to show as the message box would.
#include <unistd.h>

#include <string>

#include "prompt.h"
#include "prompt_web.h"

namespace ambrelon::program {
namespace {

std::string gAnswer;

}  // namespace

void SetWebAnswer(std::string_view answer) { gAnswer = answer; }

std::string PromptForText(std::string_view, std::string_view, std::string_view, std::int16_t, std::int16_t) {
  // The first kMaxAnswerLength characters of UTF-8.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < gAnswer.size(); ++i) {
    if ((static_cast<unsigned char>(gAnswer[i]) & 0xC0) != 0x80 && characters++ == std::size_t(kMaxAnswerLength)) {
      return gAnswer.substr(0, i);
    }
  }
  return gAnswer;
}

std::int32_t ShowMessage(std::string_view message, std::uint32_t, std::string_view) {
  while (!message.empty()) {
    const ssize_t written = write(STDOUT_FILENO, message.data(), message.size());
    if (written <= 0) return 0;
    message.remove_prefix(std::size_t(written));
  }
  return 1;  // OK
}

}  // namespace ambrelon::program
