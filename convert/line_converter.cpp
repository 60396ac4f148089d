#include "line_converter.h"

namespace ambrelon_convert {

void LineConverter::Unreadable(std::string_view text, std::size_t line, ambrelon::Unreadable why) {
  diagnostics_.Unreadable(name_, line, message::UnreadableLine(text, settings_.ReadOptions(), why));
}

void LineConverter::LongRecordEnd(const Record& end) {
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_, end.line, message::LongLine());
}

}  // namespace ambrelon_convert
