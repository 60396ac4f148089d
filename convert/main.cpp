// ambrelon-convert: the library's conversion as a filter, for lines of
// times or for chosen fields of CSV, TSV and log records.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "diagnostics.h"
#include "field_converter.h"
#include "file_conversion.h"
#include "line_converter.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"

using namespace ambrelon_convert;

namespace {

// The files through a converter, which converts or profiles them; the
// run's exit status.
template <class Converter>
int ConvertFiles(const CommandLine& line, RecordSyntax syntax, Output& output, Diagnostics& diagnostics) {
  Converter converter(line.settings, output, diagnostics);
  RecordReader reader;
  for (const char* file : line.files) {
    const bool standard_input = std::strcmp(file, "-") == 0;
    const int fd = standard_input ? STDIN_FILENO : open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      diagnostics.Report("cannot open " + Quoted(file) + ": " + std::strerror(errno), kTrouble);
      continue;
    }
    ConvertFile(fd, file, standard_input ? "(standard input)" : file, line.settings, syntax, converter, reader, output,
                diagnostics);
    if (!standard_input) close(fd);
  }
  return EndRun(output, ProfiledBy(converter), diagnostics);
}

int Run(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.exit_now) return line.status;

  const Settings& settings = line.settings;
  // A profile reads everything and writes only its table at the end.
  Output output(settings.profile);
  Diagnostics diagnostics(output, settings.profile);
  if (settings.fields.empty()) {
    const RecordSyntax lines{'\n', false};
    return settings.profile ? ConvertFiles<LineProfiler>(line, lines, output, diagnostics)
                            : ConvertFiles<LineConverter>(line, lines, output, diagnostics);
  }
  return settings.profile ? ConvertFiles<FieldProfiler>(line, settings.syntax, output, diagnostics)
                          : ConvertFiles<FieldConverter>(line, settings.syntax, output, diagnostics);
}

}  // namespace

int main(int argc, char** argv) {
  // Write errors are seen where they happen, a closed pipe among them.
  signal(SIGPIPE, SIG_IGN);
  // Under a limit on address space, threads share one heap: one of their
  // own reserves 64 MiB of it each, and where that fails every allocation
  // of theirs tries again.
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Short of memory before a file is read, or between them.
    (void)WriteAll(STDERR_FILENO, "ambrelon-convert: out of memory\n");
    return kTrouble;
  }
}
