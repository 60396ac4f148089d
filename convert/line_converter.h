// Line mode: each line is one time, and each gives one output line, in
// the same order, so output stays aligned with input; or, profiled, each
// is counted by its form and nothing is written.
//
//   LineConverter lines(settings, output, diagnostics);
//   lines.StartFile("times.txt");
//   reader.Read(fd, RecordSyntax{'\n', false}, lines);
#pragma once

#include <algorithm>
#include <concepts>
#include <cstring>
#include <string>

#include "conversion_memo.h"
#include "conversion_sink.h"
#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"

namespace ambrelon_convert {

// What a line converter hands its lines to: a whole line, or a padded
// run of them, as a RunHandler takes them.
template <class Sink>
concept LineSink = requires(Sink& sink, const Record& line, PaddedRun run, std::size_t& number) {
  sink.Line(line);
  { sink.Lines(run, number) } -> std::same_as<const char*>;
};

// The conversion's sink: each line's time written, then its end.
class LineConversion : ConversionSink {
 public:
  LineConversion(const Settings& settings, Output& output, Diagnostics& diagnostics, const std::string& name)
      : ConversionSink(settings, output, diagnostics, name) {}

  void Line(const Record& line);
  const char* Lines(PaddedRun run, std::size_t& line);

 private:
  // A line's room: its time and its end.
  static constexpr std::size_t kLineRoom = ambrelon::TimeText::kCapacity + 2;

  // A line's time written at out, followed by its own end of end_size
  // bytes: a run's LF, after a CR or not, with kPadded, the line then
  // one of a padded run; else 0 to 2 bytes at end, which may be read 2
  // long. Counts it when not converted, reports it when unreadable, on
  // the line line_number() gives; returns the end of what it wrote. The
  // memo is told it is the run's text at, with kPadded.
  template <bool kPadded, class LineNumber>
  char* ConvertLine(OutputRun& run, char* out, std::string_view text, std::size_t at, const char* end,
                    std::size_t end_size, LineNumber&& line_number, std::size_t& unconverted);
  // Kept out of the way of the lines that read.
  [[gnu::cold]] [[gnu::noinline]] void Unreadable(std::string_view text, std::size_t line, ambrelon::Unreadable why);
};

// Lines as the reader hands them, each to the sink; what belongs to no
// line's time (a byte-order mark, a line too long to read) is written or
// reported here.
template <LineSink LinesTo>
class BasicLineConverter {
 public:
  using Sink = LinesTo;

  BasicLineConverter(const Settings& settings, Output& output, Diagnostics& diagnostics)
      : output_(output), diagnostics_(diagnostics), sink_(settings, output, diagnostics, name_) {}
  // Its sink holds its file's name.
  BasicLineConverter(const BasicLineConverter&) = delete;
  BasicLineConverter& operator=(const BasicLineConverter&) = delete;

  void StartFile(std::string name) { name_ = std::move(name); }
  // A piece of a file after what first took: lines need nothing of it.
  void StartPiece(std::string name, const BasicLineConverter&) { StartFile(std::move(name)); }

  // As a RunHandler.
  void ByteOrderMark(std::string_view mark) { output_.Append(mark); }
  void WholeRecord(const Record& line) { sink_.Line(line); }
  void LongRecordPiece(std::string_view) {}
  void LongRecordEnd(const Record& end) {
    output_.Append(end.end);
    diagnostics_.Converted();
    diagnostics_.Unreadable(name_, end.line, message::LongLine());
  }
  void BeforeWait() { output_.Flush(); }
  const char* Lines(PaddedRun run, std::size_t& line) { return sink_.Lines(run, line); }

  const Sink& sink() const { return sink_; }

 private:
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
  Sink sink_;
};

using LineConverter = BasicLineConverter<LineConversion>;
using LineProfiler = BasicLineConverter<ProfileSink>;

// Each line goes through here: defined where the reader's loop can take
// it in.
template <bool kPadded, class LineNumber>
AMBRELON_CONVERT_ALWAYS_INLINE char* LineConversion::ConvertLine(OutputRun& run, char* out, std::string_view text,
                                                                 std::size_t at, const char* end, std::size_t end_size,
                                                                 LineNumber&& line_number, std::size_t& unconverted) {
  const MemoResult result = kPadded ? memo_.ConvertPadded(out, text, at) : memo_.ConvertTo(out, text);
  if constexpr (kPadded) {
    // A run's line ends in an LF, after a CR or not.
    result.end[0] = '\r';
    result.end[end_size - 1] = '\n';
  } else {
    std::memcpy(result.end, end, 2);  // stored, not copied by a call
  }
  char* const written = result.end + end_size;
  if (result.status != ambrelon::ConvertStatus::kConverted) [[unlikely]] {
    ++unconverted;
    if (result.status == ambrelon::ConvertStatus::kUnreadable) {
      // Its message comes after the lines before it.
      run.Advance(written);
      run.Commit();
      diagnostics_.Converted();
      Unreadable(text, line_number(), result.why);
      // As much as the block's lines had.
      return run.Room(kPadded ? detail::kLinesInBlock * kLineRoom : kLineRoom);
    }
  }
  return written;
}

inline void LineConversion::Line(const Record& line) {
  // An empty end may have no data at all, which memcpy must not see.
  char end[2] = {};
  if (!line.end.empty()) std::memcpy(end, line.end.data(), line.end.size());
  OutputRun run(output_);
  std::size_t unconverted = 0;
  run.Advance(ConvertLine<false>(
      run, run.Room(kLineRoom), line.text, 0, end, line.end.size(), [&] { return line.line; }, unconverted));
  run.Commit();
  diagnostics_.Converted(1 - unconverted);
}

// A run of lines is written through a pointer of its own into the
// output's buffer.
inline const char* LineConversion::Lines(PaddedRun lines, std::size_t& line) {
  OutputRun run(output_);
  // A line's number is found only for its message, from the LFs before
  // it in its block.
  std::size_t number = line, unconverted = 0, block_first = line;
  memo_.RunFrom(line + 1);
  const char* block_at = lines.begin;
  const auto line_number = [&](std::string_view text) {
    return block_first + (text.data() > block_at ? std::size_t(std::count(block_at, text.data(), '\n')) : 0);
  };
  // Room is made for a block's lines at once, not line by line.
  char* out = nullptr;
  const auto block = [&](const char* at) {
    run.Advance(out);
    out = run.Room(detail::kLinesInBlock * kLineRoom);
    block_at = at;
    block_first = number;
  };
  if (detail::HoldsCr(lines)) {
    detail::EachLine(lines, block, [&](std::string_view text, bool cr) {
      ++number;
      out = ConvertLine<true>(
          run, out, text, number, nullptr, 1 + cr, [&] { return line_number(text); }, unconverted);
    });
  } else {
    detail::EachLine<true>(lines, block, [&](std::string_view text, bool) {
      ++number;
      out = ConvertLine<true>(
          run, out, text, number, nullptr, 1, [&] { return line_number(text); }, unconverted);
    });
  }
  run.Advance(out);
  const std::size_t texts = number - line;
  line = number;
  run.Commit();
  memo_.Passed(texts);
  diagnostics_.Converted(texts - unconverted);
  return lines.end;
}

}  // namespace ambrelon_convert
