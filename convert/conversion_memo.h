// Conversions remembered by the text they came from: a column holds few
// distinct times, and a repeat then costs a lookup and a copy instead of
// a reading and a rendering. Only what converts is remembered, so every
// unreadable text is read, and reported, each time it comes.
//
//   ConversionMemo memo(converter);
//   char out[ambrelon::TimeText::kCapacity];
//   MemoResult r = memo.ConvertTo(out, "8:00 pm");  // as converter.ConvertTo: r.end == out + 8
//
// The table is fixed, 256 KiB, small enough to stay in the processor's
// cache. A slot keeps its text until others have missed it many times
// since it was last found, so that texts seen once do not push out the
// ones a column repeats.
#pragma once

#include <ambrelon/convert.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "always_inline.h"

namespace ambrelon_convert {

// What a conversion gives, small enough to come back in registers.
struct MemoResult {
  char* end;  // past the text written
  ambrelon::ConvertStatus status;
  ambrelon::Unreadable why;  // for kUnreadable
};

class ConversionMemo {
 public:
  // Texts longer than this are converted each time.
  static constexpr std::size_t kLongest = 16;

  explicit ConversionMemo(const ambrelon::TimeConverter& converter)
      : converter_(converter), table_(std::calloc(kSlots + 1, sizeof(Slot))), slots_(Aligned(table_.get())) {}

  // converter.ConvertTo(out, TimeText::kCapacity, text); out has that room.
  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult ConvertTo(char* out, std::string_view text) {
    const std::size_t n = text.size();
    if (n - 1 >= kLongest) return Converted(out, text);
    const char* const p = text.data();
    // Loads that overlap read no byte outside the text.
    if (n > 8) return Remembered(out, text, {Load<std::uint64_t>(p), Load<std::uint64_t>(p + n - 8) >> (128 - 8 * n)});
    if (n >= 4)
      return Remembered(out, text, {Load<std::uint32_t>(p) | Load<std::uint32_t>(p + n - 4) << (8 * n - 32), 0});
    if (n >= 2)
      return Remembered(out, text, {Load<std::uint16_t>(p) | Load<std::uint16_t>(p + n - 2) << (8 * n - 16), 0});
    return Remembered(out, text, {std::uint8_t(p[0]), 0});
  }

  // The same for a text followed by at least kLongest bytes that may be
  // read, as in the reader's buffer: its bytes are loaded whole.
  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult ConvertFollowedTo(char* out, std::string_view text) {
    const std::size_t n = text.size();
    if (n - 1 >= kLongest) return Converted(out, text);
    const std::uint64_t head = Load<std::uint64_t>(text.data());
    if (n <= 8) return Remembered(out, text, {head & kFirstBytes[n], 0});
    return Remembered(out, text, {head, Load<std::uint64_t>(text.data() + 8) & kFirstBytes[n - 8]});
  }

 private:
  static constexpr int kSlotBits = 13;
  static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
  // Misses of other texts a slot's text outlasts since it was last found.
  static constexpr std::int8_t kStanding = 16;

  // The first n bytes of a word, n from 0 to 8.
  static constexpr std::uint64_t kFirstBytes[9] = {
      0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF};

  // A text's bytes, zero past them: with its length, they name it exactly.
  struct Key {
    std::uint64_t head, tail;
  };
  struct alignas(32) Slot {
    std::uint64_t head = 0, tail = 0;
    char result[13] = {};   // "12:59:59 pm" and longer
    std::uint8_t size = 0;  // 0: no text
    std::uint8_t result_size = 0;
    std::int8_t standing = 0;
  };
  static_assert(sizeof(Slot) == 32);

  template <class Word>
  static std::uint64_t Load(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
      Word word;
      std::memcpy(&word, p, sizeof word);
      return word;
    } else {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < sizeof(Word); ++i) word |= std::uint64_t(std::uint8_t(p[i])) << (8 * i);
      return word;
    }
  }

  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult Remembered(char* out, std::string_view text, const Key& key) {
    const std::uint8_t size = std::uint8_t(text.size());
    Slot& slot = slots_[(((key.head ^ key.tail << 1) + size) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (slot.head == key.head && slot.tail == key.tail && slot.size == size) {
      slot.standing = kStanding;
      std::memcpy(out, slot.result, 16);  // the result and the bytes after it in the slot
      return {out + slot.result_size, ambrelon::ConvertStatus::kConverted, ambrelon::Unreadable::kNotATime};
    }
    const MemoResult converted = Converted(out, text);
    const std::size_t written = std::size_t(converted.end - out);
    if (converted.status == ambrelon::ConvertStatus::kConverted && written <= sizeof slot.result &&
        (slot.size == 0 || slot.standing-- == 0)) {
      slot.head = key.head;
      slot.tail = key.tail;
      slot.size = size;
      slot.standing = kStanding;
      slot.result_size = std::uint8_t(written);
      std::memcpy(slot.result, out, sizeof slot.result);
    }
    return converted;
  }

  MemoResult Converted(char* out, std::string_view text) const {
    const ambrelon::ConvertToResult converted = converter_.ConvertTo(out, ambrelon::TimeText::kCapacity, text);
    return {converted.out, converted.status, converted.why};
  }

  const ambrelon::TimeConverter& converter_;
  // The table comes zeroed from calloc, which for a block this large
  // takes pages the system has zeroed: no start-up pass over 256 KiB. One
  // slot more leaves room to align the slots.
  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  static Slot* Aligned(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    std::size_t room = (kSlots + 1) * sizeof(Slot);
    return static_cast<Slot*>(std::align(alignof(Slot), kSlots * sizeof(Slot), block, room));
  }
  const std::unique_ptr<void, Free> table_;
  Slot* const slots_;
};

}  // namespace ambrelon_convert
