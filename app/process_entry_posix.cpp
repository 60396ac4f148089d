#include <clocale>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>

#include "app/main_flow.h"
#include "app/process_entry.h"
#include "support/float_env.h"
#include "support/thread_state.h"
#include "timefmt/time_line.h"

namespace ambrelon {
namespace {

constexpr int kFailureExitCode = 255;

// The terminal's character set: UTF-8, or one byte per character.
std::uint32_t LocaleCodePage() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? kUtf8CodePage : kAnsiCodePage;
}

}  // namespace

void ProcessEntry() {
  if (!SetUpThreadState(LocaleCodePage())) std::exit(kFailureExitCode);

  gFormatCode = 0;
  gMilitaryMode = 0;
  LoadFloatingPointSettings();
  const std::int32_t result = ProgramMain();

  ReleaseThreadState();
  std::exit(result);
}

}  // namespace ambrelon

int main() { ambrelon::ProcessEntry(); }
