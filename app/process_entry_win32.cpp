#include <objbase.h>
#include <windows.h>

#include <cstdlib>

#include "app/main_flow.h"
#include "app/process_entry.h"
#include "support/float_env.h"
#include "support/prompt.h"
#include "support/thread_state.h"
#include "support/win32_module.h"
#include "timefmt/time_line.h"

namespace ambrelon {
namespace {

constexpr UINT kFailureExitCode = 255;

bool RunsOnWindowsNt() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);  // a failed query leaves the platform at 0
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

void ProcessEntry() {
  if (!RunsOnWindowsNt()) {
    MessageBoxA(nullptr, "Win98 No Support", nullptr, kPlainMessageStyle);
    ExitProcess(kFailureExitCode);
  }
  gModuleInstance = GetModuleHandleW(nullptr);
  if (!SetUpThreadState(kAnsiCodePage)) ExitProcess(kFailureExitCode);
  CoInitialize(nullptr);  // the run goes on whatever it returns

  gFormatCode = 0;
  gMilitaryMode = 0;
  LoadFloatingPointSettings();
  const std::int32_t result = ProgramMain();

  ReleaseThreadState();
  CoUninitialize();
  ExitProcess(UINT(result));
}

}  // namespace ambrelon

// A program without a console has nowhere to print the runtime's verbose
// message on std::terminate; replacing the handler also keeps the symbol
// demangler it uses (some 75 KiB) out of the executable.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { ambrelon::ProcessEntry(); }
