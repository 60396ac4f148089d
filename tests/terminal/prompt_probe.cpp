// Calls the terminal prompt as a caller with a title and a default text
// would, and prints the answer between brackets: prompt_probe TITLE DEFAULT
#include <cstdio>

#include "support/prompt.h"
#include "support/thread_state.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ambrelon::SetUpThreadState(ambrelon::kUtf8CodePage);
  const std::string answer = ambrelon::PromptForText("Type something", argv[1], argv[2]);
  std::printf("[%s]\n", answer.c_str());
  ambrelon::ReleaseThreadState();
}
