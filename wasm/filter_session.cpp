// ambrelon-convert on input given in parts, as the page and the npm
// package's stream have it: the same options, output and messages as the
// filter on the same bytes, written to standard output and standard error
// through the loader.
//
//   session = ambrelon_filter_new(argc, argv)   // the filter's arguments, files aside
//   ambrelon_filter_take(session, bytes, size)  // as they come
//   status = ambrelon_filter_end(session)       // the filter's exit status
#include <memory>
#include <optional>
#include <string_view>

#include "diagnostics.h"
#include "field_converter.h"
#include "line_converter.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"

namespace ambrelon_convert {
namespace {

class FilterSession {
 public:
  explicit FilterSession(CommandLine line)
      : line_(std::move(line)),
        output_(line_.settings.profile),
        diagnostics_(output_, line_.settings.profile),
        read_(line_.settings.fields.empty() ? RecordSyntax{'\n', false} : line_.settings.syntax) {
    if (line_.settings.profile) profile_.emplace(line_.settings.ReadOptions());
    Profile* const profiling = profile_ ? &*profile_ : nullptr;
    if (line_.settings.fields.empty()) {
      lines_.emplace(line_.settings, output_, diagnostics_, profiling);
      lines_->StartFile("(standard input)");
    } else {
      fields_.emplace(line_.settings, output_, diagnostics_, profiling);
      fields_->StartFile("(standard input)");
    }
  }

  void Take(std::string_view part, bool last) {
    if (lines_) {
      reader_.Take(part, last, *lines_, read_);
    } else {
      reader_.Take(part, last, *fields_, read_);
    }
  }

  int End() {
    Take({}, true);
    return EndRun(output_, profile_ ? &*profile_ : nullptr, diagnostics_);
  }

 private:
  const CommandLine line_;
  Output output_;
  Diagnostics diagnostics_;
  std::optional<Profile> profile_;
  std::optional<LineConverter> lines_;
  std::optional<FieldConverter> fields_;
  RecordReader reader_;
  RecordReader::PartsRead read_;
};

}  // namespace
}  // namespace ambrelon_convert

using ambrelon_convert::FilterSession;

// A session for the arguments (argv[0] the program's name), or null when
// they end the run at once (--help, --version, a usage error): its
// status is then in *status, its text already written.
extern "C" __attribute__((export_name("ambrelon_filter_new"))) FilterSession* AmbrelonFilterNew(int argc, char** argv,
                                                                                                int* status) {
  ambrelon_convert::CommandLine line = ambrelon_convert::ParseCommandLine(argc, argv);
  *status = line.status;
  if (line.exit_now) return nullptr;
  return new FilterSession(std::move(line));
}

extern "C" __attribute__((export_name("ambrelon_filter_take"))) void AmbrelonFilterTake(FilterSession* session,
                                                                                        const char* bytes,
                                                                                        std::size_t size) {
  session->Take(std::string_view(bytes, size), false);
}

// The end of input: the last record, the closing count, and the status.
// The session is gone after it.
extern "C" __attribute__((export_name("ambrelon_filter_end"))) int AmbrelonFilterEnd(FilterSession* session) {
  const int status = session->End();
  delete session;
  return status;
}

// A session given up part-way: nothing more is written.
extern "C" __attribute__((export_name("ambrelon_filter_drop"))) void AmbrelonFilterDrop(FilterSession* session) {
  delete session;
}
