// Reads a file as records, in flat memory whatever it holds: a record
// that grows past the limit is handed on in pieces as it comes.
//
//   struct Printer { void WholeRecord(const Record&); ... };  // a RecordHandler
//   RecordReader reader;
//   reader.Read(fd, RecordSyntax{',', true}, printer);  // an errno, or 0
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "always_inline.h"
#include "byte_masks.h"
#include "padded_run.h"
#include "records.h"

namespace ambrelon_convert {

// A record whose text (its line end not counted) is longer than this is
// too long, whatever the reads or pieces that cut it: decided here alone.
inline constexpr std::size_t kMaxRecord = std::size_t(1) << 20;
inline constexpr std::size_t kReadSize = std::size_t(1) << 18;

// What a read takes: the input from where it stands to its end, read as
// it comes; or, of a regular file, the bytes from begin to end, which
// start a record (and the input, with opens_input: a byte-order mark may
// open it), the first on line first_line.
struct ReadSpan {
  off_t begin = 0;
  off_t end = -1;  // -1: as it comes
  std::size_t first_line = 1;
  bool opens_input = false;
};

struct Record {
  std::string_view text;  // without its line end
  std::string_view end;   // "\n", "\r\n", or empty for a last record without one
  bool quoted = false;    // holds a quoted field, so may span lines
  std::size_t line = 0;   // the number of its first line, from 1
};

// What a reader hands records to. A UTF-8 byte-order mark that opened the
// file belongs to no record; a record whose text is longer than the
// reader's limit comes as its bytes, piece by piece, then its end (whose
// line says where it started); before input that may wait for more, what
// is ready should go out.
template <class Handler>
concept RecordHandler = requires(Handler& handler, std::string_view bytes, const Record& record) {
  handler.ByteOrderMark(bytes);
  handler.WholeRecord(record);
  handler.LongRecordPiece(bytes);
  handler.LongRecordEnd(record);
  handler.BeforeWait();
};

// A handler that also takes many whole records at once: a padded run of
// lines, each ending in an LF, the first starting a record; line is its
// number. It takes them up to a record it leaves to WholeRecord (in CSV,
// one whose quotes may hold a line break), counting line on, and returns
// where it stopped.
template <class Handler>
concept RunHandler = RecordHandler<Handler> && requires(Handler& handler, PaddedRun run, std::size_t& line) {
  { handler.Lines(run, line) } -> std::same_as<const char*>;
};

class RecordReader {
 public:
  // Records whose text is longer than max_record are handed on in pieces;
  // input is read read_size bytes at a time, no more than max_record.
  explicit RecordReader(std::size_t max_record = kMaxRecord, std::size_t read_size = kReadSize);

  // Reads fd to its end, or the span; 0, or the errno of a failed read.
  // Taking the handler's own type lets its calls be inlined.
  template <RecordHandler Handler>
  int Read(int fd, RecordSyntax syntax, Handler& handler, ReadSpan span = {});

  // Where a read of input given in parts stands between them: the record
  // it is in is held in the reader's buffer.
  struct PartsRead {
    explicit PartsRead(RecordSyntax syntax) : syntax(syntax), scanner(syntax) {}
    RecordSyntax syntax;
    RecordScanner scanner;
    std::size_t kept = 0, scanned = 0, line = 1, long_line = 0;
    bool file_start = true, long_record = false;
  };

  // Takes the next part of input that comes in parts, the last one with
  // last: the records that end in it are handed on (the part's bytes are
  // copied, so they need not outlive the call), and what is ready goes
  // out before it returns.
  template <RecordHandler Handler>
  void Take(std::string_view part, bool last, Handler& handler, PartsRead& read);

  // After a read to its end: the number of the line after its last, as
  // every LF read ends one.
  std::size_t NextLine() const { return next_line_; }

 private:
  // Up to read_size_ bytes of fd into buffer, from the span's start when it
  // has an end, which it then moves on.
  [[gnu::noinline]] ssize_t ReadSome(int fd, char* buffer, ReadSpan& span) const;

  // What a source of input gives when it has nothing now but may later.
  static constexpr ssize_t kNothingYet = -2;

