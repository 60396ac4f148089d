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

Output::Output(bool discard, int fd)
    : own_(new char[kSize]), buffer_(own_.get()), capacity_(kSize), discard_(discard), fd_(fd) {}

void Output::Append(std::string_view text) {
  while (size_ + text.size() > capacity_) {
    if (memory_ == nullptr) {
      Flush();
      if (text.size() <= kSize) break;
      if (!discard_ && !WriteAll(fd_, text)) WriteFailed(errno);
      return;
    }
    // Memory is filled to its room and the rest goes in the next, so
    // that no memory holds more than its room.
    const std::size_t fits = capacity_ > size_ ? capacity_ - size_ : 0;
    std::copy_n(text.begin(), fits, buffer_ + size_);
    size_ += fits;
    text.remove_prefix(fits);
    MakeRoom(std::min(text.size(), kSize));
  }
  std::copy(text.begin(), text.end(), buffer_ + size_);
  size_ += text.size();
}

void Output::MakeRoom(std::size_t size) {
  if (memory_ == nullptr) {
    Flush();
    return;
  }
  memory_->size = size_;
  spill_->Spill(*memory_, std::max<std::size_t>(size, 1));
  HoldIn(*memory_);
}

void Output::Flush() {
  if (memory_ != nullptr) {
    memory_->size = size_;
    return;
  }
  const std::string_view pending(buffer_, size_);
  size_ = 0;
  if (!discard_ && !WriteAll(fd_, pending)) WriteFailed(errno);
}

void Output::Close() {
  Flush();
  if (discard_) return;
  if (close(fd_) != 0 && errno != EBADF) WriteFailed(errno);
}

}  // namespace ambrelon_convert
