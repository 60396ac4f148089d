#include "line_converter.h"

namespace ambrelon_convert {

void LineConverter::Unreadable(const Record& line, ambrelon::Unreadable why) {
  diagnostics_.Unreadable(Where(name_, line.line) + "unreadable time " + Shown(line.text) + Why(why));
}

void LineConverter::LongRecordEnd(const Record& end) {
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(Where(name_, end.line) + "longer than " + std::to_string(kMaxRecord) + " bytes; not read");
}

}  // namespace ambrelon_convert
