#include <objbase.h>
#include <windows.h>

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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { ambrelon::ProcessEntry(); }
