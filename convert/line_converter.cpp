#include "line_converter.h"

namespace ambrelon_convert {

using ambrelon::ConvertStatus;
using ambrelon::ConvertTimeTo;
using ambrelon::TimeText;

void LineConverter::WholeRecord(const Record& line) {
  if (profile_ != nullptr) {
    profile_->Add(line.text, line.line);
    return;
  }
  // The time is written in place, followed by the line's own end (a byte
  // or two: stored, not copied by a call).
  char* const out = output_.Reserve(TimeText::kCapacity + 2);
  const auto converted = ConvertTimeTo(out, TimeText::kCapacity, line.text, settings_.format, read_options_);
  char* const end = converted.out;
  const std::size_t end_size = line.end.size();  // 0 to 2
  if (end_size > 0) end[0] = line.end[0];
  if (end_size > 1) end[1] = line.end[1];
  output_.Commit(end + end_size);
  if (converted.status == ConvertStatus::kMissing) return;
  diagnostics_.Converted();
  if (converted.status == ConvertStatus::kUnreadable) Unreadable(line, converted.why);
}

void LineConverter::Unreadable(const Record& line, ambrelon::Unreadable why) {
  diagnostics_.Unreadable(name_ + ":" + std::to_string(line.line) + ": unreadable time " + Shown(line.text) + Why(why));
}

void LineConverter::LongRecordEnd(const Record& end) {
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_ + ":" + std::to_string(end.line) + ": longer than " + std::to_string(kMaxRecord) +
                          " bytes; not read");
}

}  // namespace ambrelon_convert
