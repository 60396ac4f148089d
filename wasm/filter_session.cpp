// ambrelon-convert on input given in parts, as the page and the npm
// package's stream have it: the same options, output and messages as the
// filter on the same bytes, written to standard output and standard error
// through the loader.
//
//   session = ambrelon_filter_new(argc, argv)   // the filter's arguments, files aside
//   ambrelon_filter_take(session, bytes, size)  // as they come
//   line = ambrelon_filter_line(session)        // where the next record starts
//   status = ambrelon_filter_end(session)       // the filter's exit status
#include <memory>
#include <string_view>
#include <variant>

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
        converter_(Start(line_.settings, output_, diagnostics_)),
        read_(line_.settings.fields.empty() ? RecordSyntax{'\n', false} : line_.settings.syntax) {
    std::visit([](auto& converter) { converter.StartFile("(standard input)"); }, converter_);
  }

  void Take(std::string_view part, bool last) {
    std::visit([&](auto& converter) { reader_.Take(part, last, converter, read_); }, converter_);
  }

  // The line the next record starts on: once the input given ends at an
  // LF, one more than the LFs in it.
  std::size_t NextLine() const { return read_.line; }

  int End() {
    Take({}, true);
    return EndRun(output_, std::visit([](const auto& converter) { return ProfiledBy(converter); }, converter_),
                  diagnostics_);
  }

 private:
  const CommandLine line_;
  Output output_;
  Diagnostics diagnostics_;
  // Lines or fields, converted or profiled.
  using Converter = std::variant<LineConverter, LineProfiler, FieldConverter, FieldProfiler>;
  static Converter Start(const Settings& settings, Output& output, Diagnostics& diagnostics) {
    if (settings.fields.empty()) {
      if (settings.profile) return Converter(std::in_place_type<LineProfiler>, settings, output, diagnostics);
      return Converter(std::in_place_type<LineConverter>, settings, output, diagnostics);
    }
    if (settings.profile) return Converter(std::in_place_type<FieldProfiler>, settings, output, diagnostics);
    return Converter(std::in_place_type<FieldConverter>, settings, output, diagnostics);
  }

  Converter converter_;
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

// A page that converts a file in pieces numbers each piece's lines on
// from the pieces before it.
extern "C" __attribute__((export_name("ambrelon_filter_line"))) std::size_t AmbrelonFilterLine(
    const FilterSession* session) {
  return session->NextLine();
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