  // Reads from source, as Read reads fd, from where read stands: 0 at
  // the end of input, an errno, or kNothingYet. A source gives Fill(into),
  // up to read_size_ bytes, 0 at the end, or -1 with errno or kNothingYet,
  // and MayWait(), whether its input may wait for more.
  template <class Source, class Handler>
  int Run(Source& source, Handler& handler, PartsRead& read);

  std::size_t max_record_;
  std::size_t read_size_;
  std::size_t next_line_ = 1;
  PaddedBuffer buffer_;
};

namespace detail {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls line(text, cr) for each line of a run, as a RunHandler's Lines
// has them: its text, and whether a CR ends it before the LF. The LFs are
// found 64 bytes at a time and taken in turn from each mask; block(at) is
// called before the lines that end in the 64 bytes from at, which are at
// most kLinesInBlock. With kNoCr, the caller knows the run to hold no CR.
inline constexpr std::size_t kLinesInBlock = 64;

template <bool kNoCr = false, class Block, class Line>
AMBRELON_CONVERT_ALWAYS_INLINE void EachLine(PaddedRun run, Block&& block, Line&& line) {
  const char* const end = run.end;
  const char* start = run.begin;
  for (const char* at = run.begin; at < end; at += kLinesInBlock) {
    // Bytes past the run may hold more lines.
    std::uint64_t lfs = Before64(ByteMask64(at, '\n'), at, end);
    block(at);
    for (; lfs != 0; lfs &= lfs - 1) {
      const char* const newline = at + std::countr_zero(lfs);
      const bool cr = !kNoCr && newline[-1] == '\r';  // of this line: the byte before a run is none
      line(std::string_view(start, std::size_t(newline - start) - cr), cr);
      start = newline + 1;
    }
  }
}

template <bool kNoCr = false, class Line>
AMBRELON_CONVERT_ALWAYS_INLINE void EachLine(PaddedRun run, Line&& line) {
  EachLine<kNoCr>(run, [](const char*) {}, line);
}

// Whether a run holds a CR: most files have none, and their lines then
// need no look for one.
inline bool HoldsCr(PaddedRun run) {
  return std::memchr(run.begin, '\r', std::size_t(run.end - run.begin)) != nullptr;
}

// The LFs in text, found a call each: most quoted records hold none.
inline std::size_t LinesWithin(std::string_view text) {
  std::size_t lines = 0;
  for (const char* at = text.data(); const void* found = std::memchr(at, '\n', std::size_t(text.end() - at));
       at = static_cast<const char*>(found) + 1) {
    ++lines;
  }
  return lines;
}

// The line end before and at newline: a CR before the LF belongs to it.
inline std::string_view LineEnd(const char* begin, const char* newline) {
  return newline > begin && newline[-1] == '\r' ? std::string_view(newline - 1, 2) : std::string_view(newline, 1);
}

}  // namespace detail

// Taken in where it is called, where the handler is often a local object:
// its members then need no reloading after each byte written.
template <RecordHandler Handler>
AMBRELON_CONVERT_ALWAYS_INLINE int RecordReader::Read(int fd, RecordSyntax syntax, Handler& handler, ReadSpan span) {
  struct FdSource {
    RecordReader& reader;
    int fd;
    ReadSpan span;
    bool may_wait;
    ssize_t Fill(char* into) { return reader.ReadSome(fd, into, span); }
    bool MayWait() const { return may_wait; }
  };
  struct stat info;
  const bool spanned = span.end >= 0;
  FdSource source{*this, fd, span, !spanned && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))};
  PartsRead read(syntax);
  read.line = span.first_line;
  read.file_start = !spanned || span.opens_input;
  return Run(source, handler, read);
}

template <RecordHandler Handler>
void RecordReader::Take(std::string_view part, bool last, Handler& handler, PartsRead& read) {
  struct PartSource {
    std::string_view part;
    bool last;
    std::size_t size;
    ssize_t Fill(char* into) {
      if (part.empty()) return last ? 0 : kNothingYet;
      const std::size_t taken = std::min(part.size(), size);
      std::memcpy(into, part.data(), taken);
      part.remove_prefix(taken);
      return ssize_t(taken);
    }
    bool MayWait() const { return false; }
  };
  PartSource source{part, last, read_size_};
  Run(source, handler, read);
  handler.BeforeWait();
}

