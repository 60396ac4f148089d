/*
 * Reads a comma-separated option text into Settings, one item at a time, through SetOption. The
 * first bad item ends the reading with its message, when the items before it have already been
 * applied.
 */
#include "option_text.h"

#include <algorithm>
#include <vector>

namespace ambrelon::faces {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ReadOptionText(std::string_view text, Use use, Settings& settings) {
  if (text.find('\0') != std::string_view::npos) return "the options hold a NUL character";
  if (TrimSpaces(text).empty()) return {};
  std::vector<std::string_view> seen;
  // Runs once more when start equals the size, so that "zone=keep," is refused for the empty item
  // after its comma.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = TrimSpaces(text.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) return "an empty option in " + Quoted(text);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return "option " + Quoted(item) + " has no value (name=value)";
    // Only the first = divides an item, so "separator==" has the value "=".
    const std::string_view name = TrimSpaces(item.substr(0, equals)), value = TrimSpaces(item.substr(equals + 1));
    if (name == "format" || name == "errors") return UnknownOption(name);
    if (IsOutputOption(name) && use != Use::kText) {
      return "option " + Quoted(name) + " applies only where text is written";
    }
    // Tested before SetOption, so a repeated name never replaces the first value.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return "option " + Quoted(name) + " is given twice";
    seen.push_back(name);
    if (std::string error = SetOption(settings, name, value, Face::kSql); !error.empty()) return error;
  }
  return {};
}

}  // namespace ambrelon::faces
