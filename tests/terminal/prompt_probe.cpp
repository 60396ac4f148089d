// Calls the terminal prompt as a caller with a title and a default text
// would, and prints the answer between brackets: prompt_probe TITLE DEFAULT
#include <cstdio>

#include "prompt.h"
#include "thread_state.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ambrelon::program::SetUpThreadState(ambrelon::program::kUtf8CodePage);
  const std::string answer = ambrelon::program::PromptForText("Type something", argv[1], argv[2]);
  std::printf("[%s]\n", answer.c_str());
  ambrelon::program::ReleaseThreadState();
}
