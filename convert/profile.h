// A column's shape at a glance: the forms its times are written in, with
// their counts, shares and first lines.
//
//   Profile profile(options);
//   profile.Add("8:00 pm", 1);
//   profile.Add("12:30", 2);
//   profile.Print(output);  // H:MM pm  1  50.0%  1 ...
//
// Below the forms, each numeric date shape whose order is open says how
// many of its texts each order it allows would refuse:
//
//   99/9/9999: day first refuses 0, month first refuses 311
//
// ProfileSink is what a converter hands its times to when it profiles:
// each is counted by its form, and nothing is written.
//
//   LineProfiler lines(settings, output, diagnostics);
//   reader.Read(fd, RecordSyntax{'\n', false}, lines);
//   lines.sink().profile().Print(table);
#pragma once

#include <ambrelon/form.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

class Profile {
 public:
  explicit Profile(const ambrelon::ReadOptions& options) : options_(options) {}

  void Add(std::string_view text, std::size_t line);
  // A time refused for what stands around it, not for its text.
  void AddUnreadable(ambrelon::Unreadable why, std::size_t line);
  void Print(Output& output) const;

 private:
  void Count(std::string form, std::size_t line);
  void CountOrders(std::string shape, unsigned orders, unsigned refusing);
  void PrintOrders(std::string& text) const;

  struct Seen {
    std::size_t count = 0;
    std::size_t first_line = 0;
    std::size_t order = 0;
  };
  // A date shape's texts refused in each order, by DateOrder.
  struct Refused {
    std::size_t by[4] = {};
    unsigned orders = 0;  // a bit 1 << DateOrder for each the shape allows
    std::size_t order = 0;
  };
  ambrelon::ReadOptions options_;
  std::map<std::string, Seen, std::less<>> forms_;
  std::map<std::string, Refused, std::less<>> date_shapes_;
  std::size_t total_ = 0;
};

// A converter's sink for a profile, in line mode and in field mode: made
// from what a converter is made from, of which it needs the settings'
// reading alone. A field's time is counted where it would have been
// written, and out is handed back as it came.
class ProfileSink {
 public:
  // Runs of records go the general way, field by field.
  static constexpr bool kTakesRuns = false;

  ProfileSink(const Settings& settings, Output&, Diagnostics&, const std::string&)
      : profile_(settings.ReadOptions()) {}

  // Lines.
  void Line(const Record& line) { profile_.Add(line.text, line.line); }
  const char* Lines(PaddedRun run, std::size_t& line) {
    detail::EachLine(run, [&](std::string_view text, bool) { profile_.Add(text, line++); });
    return run.end;
  }

  // Fields: a chosen field's time, read from content, of record; and one
  // refused for why.
  char* Take(char* out, const Field&, std::string_view content, std::string_view, std::size_t, const Record& record) {
    profile_.Add(content, record.line);
    return out;
  }
  char* Refuse(char* out, const Field&, std::string_view, std::string_view, std::size_t, std::size_t line,
               ambrelon::Unreadable why) {
    profile_.AddUnreadable(why, line);
    return out;
  }

  const Profile& profile() const { return profile_; }

 private:
  Profile profile_;
};

// What a converter profiled: its sink's table, or none when it converts.
template <class Converter>
const Profile* ProfiledBy(const Converter& converter) {
  if constexpr (std::is_same_v<typename Converter::Sink, ProfileSink>) {
    return &converter.sink().profile();
  } else {
    return nullptr;
  }
}

// The end of a run: its output closed, then the profile's table, when
// it profiled, written after it; the run's exit status.
int EndRun(Output& output, const Profile* profile, Diagnostics& diagnostics);

}  // namespace ambrelon_convert
