/*
 * Passes an unreadable line's message, worded with the run's read options, to the diagnostics.
 */
#include "line_converter.h"

namespace ambrelon_convert {

void LineConversion::Unreadable(std::string_view text, std::size_t line, ambrelon::Unreadable why) {
  diagnostics_.Unreadable(name_, line, message::UnreadableLine(text, settings_.ReadOptions(), why));
}

}  // namespace ambrelon_convert
