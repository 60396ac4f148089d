// Line mode: each line is one time, and each gives one output line, in
// the same order, so output stays aligned with input.
//
//   LineConverter lines(settings, output, diagnostics);
//   lines.StartFile("times.txt");
//   reader.Read(fd, RecordSyntax{'\n', false}, lines);
#pragma once

#include <string>

#include "conversion_memo.h"
#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"

namespace ambrelon_convert {

class LineConverter final : public RecordHandler {
 public:
  LineConverter(const Settings& settings, Output& output, Diagnostics& diagnostics, Profile* profile = nullptr)
      : settings_(settings), profile_(profile), output_(output), diagnostics_(diagnostics) {}

  void StartFile(std::string name) { name_ = std::move(name); }
  // A piece of a file after what first took: lines need nothing of it.
  void StartPiece(std::string name, const LineConverter&) { StartFile(std::move(name)); }

  void ByteOrderMark(std::string_view mark) override { output_.Append(mark); }
  void WholeRecord(const Record& line) override;
  void LongRecordPiece(std::string_view) override {}
  void LongRecordEnd(const Record& end) override;
  void BeforeWait() override { output_.Flush(); }
  const char* Lines(PaddedRun run, std::size_t& line);

 private:
  void Line(std::string_view text, std::string_view end, std::size_t line);
  // Kept out of the way of the lines that read.
  [[gnu::cold]] [[gnu::noinline]] void Unreadable(std::string_view text, std::size_t line, ambrelon::Unreadable why);

  const Settings& settings_;
  const ambrelon::TimeConverter converter_{settings_.Converter()};
  ConversionMemo memo_{converter_};
  Profile* const profile_;  // when set, times are profiled, not converted
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
};

// Each line goes through here: defined where the reader's loop can take
// it in.
inline void LineConverter::Line(std::string_view text, std::string_view end, std::size_t line) {
  if (profile_ != nullptr) {
    profile_->Add(text, line);
    return;
  }
  // The time is written in place, followed by the line's own end (a byte
  // or two: stored, not copied by a call).
  char* const out = output_.Reserve(ambrelon::TimeText::kCapacity + 2);
  const auto converted = memo_.ConvertTo(out, text);
  char* const written = converted.end;
  const std::size_t end_size = end.size();  // 0 to 2
  if (end_size > 0) written[0] = end[0];
  if (end_size > 1) written[1] = end[1];
  output_.Commit(written + end_size);
  if (converted.status == ambrelon::ConvertStatus::kMissing) return;
  diagnostics_.Converted();
  if (converted.status == ambrelon::ConvertStatus::kUnreadable) Unreadable(text, line, converted.why);
}

inline void LineConverter::WholeRecord(const Record& line) { Line(line.text, line.end, line.line); }

// A run of lines is written through a pointer of its own into the
// output's buffer.
inline const char* LineConverter::Lines(PaddedRun lines, std::size_t& line) {
  if (profile_ != nullptr) {
    detail::EachLine(lines, [&](std::string_view text, bool) { profile_->Add(text, line++); });
    return lines.end;
  }
  OutputRun run(output_);
  std::size_t converted = 0;
  detail::EachLine(lines, [&](std::string_view text, bool cr) {
    char* const out = run.Room(ambrelon::TimeText::kCapacity + 2);
    const MemoResult result = memo_.ConvertPadded(out, text);
    char* const written = result.end;
    written[0] = '\r';  // kept only before an LF that had it
    written[cr] = '\n';
    run.Advance(written + 1 + cr);
    if (result.status == ambrelon::ConvertStatus::kConverted) {
      ++converted;
    } else if (result.status == ambrelon::ConvertStatus::kUnreadable) {
      // Its message comes after the lines before it.
      run.Commit();
      diagnostics_.Converted();
      Unreadable(text, line, result.why);
    }
    ++line;
  });
  run.Commit();
  diagnostics_.Converted(converted);
  return lines.end;
}

}  // namespace ambrelon_convert
