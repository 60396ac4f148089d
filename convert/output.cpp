#include "output.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace ambrelon_convert {

namespace {

constexpr int kWriteFailed = 2;

[[noreturn]] void WriteFailed(int error) {
  if (error == EPIPE) {
    // A reader that went away wants no more output: end as a pipeline's
    // writer does when nobody ignores the signal.
    signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
  }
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
      if (written == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(std::size_t(written));
  }
  return true;
}

Output::Output(bool discard) : buffer_(new char[kSize]), discard_(discard) {}

Output::Output(std::string& memory) : buffer_(new char[kSize]), memory_(&memory) {}

void Output::Append(std::string_view text) {
  if (size_ + text.size() > kSize) Flush();
  if (text.size() > kSize) {
    if (discard_) return;
    if (memory_ != nullptr) {
      memory_->append(text);
      return;
    }
    if (!WriteAll(STDOUT_FILENO, text)) WriteFailed(errno);
    return;
  }
  std::copy(text.begin(), text.end(), buffer_.get() + size_);
  size_ += text.size();
}

void Output::Flush() {
  const std::string_view pending(buffer_.get(), size_);
  size_ = 0;
  if (memory_ != nullptr) {
    memory_->append(pending);
    return;
  }
  if (!discard_ && !WriteAll(STDOUT_FILENO, pending)) WriteFailed(errno);
}

void Output::Close() {
  Flush();
  if (discard_) return;
  if (close(STDOUT_FILENO) != 0 && errno != EBADF) WriteFailed(errno);
}

}  // namespace ambrelon_convert
