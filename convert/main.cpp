// ambrelon-convert: the library's conversion as a filter, for lines of
// times or for chosen fields of CSV, TSV and log records.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "diagnostics.h"
#include "field_converter.h"
#include "line_converter.h"
#include "options.h"
#include "output.h"
#include "pieces.h"
#include "profile.h"
#include "record_reader.h"

using namespace ambrelon_convert;

namespace {

// The threads a file is converted on: more than one only for a regular
// file, and by default one of kThreadedSize or more.
unsigned ThreadsFor(int fd, const Settings& settings, off_t& size) {
  struct stat info;
  if (settings.profile || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 1;
  size = info.st_size;
  if (settings.threads != 0) return settings.threads;
  return size >= kThreadedSize ? AvailableProcessors() : 1;
}

// A regular file on threads; a header is taken first, on this one.
template <class Converter>
int ConvertOnThreads(int fd, off_t size, unsigned threads, const Settings& settings, RecordSyntax syntax,
                     const std::string& name, Converter& converter, RecordReader& reader, Output& output,
                     Diagnostics& diagnostics) {
  ReadSpan rest{0, size, 1};
  if constexpr (std::is_same_v<Converter, FieldConverter>) {
    if (settings.header) {
      const off_t header_end = NextRecordBoundary(fd, 0, 1, size, syntax);
      if (header_end < 0) return errno;
      if (const int error = reader.Read(fd, syntax, converter, {0, header_end, 1}); error != 0) return error;
      if (converter.SkipsFile()) return 0;
      rest = {header_end, size, reader.NextLine()};
    }
  }
  const int error = ConvertInPieces(fd, rest, syntax, settings, name, converter, threads, output, diagnostics);
  return error == kNoThread ? reader.Read(fd, syntax, converter, rest) : error;
}

template <class Converter>
void ConvertFiles(const CommandLine& line, RecordSyntax syntax, Converter& converter, Output& output,
                  Diagnostics& diagnostics) {
  RecordReader reader;
  for (const char* file : line.files) {
    const bool standard_input = std::strcmp(file, "-") == 0;
    const int fd = standard_input ? STDIN_FILENO : open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      diagnostics.Report("cannot open " + Quoted(file) + ": " + std::strerror(errno), kTrouble);
      continue;
    }
    const std::string name = standard_input ? "(standard input)" : file;
    converter.StartFile(name);
    off_t size = 0;
    const unsigned threads = ThreadsFor(fd, line.settings, size);
    const int error = threads > 1 ? ConvertOnThreads(fd, size, threads, line.settings, syntax, name, converter, reader,
                                                     output, diagnostics)
                                  : reader.Read(fd, syntax, converter);
    if (error != 0) diagnostics.Report("cannot read " + Quoted(file) + ": " + std::strerror(error), kTrouble);
    if (!standard_input) close(fd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Write errors are seen where they happen, a closed pipe among them.
  signal(SIGPIPE, SIG_IGN);
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.exit_now) return line.status;

  const Settings& settings = line.settings;
  // A profile reads everything and writes only its table at the end.
  Output output(settings.profile);
  Diagnostics diagnostics(output, settings.profile);
  std::optional<Profile> profile;
  if (settings.profile) profile.emplace(settings.ReadOptions());
  Profile* const profiling = profile ? &*profile : nullptr;
  if (settings.fields.empty()) {
    LineConverter converter(settings, output, diagnostics, profiling);
    ConvertFiles(line, RecordSyntax{'\n', false}, converter, output, diagnostics);
  } else {
    FieldConverter converter(settings, output, diagnostics, profiling);
    ConvertFiles(line, settings.syntax, converter, output, diagnostics);
  }
  return EndRun(output, profiling, diagnostics);
}
