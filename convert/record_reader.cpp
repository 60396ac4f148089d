#include "record_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ambrelon_convert {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line end before and at newline: a CR before the LF belongs to it.
std::string_view LineEnd(const char* begin, const char* newline) {
  return newline > begin && newline[-1] == '\r' ? std::string_view(newline - 1, 2) : std::string_view(newline, 1);
}

}  // namespace

RecordReader::RecordReader(std::size_t max_record, std::size_t read_size)
    : max_record_(max_record),
      read_size_(read_size),
      // Room too for the start of a byte-order mark, while its end is awaited.
      buffer_(new char[max_record + read_size + kByteOrderMark.size()]) {}

int RecordReader::Read(int fd, RecordSyntax syntax, RecordHandler& handler) {
  struct stat info;
  const bool may_wait = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
  char* const buffer = buffer_.get();
  RecordScanner scanner(syntax);
  std::size_t kept = 0;     // bytes of the current record, from the buffer's start
  std::size_t scanned = 0;  // of which the scanner has seen these
  std::size_t line = 1;
  bool file_start = true;
  bool long_record = false;
  Record record;
  bool at_end = false;
  while (!at_end) {
    if (may_wait) handler.BeforeWait();
    const ssize_t got = read(fd, buffer + kept, read_size_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    at_end = got == 0;
    const char* begin = buffer;
    const char* const end = buffer + kept + std::size_t(got);
    if (file_start) {
      // The mark is decided by its first three bytes, or by the end.
      const std::size_t seen = std::size_t(end - begin);
      if (!at_end && seen < kByteOrderMark.size() && kByteOrderMark.substr(0, seen) == std::string_view(begin, seen)) {
        kept = seen;
        continue;
      }
      file_start = false;
      if (std::string_view(begin, std::min(seen, kByteOrderMark.size())) == kByteOrderMark) {
        handler.ByteOrderMark(kByteOrderMark);
        begin += kByteOrderMark.size();
      }
    }
    for (const char* newline; (newline = scanner.FindEnd(begin + scanned, end)) != nullptr;
         begin = newline + 1, scanned = 0) {
      const std::string_view line_end = LineEnd(begin, newline);
      record.text = std::string_view(begin, std::size_t(line_end.data() - begin));
      record.end = line_end;
      record.quoted = scanner.Quoted();
      if (long_record) {
        handler.LongRecordPiece(record.text);
        handler.LongRecordEnd(record);
        long_record = false;
      } else {
        record.line = line;
        handler.WholeRecord(record);
      }
      // Only a quoted CSV field holds line breaks.
      line += 1 + (record.quoted ? std::size_t(std::count(record.text.begin(), record.text.end(), '\n')) : 0);
      scanner.Reset();
    }
    scanned = std::size_t(end - begin);
    if (long_record || scanned > max_record_) {
      // Held back: a CR that may belong to the line end.
      const std::size_t piece = scanned - (!at_end && scanned > 0 && end[-1] == '\r' ? 1 : 0);
      if (!long_record) record.line = line;
      long_record = true;
      handler.LongRecordPiece(std::string_view(begin, piece));
      line += std::size_t(std::count(begin, begin + piece, '\n'));
      begin += piece;
      scanned -= piece;
    }
    kept = scanned;
    std::memmove(buffer, begin, kept);
  }
  // A last record without a line end; a CR alone still ends it.
  if (kept > 0 || long_record) {
    std::string_view text(buffer, kept);
    record.end = std::string_view();
    if (!text.empty() && text.back() == '\r') {
      record.end = text.substr(text.size() - 1);
      text.remove_suffix(1);
    }
    record.text = text;
    record.quoted = scanner.Quoted();
    if (long_record) {
      handler.LongRecordPiece(record.text);
      handler.LongRecordEnd(record);
    } else {
      record.line = line;
      handler.WholeRecord(record);
    }
  }
  return 0;
}

}  // namespace ambrelon_convert
