// The program's run on a web page: the answer given, the message written
// to standard output, as the page's corner shows it.
//
//   ambrelon_program_run("3M", 2)  // writes "00:00:00\r\n20:00:00\r\n..."; 0
#include <cstddef>
#include <string_view>

#include "float_env.h"
#include "main_flow.h"
#include "prompt_web.h"
#include "thread_state.h"
#include "time_line.h"

extern "C" __attribute__((export_name("ambrelon_program_run"))) int AmbrelonProgramRun(const char* answer,
                                                                                       std::size_t size) {
  using namespace ambrelon::program;
  SetWebAnswer(std::string_view(answer, size));
  if (!SetUpThreadState(kUtf8CodePage)) return 255;
  gFormatCode = 0;
  gMilitaryMode = 0;
  ambrelon::detail::LoadFloatingPointSettings();
  const int result = ProgramMain();
  ReleaseThreadState();
  return result;
}
