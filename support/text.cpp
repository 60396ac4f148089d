/*
 * Searches, cuts, trims, compares and splits texts byte by byte. OffsetOf turns the 1-based
 * positions of callers into offsets, and FindFrom does the searching for TextFind, FieldCount and
 * SplitFields. Results are new strings, except that SplitFields overwrites the elements of the
 * caller's list.
 */
#include "support/text.h"

namespace ambrelon {
namespace {

constexpr std::string_view kBlank = " ";

// Byte offset of a 1-based position, or npos when the position lies outside
// the text.
std::size_t OffsetOf(std::string_view text, std::int32_t position) {
  // The test for less than 1 comes first, because the cast would turn a negative position into a
  // huge one.
  if (position < 1 || std::size_t(position) > text.size()) return std::string_view::npos;
  return std::size_t(position) - 1;
}

// Offset of the whole pattern at or after from, or npos. Time texts are a
// few bytes long, where a plain loop beats the library's search.
std::size_t FindFrom(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty() || pattern.size() > text.size()) return std::string_view::npos;
  // Cannot wrap around, since longer patterns have already returned. For "8:30" and ":" the last
  // start is 3.
  const std::size_t last_start = text.size() - pattern.size();
  // A from beyond last_start, as after a delimiter that ends the text, skips the loop and gives
  // npos.
  for (std::size_t i = from; i <= last_start; ++i) {
    std::size_t matched = 0;
    while (matched < pattern.size() && text[i + matched] == pattern[matched]) ++matched;
    if (matched == pattern.size()) return i;
  }
  return std::string_view::npos;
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
  // Adding 1 makes the offset a position again and leaves 0 free to mean absent.
  return found == std::string_view::npos ? 0 : std::int32_t(found + 1);
}

std::string TextMid(std::string_view text, std::int32_t start, std::int32_t length) {
  const std::size_t from = OffsetOf(text, start);
  if (from == std::string_view::npos || length <= 0) return {};
  // A length past the end is cut by substr: "8:30" from position 3 with length 100 gives "30".
  return std::string(text.substr(from, std::size_t(length)));
}

std::string TextTrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TextTrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

Truth TextEquals(std::string_view a, std::string_view b) { return a == b ? kTrue : kFalse; }

std::string TextRemoveAny(std::string_view text, std::string_view set) {
  bool in_set[256] = {};
  // As unsigned char, bytes from 128 up cannot become negative indexes.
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
  if (delimiter.empty()) return 1;
  std::int32_t count = 1;
  // The search resumes behind the whole delimiter, so matches never overlap: "a:::b" at "::" has
  // two fields, "a" and ":b".
  for (std::size_t at = FindFrom(text, delimiter, 0); at != std::string_view::npos;
       at = FindFrom(text, delimiter, at + delimiter.size())) {
    ++count;
  }
  return count;
}

void SplitFields(std::string_view text, TextList& list, std::string_view delimiter) {
  std::size_t field_start = 0;
  bool fields_left = true;
  // The list sets the number of rounds: "1:2:3" into two elements gives "1" and "2", and "8" into
  // three gives "8" and two empty texts.
  for (std::size_t i = 0; i < list.Size(); ++i) {
    std::string& element = list[std::int32_t(list.Lower() + std::int64_t(i))];
    if (!fields_left) {
      element.clear();
      continue;
    }
    const std::size_t end = FindFrom(text, delimiter, field_start);
    if (end == std::string_view::npos) {
      // field_start may equal the text's length here, which substr allows, so "8:" ends with an
      // empty field.
      element.assign(text.substr(field_start));
      fields_left = false;
    } else {
      element.assign(text.substr(field_start, end - field_start));
      field_start = end + delimiter.size();
    }
  }
}

}  // namespace ambrelon
