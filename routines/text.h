// Byte-oriented text operations.
//
// A text is a std::string: any byte, NUL included, one byte per character.
// Positions are 1-based, and the length kWholeRest asks for everything from
// a position to the end. Truth values are -1 (true) and 0 (false).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ambrelon::program {

using Truth = std::int32_t;
inline constexpr Truth kTrue = -1;
inline constexpr Truth kFalse = 0;

inline constexpr std::int32_t kWholeRest = 2147483647;

// An optional text parameter: std::nullopt when the caller left it out,
// which is not the same as passing the empty text.
using OptionalText = std::optional<std::string_view>;

// A list of texts whose inclusive index bounds are fixed at creation.
class TextList {
 public:
  TextList(std::int32_t lower, std::int32_t upper)
      : lower_(lower), items_(upper >= lower ? std::size_t(std::int64_t(upper) - lower + 1) : 0) {}

  std::int32_t Lower() const { return lower_; }
  std::int32_t Upper() const { return std::int32_t(lower_ + std::int64_t(items_.size()) - 1); }
  std::size_t Size() const { return items_.size(); }

  // Indexes outside the bounds are a caller's bug; they are not checked.
  std::string& operator[](std::int32_t i) { return items_[std::size_t(std::int64_t(i) - lower_)]; }
  const std::string& operator[](std::int32_t i) const { return items_[std::size_t(std::int64_t(i) - lower_)]; }

 private:
  std::int32_t lower_;
  std::vector<std::string> items_;
};

// Uppercase by the platform's rules for its ANSI code page; at least a to z
// become A to Z, and the length never changes.
std::string TextUpper(std::string_view text);
void TextUpperInPlace(std::string& text);

// Position of the leftmost whole pattern at or after start, 0 when absent.
std::int32_t TextFind(std::int32_t start, std::string_view text, std::string_view pattern);

// At most length characters from position start on.
std::string TextMid(std::string_view text, std::int32_t start, std::int32_t length);

// Only the blank (byte 32) is trimmed. The views are what the texts hold.
std::string_view WithoutLeadingBlanks(std::string_view text);
std::string_view WithoutTrailingBlanks(std::string_view text);
std::string TextTrimLeft(std::string_view text);
std::string TextTrimRight(std::string_view text);

Truth TextEquals(std::string_view a, std::string_view b);

// The text without every character that occurs anywhere in set.
std::string TextRemoveAny(std::string_view text, std::string_view set);

std::int32_t TextLength(std::string_view text);

template <class... Pieces>
requires(sizeof...(Pieces) >= 2) std::string TextConcat(const Pieces&... pieces) {
  const std::string_view views[] = {std::string_view(pieces)...};
  std::size_t total = 0;
  for (std::string_view v : views) total += v.size();
  std::string joined(total, '\0');
  char* out = joined.data();
  for (std::string_view v : views) out = std::copy(v.begin(), v.end(), out);
  return joined;
}

// One more than the non-overlapping occurrences of delimiter, so every text
// has at least one field. An empty delimiter gives a single field.
std::int32_t FieldCount(std::string_view text, std::string_view delimiter);

// Fills list from its lowest index with the fields FieldCount counts; fields
// beyond the list are dropped, elements beyond the last field become empty.
void SplitFields(std::string_view text, TextList& list, std::string_view delimiter);

inline Truth ArgumentOmitted(const OptionalText& parameter) { return parameter.has_value() ? kFalse : kTrue; }

}  // namespace ambrelon::program
