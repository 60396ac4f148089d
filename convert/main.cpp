// ambrelon-convert: the library's conversion as a filter, for lines of
// times or for chosen fields of CSV, TSV and log records.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "diagnostics.h"
#include "field_converter.h"
#include "line_converter.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"

using namespace ambrelon_convert;

namespace {

template <class Converter>
void ConvertFiles(const CommandLine& line, RecordSyntax syntax, Converter& converter, Diagnostics& diagnostics) {
  RecordReader reader;
  for (const char* file : line.files) {
    const bool standard_input = std::strcmp(file, "-") == 0;
    const int fd = standard_input ? STDIN_FILENO : open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      diagnostics.Report("cannot open " + Quoted(file) + ": " + std::strerror(errno), kTrouble);
      continue;
    }
    converter.StartFile(standard_input ? "(standard input)" : file);
    if (const int error = reader.Read(fd, syntax, converter); error != 0) {
      diagnostics.Report("cannot read " + Quoted(file) + ": " + std::strerror(error), kTrouble);
    }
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
    ConvertFiles(line, RecordSyntax{'\n', false}, converter, diagnostics);
  } else {
    FieldConverter converter(settings, output, diagnostics, profiling);
    ConvertFiles(line, settings.syntax, converter, diagnostics);
  }
  output.Close();
  if (profile) {
    Output table;
    profile->Print(table);
    table.Close();
  }
  return diagnostics.Finish();
}
