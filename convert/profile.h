// A column's shape at a glance: the forms its times are written in, with
// their counts, shares and first lines.
//
//   Profile profile(options);
//   profile.Add("8:00 pm", 1);
//   profile.Add("12:30", 2);
//   profile.Print(output);  // H:MM pm  1  50.0%  1 ...
#pragma once

#include <ambrelon/form.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "output.h"

namespace ambrelon_convert {

class Profile {
 public:
  explicit Profile(const ambrelon::ReadOptions& options) : options_(options) {}

  // Out of line, so that the loops of lines it is called from stay as
  // they are when no profile is asked for.
  [[gnu::noinline]] void Add(std::string_view text, std::size_t line);
  // A time refused for what stands around it, not for its text.
  void AddUnreadable(ambrelon::Unreadable why, std::size_t line);
  void Print(Output& output) const;

 private:
  void Count(std::string form, std::size_t line);

  struct Seen {
    std::size_t count = 0;
    std::size_t first_line = 0;
    std::size_t order = 0;
  };
  ambrelon::ReadOptions options_;
  std::map<std::string, Seen, std::less<>> forms_;
  std::size_t total_ = 0;
};

// The end of a run: its output closed, then the profile's table, when
// it profiled, written after it; the run's exit status.
int EndRun(Output& output, const Profile* profile, Diagnostics& diagnostics);

}  // namespace ambrelon_convert
