// Calls the Win32 prompt and message box as a caller with a title, a
// default text and a position would, under an unusual floating-point
// control word:
//   prompt_probe.exe TITLE DEFAULT X Y CAPTION
// Shows "[answer]" with CAPTION, then exits with 0 when both calls left the
// control word as they found it, else 3.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "float_env.h"
#include "prompt.h"
#include "thread_state.h"
#include "win32_module.h"

namespace {

std::string Ansi(const wchar_t* wide) {
  char buffer[1024];
  const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, sizeof buffer, nullptr, nullptr);
  return length > 0 ? std::string(buffer, std::size_t(length - 1)) : std::string();
}

// Round toward zero, 53-bit precision: nothing the program itself uses.
constexpr std::uint16_t kProbeControlWord = 0x0E7F;

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace ambrelon::detail;
  using namespace ambrelon::program;
  if (argc != 6) return 2;
  gModuleInstance = GetModuleHandleW(nullptr);
  SetUpThreadState(kAnsiCodePage);
  LoadControlWord(kProbeControlWord);

  const std::string answer = PromptForText("Probe prompt", Ansi(argv[1]), Ansi(argv[2]), std::int16_t(_wtoi(argv[3])),
                                           std::int16_t(_wtoi(argv[4])));
  const bool kept_after_prompt = ReadControlWord() == kProbeControlWord;
  ShowMessage("[" + answer + "]", kPlainMessageStyle, Ansi(argv[5]));
  const bool kept_after_message = ReadControlWord() == kProbeControlWord;

  ReleaseThreadState();
  return kept_after_prompt && kept_after_message ? 0 : 3;
}