template <class Source, class Handler>
AMBRELON_CONVERT_ALWAYS_INLINE int RecordReader::Run(Source& source, Handler& handler, PartsRead& read) {
  const RecordSyntax syntax = read.syntax;
  char* const buffer = buffer_.data();
  RecordScanner scanner = read.scanner;
  std::size_t kept = read.kept;        // bytes of the current record, from the buffer's start
  std::size_t scanned = read.scanned;  // of which the scanner has seen these
  std::size_t line = read.line;
  bool file_start = read.file_start;
  bool long_record = read.long_record;
  Record record;
  record.line = read.long_line;
  bool at_end = false;
  while (!at_end) {
    if (source.MayWait()) handler.BeforeWait();
    // A record that began before this read may be longer than the limit
    // once joined: it is ended by the scanner, which measures it, and
    // runs of lines start after it, each within one read.
    const char* const fresh = buffer + kept;
    const ssize_t got = source.Fill(buffer + kept);
    if (got == kNothingYet) {
      read.scanner = scanner;
      read.kept = kept;
      read.scanned = scanned;
      read.line = line;
      read.file_start = file_start;
      read.long_record = long_record;
      read.long_line = record.line;
      return int(kNothingYet);
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    at_end = got == 0;
    const char* begin = buffer;
    const char* const end = buffer + kept + std::size_t(got);
    buffer_.EndAt(kept + std::size_t(got));
    if (file_start) {
      // The mark is decided by its first three bytes, or by the end.
      const std::size_t seen = std::size_t(end - begin);
      if (!at_end && seen < detail::kByteOrderMark.size() &&
          detail::kByteOrderMark.substr(0, seen) == std::string_view(begin, seen)) {
        kept = seen;
        continue;
      }
      file_start = false;
      if (std::string_view(begin, std::min(seen, detail::kByteOrderMark.size())) == detail::kByteOrderMark) {
        handler.ByteOrderMark(detail::kByteOrderMark);
        begin += detail::kByteOrderMark.size();
      }
    }
    // Whole records a handler can take as a run of lines go to it at once,
    // up to one it leaves to the scanner.
    constexpr bool kTakesLines = RunHandler<Handler>;
    const char* const last_newline =
        kTakesLines ? static_cast<const char*>(memrchr(begin, '\n', std::size_t(end - begin))) : nullptr;
    const auto take_run = [&] {
      if (long_record || last_newline == nullptr || begin > last_newline || begin < fresh) return;
      if constexpr (kTakesLines) {
        const char* const taken = handler.Lines(PaddedRun{begin, last_newline + 1}, line);
        if (taken == begin) return;
        begin = taken;
        scanned = 0;
        scanner.Reset();
      }
    };
    // Lines outside CSV end at their first LF, found directly.
    const auto find_end = [&](const char* from) {
      return syntax.csv ? scanner.FindEnd(from, end)
                        : static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
    };
    for (;;) {
      take_run();
      const char* const newline = find_end(begin + scanned);
      if (newline == nullptr) break;
      const std::string_view line_end = detail::LineEnd(begin, newline);
      record.text = std::string_view(begin, std::size_t(line_end.data() - begin));
      record.end = line_end;
      record.quoted = scanner.Quoted();
      if (long_record || record.text.size() > max_record_) [[unlikely]] {
        if (!long_record) record.line = line;
        handler.LongRecordPiece(record.text);
        handler.LongRecordEnd(record);
        long_record = false;
      } else {
        record.line = line;
        handler.WholeRecord(record);
      }
      // Only a quoted CSV field holds line breaks.
      line += 1 + (record.quoted ? detail::LinesWithin(record.text) : 0);
      scanner.Reset();
      begin = newline + 1;
      scanned = 0;
    }
    scanned = std::size_t(end - begin);
    // Held back: a CR that may belong to the line end, as a last one does.
    const std::size_t piece = scanned - (scanned > 0 && end[-1] == '\r' ? 1 : 0);
    if (long_record || piece > max_record_) {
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
    if (long_record || text.size() > max_record_) {
      if (!long_record) record.line = line;
      handler.LongRecordPiece(record.text);
      handler.LongRecordEnd(record);
    } else {
      record.line = line;
      handler.WholeRecord(record);
    }
  }
  next_line_ = line;
  return 0;
}

}  // namespace ambrelon_convert
