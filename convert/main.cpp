// ambrelon-convert: the library's conversion as a filter, for lines of
// times or for chosen fields of CSV, TSV and log records.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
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

// The threads a file is converted on from where fd stands: more than
// one only for a regular file, and by default one with kThreadedSize or
// more bytes to read.
unsigned ThreadsFor(int fd, const Settings& settings, struct stat& info) {
  if (settings.profile || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 1;
  if (settings.threads != 0) return settings.threads;
  const off_t start = lseek(fd, 0, SEEK_CUR);
  return start >= 0 && info.st_size - start >= kThreadedSize ? AvailableProcessors() : 1;
}

// A regular file on threads, from where fd stands, which is left past
// what was read, as one thread leaves it; a header is taken first, on
// this one.
template <class Converter>
int ConvertOnThreads(int fd, const struct stat& info, unsigned threads, const Settings& settings, RecordSyntax syntax,
                     const std::string& name, Converter& converter, RecordReader& reader, Output& output,
                     Diagnostics& diagnostics) {
  const off_t start = lseek(fd, 0, SEEK_CUR);
  if (start < 0) return errno;
  const off_t size = std::max(start, off_t(info.st_size));
  ThreadedFile file{fd, {start, size, 1, true}, syntax, name, FileState::Of(info)};
  if constexpr (std::is_same_v<Converter, FieldConverter>) {
    if (settings.header) {
      RecordBounds bounds(fd, syntax);
      const off_t from = start + bounds.MarkAt(start);
      const off_t header_end = bounds.Next(from, from + 1, size);
      if (header_end < 0) return errno;
      if (const int error = reader.Read(fd, syntax, converter, {start, header_end, 1, true}); error != 0) return error;
      // What a header without a chosen name leaves unwritten is read past.
      if (converter.SkipsFile()) return lseek(fd, size, SEEK_SET) < 0 ? errno : 0;
      file.span = {header_end, size, reader.NextLine(), false};
    }
  }
  const PiecesEnd end = ConvertInPieces(file, settings, converter, reader, threads, output, diagnostics);
  lseek(fd, end.end, SEEK_SET);
  return end.error;
}

// Why a file could not be read, after "cannot read FILE: ".
std::string ReadFailure(int error) {
  if (error == kChanged) return "it changed while being read";
  if (error == ENOMEM) return "out of memory";
  return std::strerror(error);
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
    int error = 0;
    try {
      converter.StartFile(name);
      struct stat info;
      const unsigned threads = ThreadsFor(fd, line.settings, info);
      error = threads > 1 ? ConvertOnThreads(fd, info, threads, line.settings, syntax, name, converter, reader, output,
                                             diagnostics)
                          : reader.Read(fd, syntax, converter);
    } catch (const std::bad_alloc&) {
      error = ENOMEM;
    }
    if (error != 0) diagnostics.Report("cannot read " + Quoted(file) + ": " + ReadFailure(error), kTrouble);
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
