#include "text.h"

namespace ambrelon::program {
namespace {

// Byte offset of a 1-based position, or npos when the position lies outside
// the text.
std::size_t OffsetOf(std::string_view text, std::int32_t position) {
  if (position < 1 || std::size_t(position) > text.size()) return std::string_view::npos;
  return std::size_t(position) - 1;
}

// Offset of the whole pattern at or after from, or npos. Time texts are a
// few bytes long, where a plain loop beats the library's search.
std::size_t FindFrom(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty() || pattern.size() > text.size()) return std::string_view::npos;
  const std::size_t last_start = text.size() - pattern.size();
  for (std::size_t i = from; i <= last_start; ++i) {
    std::size_t matched = 0;
    while (matched < pattern.size() && text[i + matched] == pattern[matched]) ++matched;
    if (matched == pattern.size()) return i;
  }
  return std::string_view::npos;
}

// Calls visit(index, field) for each field between non-overlapping
// occurrences of delimiter, from index 0 on, and returns how many there
// were. An empty delimiter gives the whole text as the only field.
template <class Visit>
std::int32_t ForEachField(std::string_view text, std::string_view delimiter, Visit visit) {
  std::int32_t index = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = FindFrom(text, delimiter, start)) != std::string_view::npos;
       start = end + delimiter.size()) {
    visit(index++, text.substr(start, end - start));
  }
  visit(index++, text.substr(start));
  return index;
}

}  // namespace

std::string TextUpper(std::string_view text) {
  std::string upper(text);
  TextUpperInPlace(upper);
  return upper;
}

std::int32_t TextFind(std::int32_t start, std::string_view text, std::string_view pattern) {
  const std::size_t from = OffsetOf(text, start);
  if (from == std::string_view::npos) return 0;
  const std::size_t found = FindFrom(text, pattern, from);
  return found == std::string_view::npos ? 0 : std::int32_t(found + 1);
}

std::string TextMid(std::string_view text, std::int32_t start, std::int32_t length) {
  const std::size_t from = OffsetOf(text, start);
  if (from == std::string_view::npos || length <= 0) return {};
  return std::string(text.substr(from, std::size_t(length)));
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string TextTrimLeft(std::string_view text) { return std::string(WithoutLeadingBlanks(text)); }

std::string TextTrimRight(std::string_view text) { return std::string(WithoutTrailingBlanks(text)); }

Truth TextEquals(std::string_view a, std::string_view b) { return a == b ? kTrue : kFalse; }

std::string TextRemoveAny(std::string_view text, std::string_view set) {
  bool in_set[256] = {};
  for (unsigned char c : set) in_set[c] = true;
  std::string kept;
  kept.reserve(text.size());
  for (unsigned char c : text) {
    if (!in_set[c]) kept.push_back(char(c));
  }
  return kept;
}

std::int32_t TextLength(std::string_view text) { return std::int32_t(text.size()); }

std::int32_t FieldCount(std::string_view text, std::string_view delimiter) {
  return ForEachField(text, delimiter, [](std::int32_t, std::string_view) {});
}

void SplitFields(std::string_view text, TextList& list, std::string_view delimiter) {
  const std::int64_t size = std::int64_t(list.Size());
  const std::int32_t lower = list.Lower();
  const std::int32_t filled = ForEachField(text, delimiter, [&](std::int32_t i, std::string_view field) {
    if (i < size) list[std::int32_t(lower + i)].assign(field);
  });
  for (std::int64_t i = filled; i < size; ++i) list[std::int32_t(lower + i)].clear();
}

}  // namespace ambrelon::program
