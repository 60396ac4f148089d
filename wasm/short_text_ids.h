// Numbers for short texts, exactly: a text of 1 to 11 bytes is its key,
// 16 bytes a slot, so that a hundred thousand of them fit in 2 MiB.
//
//   ShortTextIds ids;
//   ids.Find("8 pm", [] { return 7u; });   // 7, made once
//   ids.Find("8 pm", [] { return 9u; });   // 7 again
//
// Past kMost texts, new ones are made each time and not kept: the table
// stays at most 32 MiB, whatever the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ambrelon_text/words.h"
#include "text_memo.h"

namespace ambrelon_wasm {

class ShortTextIds {
 public:
  static constexpr std::size_t kLongest = 11;
  static constexpr std::size_t kMost = std::size_t(1) << 20;

  static bool Fits(std::string_view text) { return text.size() - 1 < kLongest; }

  // text's number, or make()'s for a text not found. Precondition: Fits(text).
  template <class Make>
  std::uint32_t Find(std::string_view text, Make&& make) {
    return Found(KeyOf(ambrelon::faces::TextKey::Of(text), text.size()), make);
  }
  // The same for a text followed by at least kLongest bytes that may be
  // read: its bytes are loaded whole.
  template <class Make>
  std::uint32_t FindPadded(std::string_view text, Make&& make) {
    return Found(KeyOf(ambrelon::faces::TextKey::OfPadded(text), text.size()), make);
  }

 private:
  // A text's first eight bytes, and those after with its size in the last
  // byte of tail: never 0, which marks a free slot.
  struct Slot {
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    std::uint32_t id = 0;
  };

  static Slot KeyOf(const ambrelon::faces::TextKey& key, std::size_t size) {
    return Slot{key.head, std::uint32_t(key.tail) | std::uint32_t(size) << 24, 0};
  }

  template <class Make>
  std::uint32_t Found(const Slot& key, Make& make) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Home(key);; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.tail == 0) {
        const std::uint32_t made = make();
        if (count_ == kMost) return made;
        slot = Slot{key.head, key.tail, made};
        if (4 * ++count_ > 3 * slots_.size()) Grow();
        return made;
      }
      if (slot.head == key.head && slot.tail == key.tail) return slot.id;
    }
  }

  std::size_t Home(const Slot& key) const {
    return ambrelon::detail::text::SlotOf(key.head ^ std::uint64_t(key.tail) << 32, bits_);
  }

  // Twice the slots, each text placed anew.
  void Grow() {
    std::vector<Slot> old(std::size_t(1) << ++bits_);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.tail == 0) continue;
      std::size_t at = Home(slot);
      while (slots_[at].tail != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  static constexpr int kFirstBits = 10;
  int bits_ = kFirstBits;
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t(1) << kFirstBits);
  std::size_t count_ = 0;
};

}  // namespace ambrelon_wasm
