// The command line of ambrelon-convert, read as getopt_long reads it.
//
//   CommandLine line = ParseCommandLine(argc, argv);
//   if (line.exit_now) return line.status;  // --help, --version or a usage error
#pragma once

#include <ambrelon/convert.h>

#include <string>
#include <vector>

#include "field_selection.h"
#include "records.h"
#include "settings.h"

namespace ambrelon_convert {

struct Settings {
  ambrelon::faces::Settings conversion;  // the format and reading options every face takes
  bool profile = false;                  // print the forms found instead of converting

  ambrelon::ReadOptions ReadOptions() const { return conversion.Read(); }
  ambrelon::TimeConverter Converter() const { return conversion.format.Converter(conversion.Read()); }
  std::vector<FieldChoice> fields;  // none in line mode
  RecordSyntax syntax;
  bool header = false;
  bool keep = false;
  // Threads for a regular file; 0: one for each kThreadedSize to read, up
  // to as many as there are processors.
  unsigned threads = 0;
};

inline constexpr long long kThreadedSize = 8LL << 20;

struct CommandLine {
  Settings settings;
  std::vector<const char*> files;  // "-" is standard input
  bool exit_now = false;
  int status = 0;
};

CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace ambrelon_convert
