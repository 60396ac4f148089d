// The text operations with arbitrary texts, positions and lengths, held to
// the properties they promise.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text.h"

namespace {

// Takes four bytes in the machine's order and moves data past them. With fewer left it returns 0
// and consumes nothing, so a short input still serves as text.
std::int32_t TakeInt(const std::uint8_t*& data, std::size_t& size) {
  std::int32_t value = 0;
  if (size >= 4) {
    std::memcpy(&value, data, 4);
    data += 4;
    size -= 4;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ambrelon::program;
  // Small positions are the interesting ones; keep most of them small.
  std::int32_t start = TakeInt(data, size);
  std::int32_t length = TakeInt(data, size);
  // Multiples of 4 keep their full range, extremes included; the rest fall within -39 to 39, as
  // 1001 becomes 1.
  if (start % 4 != 0) start %= 40;
  if (length % 4 != 0) length %= 40;
  // The split may equal size, leaving other, pattern and delimiter empty.
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view text = all.substr(0, split);
  const std::string_view other = all.substr(split);
  const std::string_view pattern = other.substr(0, 4);

  const std::int32_t found = TextFind(start, text, pattern);
  if (found != 0) {
    FUZZ_CHECK(found >= start && std::size_t(found) - 1 + pattern.size() <= text.size());
    FUZZ_CHECK(text.substr(std::size_t(found) - 1, pattern.size()) == pattern);
    // Cutting the last byte of the match must leave none, which proves it was the first: "ab" from
    // 2 in "abab" gives 3, and "aba" gives 0.
    FUZZ_CHECK(TextFind(start, text.substr(0, std::size_t(found) - 1 + pattern.size() - 1), pattern) == 0);
  } else if (start >= 1 && !pattern.empty() && std::size_t(start) <= text.size()) {
    FUZZ_CHECK(text.find(pattern, std::size_t(start) - 1) == std::string_view::npos);
  }

  const std::string mid = TextMid(text, start, length);
  FUZZ_CHECK(mid.size() <= std::size_t(length < 0 ? 0 : length));
  // Positions count from 1, so a start of 0 wraps here and substr throws if mid has text.
  if (!mid.empty()) FUZZ_CHECK(text.substr(std::size_t(start) - 1, mid.size()) == mid);
  FUZZ_CHECK(TextEquals(TextMid(text, 1, kWholeRest), text) == kTrue);

  const std::string left = TextTrimLeft(text);
  const std::string both = TextTrimRight(left);
  FUZZ_CHECK(both == TextTrimLeft(TextTrimRight(text)));
  FUZZ_CHECK(text.ends_with(left) && left.starts_with(both));
  FUZZ_CHECK(both.empty() || (both.front() != ' ' && both.back() != ' '));

  // What remains after the removal keeps its order and has none of the set.
  const std::string kept = TextRemoveAny(text, other);
  std::size_t next = 0;
  std::size_t expected_size = 0;
  for (char c : text) {
    if (other.find(c) != std::string_view::npos) continue;
    ++expected_size;
    // The bound is tested before the index, and next advances once per expected character.
    FUZZ_CHECK(next < kept.size() && kept[next++] == c);
  }
  FUZZ_CHECK(kept.size() == expected_size);

  // FieldCount and SplitFields agree, and the fields join back to the text.
  const std::string_view delimiter = other.substr(0, 3);
  const std::int32_t count = FieldCount(text, delimiter);
  FUZZ_CHECK(count >= 1);
  if (count < 4096) {
    // Both bounds are inclusive. With count 3 the fields sit at -1, 0 and 1, so elements 2 and 3
    // must stay empty.
    TextList fields(-1, count);  // one element more than the fields
    SplitFields(text, fields, delimiter);
    std::string joined = fields[-1];
    for (std::int32_t i = 0; i < count - 1; ++i) joined.append(delimiter).append(fields[i]);
    FUZZ_CHECK(joined == text);
    FUZZ_CHECK(fields[count - 1].empty() && fields[count].empty());
    TextList three(0, 2);
    SplitFields(text, three, delimiter);
    // Fields past the third are dropped, not joined to the last element; with count 2, three[2] is
    // empty.
    for (std::int32_t i = 0; i < 3; ++i) FUZZ_CHECK(three[i] == (i - 1 < count - 1 ? fields[i - 1] : ""));
  }
  return 0;
}
