// Reads a file as records, in flat memory whatever it holds: a record
// that grows past the limit is handed on in pieces as it comes.
//
//   class Printer : public RecordHandler { ... };
//   RecordReader reader;
//   reader.Read(fd, RecordSyntax{',', true}, printer);  // an errno, or 0
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "records.h"

namespace ambrelon_convert {

inline constexpr std::size_t kMaxRecord = std::size_t(1) << 20;
inline constexpr std::size_t kReadSize = std::size_t(1) << 18;

struct Record {
  std::string_view text;  // without its line end
  std::string_view end;   // "\n", "\r\n", or empty for a last record without one
  bool quoted = false;    // holds a quoted field, so may span lines
  std::size_t line = 0;   // the number of its first line, from 1
};

class RecordHandler {
 public:
  // A UTF-8 byte-order mark that opened the file; it belongs to no record.
  virtual void ByteOrderMark(std::string_view mark) = 0;
  virtual void WholeRecord(const Record& record) = 0;
  // A record longer than kMaxRecord: its bytes as they come, then its end
  // (line says where it started).
  virtual void LongRecordPiece(std::string_view piece) = 0;
  virtual void LongRecordEnd(const Record& end) = 0;
  // Input that may wait for more comes next: what is ready should go out.
  virtual void BeforeWait() = 0;

 protected:
  ~RecordHandler() = default;
};

class RecordReader {
 public:
  // Records longer than max_record are handed on in pieces; input is
  // read read_size bytes at a time.
  explicit RecordReader(std::size_t max_record = kMaxRecord, std::size_t read_size = kReadSize);

  // Reads fd to its end; 0, or the errno of a failed read.
  int Read(int fd, RecordSyntax syntax, RecordHandler& handler);

 private:
  std::size_t max_record_;
  std::size_t read_size_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace ambrelon_convert
