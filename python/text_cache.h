// Converted texts remembered by the text they came from, as pandas'
// to_datetime(cache=True) remembers dates: a column holds few distinct
// times, and a repeat then costs a lookup, not a conversion and a new str.
//
//   TextCache cache(column.size());
//   if (auto key = TextKey::Of(text)) {
//     PyObject* known = cache.Find(*key);   // borrowed, or null
//     ...
//     cache.Offer(*key, converted);         // converted: a str
//   }
//
// The table grows with the column, to at most 4 MiB. A slot's text keeps
// its place while it is found more often than others miss it, so that
// texts seen once do not push out the ones a column repeats.
#pragma once

#include <Python.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace ambrelon_python {

// A text of at most 16 bytes as two words and its length, which together
// name it exactly: the words overlap, or repeat bytes, for shorter texts.
struct TextKey {
  std::uint64_t head, tail;
  std::uint32_t size;

  static std::optional<TextKey> Of(std::string_view text) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n == 0 || n > 16) return std::nullopt;
    if (n >= 8) return TextKey{Load<std::uint64_t>(p), Load<std::uint64_t>(p + n - 8), std::uint32_t(n)};
    if (n >= 4) return TextKey{Load<std::uint32_t>(p), Load<std::uint32_t>(p + n - 4), std::uint32_t(n)};
    // 1 to 3 bytes: the first, the middle and the last are all of them.
    const std::uint64_t bytes =
        std::uint8_t(p[0]) | std::uint64_t(std::uint8_t(p[n / 2])) << 8 | std::uint64_t(std::uint8_t(p[n - 1])) << 16;
    return TextKey{bytes, 0, std::uint32_t(n)};
  }

 private:
  template <class Word>
  static std::uint64_t Load(const char* p) noexcept {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
};

// Holds borrowed references: it lives no longer than the array that holds
// its texts, so that a text pushed out costs no touch of a cold object.
class TextCache {
 public:
  // A table for a column of about this many texts: a quarter as many
  // slots, from 2^8 to 2^17 (4 MiB).
  explicit TextCache(std::size_t texts)
      : slot_bits_(std::clamp(int(std::bit_width(texts / 4)), 8, 17)), slots_(std::size_t(1) << slot_bits_) {}

  // Asks for key's slot ahead of Find, so that a column's lookups wait on
  // memory together rather than one by one.
  void Prefetch(const TextKey& key) const noexcept { __builtin_prefetch(&SlotOf(key)); }

  // The converted text remembered for key, borrowed; null when none is.
  PyObject* Find(const TextKey& key) noexcept {
    Slot& slot = SlotOf(key);
    if (slot.text == nullptr || slot.head != key.head || slot.tail != key.tail || slot.size != key.size) {
      return nullptr;
    }
    if (slot.standing < kMostStanding) ++slot.standing;
    return slot.text;
  }

  // Remembers converted for key, unless the slot's text stands above it.
  void Offer(const TextKey& key, PyObject* converted) noexcept {
    Slot& slot = SlotOf(key);
    if (slot.text != nullptr && slot.standing-- > 0) return;
    slot = Slot{key.head, key.tail, key.size, 0, converted};
  }

 private:
  static constexpr std::int32_t kMostStanding = 16;

  struct Slot {
    std::uint64_t head = 0, tail = 0;
    std::uint32_t size = 0;
    std::int32_t standing = 0;
    PyObject* text = nullptr;
  };

  std::size_t IndexOf(const TextKey& key) const noexcept {
    const std::uint64_t mixed = (key.head * 0x9E3779B97F4A7C15u) ^ (key.tail * 0xC2B2AE3D27D4EB4Fu) ^ key.size;
    return (mixed * 0x9E3779B97F4A7C15u) >> (64 - slot_bits_);
  }
  const Slot& SlotOf(const TextKey& key) const noexcept { return slots_[IndexOf(key)]; }
  Slot& SlotOf(const TextKey& key) noexcept { return slots_[IndexOf(key)]; }

  int slot_bits_;
  std::vector<Slot> slots_;
};

}  // namespace ambrelon_python
