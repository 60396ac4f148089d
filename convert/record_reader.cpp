#include "record_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ambrelon_convert {

RecordReader::RecordReader(std::size_t max_record, std::size_t read_size)
    : max_record_(max_record),
      // A run of lines starts within one read, so that none of its lines
      // can pass the limit.
      read_size_(std::min(read_size, max_record)),
      // Room for a record at the limit, a CR held after it, and a read; or
      // for the start of a byte-order mark, while its end is awaited. The
      // buffer adds its padding.
      buffer_(max_record + 1 + read_size_ + detail::kByteOrderMark.size()) {}

ssize_t RecordReader::ReadSome(int fd, char* buffer, ReadSpan& span) const {
  if (span.end < 0) return read(fd, buffer, read_size_);
  const ssize_t got = pread(fd, buffer, std::size_t(std::min(off_t(read_size_), span.end - span.begin)), span.begin);
  if (got > 0) span.begin += got;
  return got;
}

}  // namespace ambrelon_convert
