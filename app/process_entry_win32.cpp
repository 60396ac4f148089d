/*
 * Starts the process on Windows, runs the main flow once and ends with its result as the exit
 * code. The platform check comes before all other set-up, and shutdown undoes the thread state and
 * COM in the reverse order of their start.
 */
#include <objbase.h>
#include <windows.h>

#include "main_flow.h"
#include "process_entry.h"
#include "float_env.h"
#include "prompt.h"
#include "thread_state.h"
#include "win32_module.h"
#include "time_line.h"

namespace ambrelon::program {
namespace {

constexpr UINT kFailureExitCode = 255;

bool RunsOnWindowsNt() {
  OSVERSIONINFOA version = {};
  // GetVersionExA reads this size to learn which structure it was given, so it must be set before
  // the call.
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
  detail::LoadFloatingPointSettings();
  const std::int32_t result = ProgramMain();

  ReleaseThreadState();
  CoUninitialize();
  ExitProcess(UINT(result));
}

}  // namespace ambrelon::program

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { ambrelon::program::ProcessEntry(); }
