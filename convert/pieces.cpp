#include "pieces.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace ambrelon_convert {

namespace {

constexpr std::size_t kWindow = std::size_t(1) << 16;

// Up to size bytes at offset; the count, or -1 with errno set.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, buffer, size, offset);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Whether [begin, end) holds a quote; -1 with errno set when a read fails.
int HasQuote(int fd, off_t begin, off_t end, char* buffer) {
  for (off_t at = begin; at < end;) {
    const ssize_t got = ReadAt(fd, buffer, std::size_t(std::min(off_t(kWindow), end - at)), at);
    if (got < 0) return -1;
    if (got == 0) return 0;
    if (std::memchr(buffer, '"', std::size_t(got)) != nullptr) return 1;
    at += got;
  }
  return 0;
}

}  // namespace

unsigned AvailableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? unsigned(online) : 1;
}

off_t NextRecordBoundary(int fd, off_t from, off_t target, off_t size, RecordSyntax syntax) {
  if (target >= size) return size;
  const std::unique_ptr<char[]> buffer(new char[kWindow]);
  // The scan starts at a record's start, or where the record's quote
  // state is plain: outside CSV anywhere; in CSV, where no quote comes
  // between the record boundary and there, two bytes back, which tell
  // whether a field starts.
  off_t start = target - 1;
  if (syntax.csv) {
    start = std::max(from, target - 2);
    const int quote = HasQuote(fd, from, target, buffer.get());
    if (quote < 0) return -1;
    if (quote > 0) start = from;
  }
  RecordScanner scanner(syntax);
  for (off_t at = start; at < size;) {
    const ssize_t got = ReadAt(fd, buffer.get(), std::size_t(std::min(off_t(kWindow), size - at)), at);
    if (got < 0) return -1;
    if (got == 0) break;
    const char* p = buffer.get();
    const char* const end = p + got;
    while (const char* const newline = scanner.FindEnd(p, end)) {
      const off_t past = at + (newline - buffer.get()) + 1;
      if (past >= target) return past;
      scanner.Reset();
      p = newline + 1;
    }
    at += got;
  }
  return size;
}

}  // namespace ambrelon_convert
