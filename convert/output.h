// Standard output, written in large blocks. A failed write ends the run
// as coreutils does: quietly for a reader that went away, else with
// "write error: REASON" and status 2.
//
//   Output out;
//   out.Append("20:00:00");
//   out.Append("\n");
//   out.Close();  // flushes, and reports a failed close
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace ambrelon_convert {

class Output {
 public:
  // With discard, what is written goes nowhere: for a run that only
  // looks at its input.
  explicit Output(bool discard = false);

  void Append(std::string_view text);

  // Room for size bytes to be written in place, then handed back with
  // Commit(end of what was written).
  char* Reserve(std::size_t size) {
    if (size_ + size > kSize) Flush();
    return buffer_.get() + size_;
  }
  void Commit(const char* end) { size_ = std::size_t(end - buffer_.get()); }

  void Flush();
  void Close();

 private:
  static constexpr std::size_t kSize = std::size_t(1) << 18;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  bool discard_;
};

// Writes all of text to fd; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view text);

}  // namespace ambrelon_convert
