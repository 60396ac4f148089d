#include "line_converter.h"

#include <algorithm>

namespace ambrelon_convert {

using ambrelon::ConvertStatus;
using ambrelon::ConvertTimeTo;
using ambrelon::TimeText;

void LineConverter::WholeRecord(const Record& line) {
  if (profile_ != nullptr) {
    profile_->Add(line.text, line.line);
    return;
  }
  // The time is written in place, followed by the line's own end.
  char* const out = output_.Reserve(TimeText::kCapacity + 2);
  const auto converted = ConvertTimeTo(out, TimeText::kCapacity, line.text, settings_.format, read_options_);
  output_.Commit(std::copy(line.end.begin(), line.end.end(), converted.out));
  if (converted.status == ConvertStatus::kMissing) return;
  diagnostics_.Converted();
  if (converted.status == ConvertStatus::kUnreadable) {
    diagnostics_.Unreadable(name_ + ":" + std::to_string(line.line) + ": unreadable time " + Shown(line.text) +
                            Why(converted.why));
  }
}

void LineConverter::LongRecordEnd(const Record& end) {
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_ + ":" + std::to_string(end.line) + ": longer than " + std::to_string(kMaxRecord) +
                          " bytes; not read");
}

}  // namespace ambrelon_convert
