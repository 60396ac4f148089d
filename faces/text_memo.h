// Results remembered by the text they came from, for every face that
// converts a column: a column holds few distinct times, and a repeat then
// costs a lookup instead of a conversion. The filter remembers rendered
// times, the Python module the str objects it made.
//
//   TextMemo<PyObject*> memo(13);                      // 2^13 slots
//   if (TextKey::Fits(text)) {
//     const TextKey key = TextKey::Of(text);
//     auto& slot = memo.SlotFor(key);
//     if (PyObject* const* known = memo.Find(slot, key)) ...
//     if (PyObject** place = memo.Claim(slot, key)) *place = made;
//   }
//
// A slot keeps a text it has found until others have missed it many times
// since, and a new text only until a couple have: texts seen once then
// neither push out the ones a column repeats nor keep them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "ambrelon_text/words.h"

namespace ambrelon::faces {

// A text of 1 to 15 bytes as two little-endian words, zero past its end,
// with its length in the last byte of the second: together they name it
// exactly, and no key's second word is 0.
struct TextKey {
  std::uint64_t head, tail;

  // Texts longer than this have no key.
  static constexpr std::size_t kLongest = 15;

  // Whether a text has a key: 1 to kLongest bytes.
  static bool Fits(std::string_view text) noexcept { return text.size() - 1 < kLongest; }

  // The key of a text that fits. Loads that overlap read no byte outside
  // it.
  static TextKey Of(std::string_view text) noexcept {
    const char* const p = text.data();
    const std::size_t n = text.size();
    const std::uint64_t size = std::uint64_t(n) << 56;
    if (n > 8) return TextKey{detail::text::BytesAt(p, 8), detail::text::BytesAt(p + n - 8, 8) >> (128 - 8 * n) | size};
    return TextKey{detail::text::BytesAt(p, n), size};
  }

  // The same for a text that fits and is followed by at least kLongest
  // bytes that may be read, as in the filter's padded runs: its bytes are
  // loaded whole.
  static TextKey OfPadded(std::string_view text) noexcept {
    const std::size_t n = text.size();
    const std::uint64_t head = detail::text::BytesAt(text.data(), 8), size = std::uint64_t(n) << 56;
    if (n <= 8) return TextKey{head & kFirstBytes[n], size};
    return TextKey{head, (detail::text::BytesAt(text.data() + 8, 8) & kFirstBytes[n - 8]) | size};
  }

 private:
  // The first n bytes of a word, n from 0 to 8.
  static constexpr std::uint64_t kFirstBytes[9] = {
      0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
};

// Value is trivially copyable, and all zero bytes when no text has it.
// The table has 2^kSlotBits slots, or, with kSlotBits 0, as many as the
// constructor is told.
template <class Value, int kSlotBits = 0>
class TextMemo {
  static_assert(std::is_trivially_copyable_v<Value>);

 public:
  struct Slot {
    std::uint64_t head, tail;  // tail 0: no text
    Value value;
    std::int8_t standing;
  };

  // 2^slot_bits slots, from zeroed pages: no start-up pass over them.
  explicit TextMemo(int slot_bits = kSlotBits)
      : slot_bits_(slot_bits),
        table_(std::calloc((std::size_t(1) << slot_bits) + 1, sizeof(Slot))),
        slots_(Aligned(table_.get(), std::size_t(1) << slot_bits)) {}

  Slot& SlotFor(const TextKey& key) noexcept {
    const int bits = kSlotBits != 0 ? kSlotBits : slot_bits_;
    return slots_[detail::text::SlotOf(key.head ^ key.tail, bits)];
  }

  // Asks for key's slot ahead of its use, so that many lookups wait on
  // memory together rather than one by one.
  void Prefetch(const TextKey& key) noexcept { __builtin_prefetch(&SlotFor(key)); }

  // The value remembered for key in its slot, or null.
  static const Value* Find(Slot& slot, const TextKey& key) noexcept {
    if (slot.head != key.head || slot.tail != key.tail) return nullptr;
    slot.standing = kStanding;
    return &slot.value;
  }

  // Where key's value is to be written, in its slot, unless the text
  // there stands: then null.
  static Value* Claim(Slot& slot, const TextKey& key) noexcept {
    if (slot.tail != 0 && slot.standing-- != 0) return nullptr;
    slot.head = key.head;
    slot.tail = key.tail;
    slot.standing = kNewStanding;
    return &slot.value;
  }

  // Empties a slot claimed for a text whose value is not to be kept.
  static void GiveUp(Slot& slot) noexcept { slot.tail = 0; }

 private:
  // Misses of other texts a slot's text outlasts since it was last found,
  // and since it came when it has not been found yet.
  static constexpr std::int8_t kStanding = 16;
  static constexpr std::int8_t kNewStanding = 2;

  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  // One slot more than asked leaves room to align them.
  static Slot* Aligned(void* block, std::size_t slots) {
    if (block == nullptr) throw std::bad_alloc();
    std::size_t room = (slots + 1) * sizeof(Slot);
    return static_cast<Slot*>(std::align(alignof(Slot) < 32 ? 32 : alignof(Slot), slots * sizeof(Slot), block, room));
  }

  int slot_bits_;
  std::unique_ptr<void, Free> table_;
  Slot* slots_;
};

}  // namespace ambrelon::faces
