// Conversions remembered by the text they came from: a column holds few
// distinct times, and a repeat then costs a lookup and a copy instead of
// a reading and a rendering. Only what converts is remembered, so every
// unreadable text is read, and reported, each time it comes.
//
//   ConversionMemo memo(converter);
//   char out[ambrelon::TimeText::kCapacity];
//   ambrelon::ConvertToResult r = memo.ConvertTo(out, "8:00 pm");  // as converter.ConvertTo
//
// The table is fixed, small enough to stay in the processor's cache. A
// slot keeps its text until others have missed it many times since it
// was last found, so that texts seen once do not push out the ones a
// column repeats.
#pragma once

#include <ambrelon/convert.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace ambrelon_convert {

class ConversionMemo {
 public:
  explicit ConversionMemo(const ambrelon::TimeConverter& converter)
      : converter_(converter), slots_(new Slot[kSlots]()) {}

  // converter.ConvertTo(out, TimeText::kCapacity, text); out has that room.
  ambrelon::ConvertToResult ConvertTo(char* out, std::string_view text) {
    constexpr std::size_t kRoom = ambrelon::TimeText::kCapacity;
    if (text.size() - 1 >= kLongest) return converter_.ConvertTo(out, kRoom, text);
    const Key key = KeyOf(text);
    Slot& slot = slots_[IndexOf(key)];
    if (slot.key.head == key.head && slot.key.tail == key.tail && slot.key.size == key.size) {
      slot.standing = kStanding;
      std::memcpy(out, slot.result, sizeof slot.result);
      return {ambrelon::ConvertStatus::kConverted, out + slot.result_size, slot.result_size,
              ambrelon::Unreadable::kNotATime};
    }
    const ambrelon::ConvertToResult converted = converter_.ConvertTo(out, kRoom, text);
    if (converted.status == ambrelon::ConvertStatus::kConverted && converted.size <= sizeof slot.result &&
        (slot.key.size == 0 || slot.standing-- == 0)) {
      slot.key = key;
      slot.standing = kStanding;
      slot.result_size = std::uint8_t(converted.size);
      std::memcpy(slot.result, out, sizeof slot.result);  // out has the room
    }
    return converted;
  }

 private:
  static constexpr std::size_t kLongest = 16;  // bytes of a remembered text
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
  // Misses of other texts a slot's text outlasts since it was last found.
  static constexpr std::int8_t kStanding = 16;

  // A text of 1 to 16 bytes as two words and its length, which together
  // name it exactly: the words overlap, or repeat bytes, for shorter texts.
  struct Key {
    std::uint64_t head = 0, tail = 0;
    std::uint8_t size = 0;  // 0: no text
  };
  struct Slot {
    Key key;
    std::int8_t standing = 0;
    std::uint8_t result_size = 0;
    char result[16] = {};
  };

  template <class Word>
  static std::uint64_t Load(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  static Key KeyOf(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) return {Load<std::uint64_t>(p), Load<std::uint64_t>(p + n - 8), std::uint8_t(n)};
    if (n >= 4) return {Load<std::uint32_t>(p), Load<std::uint32_t>(p + n - 4), std::uint8_t(n)};
    // 1 to 3 bytes: the first, the middle and the last are all of them.
    return {std::uint8_t(p[0]) | std::uint64_t(std::uint8_t(p[n / 2])) << 8 | std::uint64_t(std::uint8_t(p[n - 1])) << 16,
            0, std::uint8_t(n)};
  }
  static std::size_t IndexOf(const Key& key) {
    const std::uint64_t mixed = (key.head ^ key.tail << 1 ^ key.size) * 0x9E3779B97F4A7C15u;
    return std::size_t(mixed >> (64 - kSlotBits));
  }

  const ambrelon::TimeConverter& converter_;
  std::unique_ptr<Slot[]> slots_;
};

}  // namespace ambrelon_convert
