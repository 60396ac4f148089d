/*
 * Starts the process on a POSIX system, runs the main flow once and exits with its result. The
 * thread state comes first, and a failure there exits with 255 before the user is asked anything.
 */
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>

#include "main_flow.h"
#include "process_entry.h"
#include "float_env.h"
#include "thread_state.h"
#include "time_line.h"

namespace ambrelon::program {
namespace {

constexpr int kFailureExitCode = 255;

// The terminal's character set: UTF-8, or one byte per character.
std::uint32_t LocaleCodePage() {
  // The empty name takes the locale from the environment; without this call nl_langinfo would
  // describe the C locale.
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? kUtf8CodePage : kAnsiCodePage;
}

}  // namespace

void ProcessEntry() {
  if (!SetUpThreadState(LocaleCodePage())) std::exit(kFailureExitCode);

  gFormatCode = 0;
  gMilitaryMode = 0;
  detail::LoadFloatingPointSettings();
  const std::int32_t result = ProgramMain();

  ReleaseThreadState();
  std::exit(result);
}

}  // namespace ambrelon::program

int main() { ambrelon::program::ProcessEntry(); }
