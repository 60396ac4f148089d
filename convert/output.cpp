/*
 * Collects output in a buffer and writes it to standard output in blocks, or keeps it in memory
 * the caller owns. A null memory_ marks the first mode: there a full buffer is flushed, while in
 * memory it is reallocated. A failed write to standard output does not return to the caller, as
 * WriteFailed ends the process.
 */
#include "output.h"

#include <unistd.h>
#ifndef __wasi__  // WebAssembly has no signals, and its loader's writes no pipe
#include <signal.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace ambrelon_convert {

namespace {

constexpr int kWriteFailed = 2;

[[noreturn]] void WriteFailed(int error) {
#ifndef __wasi__
  if (error == EPIPE) {
    // A reader that went away wants no more output: end as a pipeline's
    // writer does when nobody ignores the signal.
    signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
  }
#endif
  const std::string message = std::string("ambrelon-convert: write error: ") + std::strerror(error) + "\n";
  WriteAll(STDERR_FILENO, message);
  _exit(kWriteFailed);
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so callers that read it get EIO, not a stale value.
      if (written == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(std::size_t(written));
  }
  return true;
}

Output::Output(bool discard) : own_(new char[kSize]), buffer_(own_.get()), capacity_(kSize), discard_(discard) {}

void Output::Append(std::string_view text) {
  if (size_ + text.size() > capacity_) {
    // Text larger than the whole buffer skips it; flushing first keeps the bytes in order.
    if (memory_ == nullptr && text.size() > kSize) {
      Flush();
      if (!discard_ && !WriteAll(STDOUT_FILENO, text)) WriteFailed(errno);
      return;
    }
    MakeRoom(text.size());
  }
  std::copy(text.begin(), text.end(), buffer_ + size_);
  size_ += text.size();
}

void Output::MakeRoom(std::size_t size) {
  if (memory_ == nullptr) {
    Flush();
    return;
  }
  // With room for 100 bytes, 90 used and 200 more to come, this gives 290, as doubling reaches
  // only 200.
  const std::size_t capacity = std::max(2 * capacity_, size_ + size);
  std::unique_ptr<char[]> bytes(new char[capacity]);
  std::copy(buffer_, buffer_ + size_, bytes.get());
  memory_->bytes = std::move(bytes);
  memory_->capacity = capacity_ = capacity;
  buffer_ = memory_->bytes.get();
}

void Output::Flush() {
  if (memory_ != nullptr) {
    memory_->size = size_;
    return;
  }
  const std::string_view pending(buffer_, size_);
  size_ = 0;
  if (!discard_ && !WriteAll(STDOUT_FILENO, pending)) WriteFailed(errno);
}

void Output::Close() {
  Flush();
  if (discard_) return;
  // A descriptor that is not open counts as closed, not as a failed write.
  if (close(STDOUT_FILENO) != 0 && errno != EBADF) WriteFailed(errno);
}

}  // namespace ambrelon_convert
