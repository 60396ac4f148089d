// Line mode: each line is one time, and each gives one output line, in
// the same order, so output stays aligned with input.
//
//   LineConverter lines(settings, output, diagnostics);
//   lines.StartFile("times.txt");
//   reader.Read(fd, RecordSyntax{'\n', false}, lines);
#pragma once

#include <string>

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

  void ByteOrderMark(std::string_view mark) override { output_.Append(mark); }
  void WholeRecord(const Record& line) override;
  void LongRecordPiece(std::string_view) override {}
  void LongRecordEnd(const Record& end) override;
  void BeforeWait() override { output_.Flush(); }

 private:
  // Kept out of the way of the lines that read.
  [[gnu::cold]] [[gnu::noinline]] void Unreadable(const Record& line, ambrelon::Unreadable why);

  const Settings& settings_;
  const ambrelon::TimeConverter converter_{settings_.format, settings_.ReadOptions()};
  Profile* const profile_;  // when set, times are profiled, not converted
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
};

// Each line goes through here: defined where the reader's loop can take
// it in.
inline void LineConverter::WholeRecord(const Record& line) {
  if (profile_ != nullptr) {
    profile_->Add(line.text, line.line);
    return;
  }
  // The time is written in place, followed by the line's own end (a byte
  // or two: stored, not copied by a call).
  char* const out = output_.Reserve(ambrelon::TimeText::kCapacity + 2);
  const auto converted =
      converter_.ConvertTo(out, ambrelon::TimeText::kCapacity, line.text);
  char* const end = converted.out;
  const std::size_t end_size = line.end.size();  // 0 to 2
  if (end_size > 0) end[0] = line.end[0];
  if (end_size > 1) end[1] = line.end[1];
  output_.Commit(end + end_size);
  if (converted.status == ambrelon::ConvertStatus::kMissing) return;
  diagnostics_.Converted();
  if (converted.status == ambrelon::ConvertStatus::kUnreadable) Unreadable(line, converted.why);
}

}  // namespace ambrelon_convert
