// The reader's buffer and the runs of lines it hands on, with the one
// statement of their padding: a byte before a run may be read (it is no
// CR), and PaddedRun::kPadding bytes past its end, all zero, so that a
// line's text, a block of 64 bytes or a copy in steps of 16 may be loaded
// across either edge without a check.
//
//   PaddedBuffer buffer(1 << 20);
//   const std::size_t got = read(fd, buffer.data(), 1 << 20);
//   buffer.EndAt(got);                       // zeros the padding
//   PaddedRun run{buffer.data(), buffer.data() + got};
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace ambrelon_convert {

struct PaddedRun {
  static constexpr std::size_t kPadding = 64;
  const char* begin;
  const char* end;
};

class PaddedBuffer {
 public:
  explicit PaddedBuffer(std::size_t capacity) : storage_(new char[1 + capacity + PaddedRun::kPadding]) {
    storage_[0] = 0;
  }

  char* data() { return storage_.get() + 1; }

  // What was read ends size bytes in: the padding after it is zeroed.
  void EndAt(std::size_t size) { std::memset(data() + size, 0, PaddedRun::kPadding); }

 private:
  std::unique_ptr<char[]> storage_;
};

}  // namespace ambrelon_convert
