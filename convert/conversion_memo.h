// Conversions remembered by the text they came from, in the memo every
// face shares: a repeat then costs a lookup and a copy instead of a
// reading and a rendering. Only what converts is remembered, so every
// unreadable text is read, and reported, each time it comes.
//
//   ConversionMemo memo(converter);
//   char out[ambrelon::TimeText::kCapacity];
//   MemoResult r = memo.ConvertTo(out, "8:00 pm");  // as converter.ConvertTo: r.end == out + 8
//
// The table is fixed, 256 KiB, small enough to stay in the processor's
// cache. A column whose texts repeat too seldom for that table (distinct
// texts, or draws from the 86,400 seconds of a day) gains nothing from it:
// after a stretch of misses with too few hits to pay for them, texts are
// converted without it for sixteen times as many, and then it is tried
// again.
#pragma once

#include <ambrelon/convert.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "always_inline.h"
#include "padded_run.h"
#include "text_memo.h"

namespace ambrelon_convert {

// What a conversion gives, small enough to come back in registers.
struct MemoResult {
  char* end;  // past the text written
  ambrelon::ConvertStatus status;
  ambrelon::Unreadable why;  // for kUnreadable
};

using ambrelon::faces::TextKey;

class ConversionMemo {
 public:
  // Texts longer than this are converted each time.
  static constexpr std::size_t kLongest = TextKey::kLongest;
  static_assert(PaddedRun::kPadding >= kLongest);

  explicit ConversionMemo(const ambrelon::TimeConverter& converter) : converter_(converter) {}

  const ambrelon::TimeConverter& converter() const { return converter_; }

  // converter.ConvertTo(out, TimeText::kCapacity, text); out has that room.
  // Kept out of line: the general way's, whose callers are many, and the
  // conversion taken in for each would leave none for the runs' loops.
  [[gnu::noinline]] MemoResult ConvertTo(char* out, std::string_view text) {
    const bool looked = Looked(text);
    const MemoResult converted = Remembered(out, text, looked, looked ? TextKey::Of(text) : TextKey{}, run_first_);
    Passed(1);
    return converted;
  }

  // The same for the text at (counted from RunFrom's first) of a run in
  // a PaddedRun: its bytes are loaded whole. The caller tells Passed how
  // many the run converted.
  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult ConvertPadded(char* out, std::string_view text, std::size_t at) {
    if (!Looked(text)) {
      ++unlooked_;
      return Converted(out, text);
    }
    return Remembered(out, text, true, TextKey::OfPadded(text), at);
  }

  // The same, with the conversion taken in once rather than twice where
  // this is, and a new text's slot claimed before it: for loops that give
  // their registers to more than the memo.
  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult ConvertPaddedOnce(char* out, std::string_view text, std::size_t at) {
    const bool looked = Looked(text);
    return Remembered<true>(out, text, looked, looked ? TextKey::OfPadded(text) : TextKey{}, at);
  }

  // Before a run: its texts are counted from first.
  void RunFrom(std::size_t first) { run_first_ = first; }

  // After texts converted, told in bulk, so that a hit counts nothing.
  void Passed(std::size_t texts) {
    if (resting_ == 0) {
      texts_ += std::ptrdiff_t(texts);
      return;
    }
    resting_ = texts < resting_ ? resting_ - texts : 0;
    if (resting_ == 0) {
      longest_ = kLongest;
      texts_ = 0;
      unlooked_ = 0;
    }
  }

 private:
  // A rendered time short enough to remember ("12:59:59 pm" and longer),
  // with its size: with the slot's last bytes, 16 bytes copied at once.
  struct Rendered {
    char text[13];
    std::uint8_t size;
  };
  using Memo = ambrelon::faces::TextMemo<Rendered, 13>;
  static_assert(sizeof(Memo::Slot) == 32 && offsetof(Memo::Slot, value) + 16 == sizeof(Memo::Slot));

  // Misses in a stretch; too few hits among them leave the memo resting
  // for sixteen times as many texts, and a column with no repeats then
  // pays about 1% of them. A lookup that misses costs about a fifth of a
  // conversion of the common shapes, and a hit saves the other four
  // fifths: with the default reading, hits fewer than a quarter of the
  // misses cost more than they save. Options that read more than the
  // common shapes (zones, dates, compact digits, a locale, another
  // separator or reading) send texts to readings that cost many times
  // more, which a 64th of hits pays for.
  static constexpr std::uint32_t kStretch = 4096;
  static constexpr std::size_t kRest = 16 * kStretch;
  static std::uint32_t HitsThatPay(const ambrelon::ReadOptions& options) {
    const bool common_shapes = options.reading == ambrelon::Reading::kSafe && options.separator == ":" &&
                               options.zones == ambrelon::ZonePolicy::kRefuse &&
                               options.dates == ambrelon::DatePolicy::kRefuse && !options.compact && !options.locale;
    return common_shapes ? kStretch / 4 : kStretch / 64;
  }

  // Whether text is looked up: it has a key, and the memo is not resting,
  // when no text is taken as having one. The same compare either way.
  AMBRELON_CONVERT_ALWAYS_INLINE bool Looked(std::string_view text) const { return text.size() - 1 < longest_; }

  // At the end of a stretch of misses, at the run's text at: the
  // stretch's hits are its texts looked up less its misses.
  void Reconsider(std::size_t at) {
    const std::size_t passed = at - run_first_;  // not yet told of
    const std::ptrdiff_t looked = texts_ + std::ptrdiff_t(passed) - std::ptrdiff_t(unlooked_);
    if (looked < std::ptrdiff_t(kStretch + hits_that_pay_)) {
      resting_ = kRest;
      longest_ = 0;
    }
    texts_ = -std::ptrdiff_t(passed);  // the caller will tell of them
    unlooked_ = 0;
    misses_left_ = kStretch;
  }

  // Looked up when looked, and remembered when new; converted once in
  // either case, so that the conversion is taken in once where this is.
  // With kClaimFirst, a new text's slot is claimed before the conversion
  // and given up if it fails: only the slot is then kept across the
  // conversion, which suits loops that hold much else.
  template <bool kClaimFirst = false>
  AMBRELON_CONVERT_ALWAYS_INLINE MemoResult Remembered(char* out, std::string_view text, bool looked,
                                                       const TextKey& key, std::size_t at) {
    Memo::Slot* slot = nullptr;
    if (!looked) {
      ++unlooked_;
    } else {
      slot = &memo_.SlotFor(key);
      if (const Rendered* known = Memo::Find(*slot, key)) [[likely]] {
        std::memcpy(out, known, 16);  // the text and the bytes after it in the slot
        return {out + known->size, ambrelon::ConvertStatus::kConverted, ambrelon::Unreadable::kNotATime};
      }
      if (--misses_left_ == 0) Reconsider(at);
      if constexpr (kClaimFirst) {
        if (Memo::Claim(*slot, key) == nullptr) slot = nullptr;
      }
    }
    const MemoResult converted = Converted(out, text);
    const std::size_t written = std::size_t(converted.end - out);
    const bool kept = converted.status == ambrelon::ConvertStatus::kConverted && written <= sizeof Rendered::text;
    if constexpr (kClaimFirst) {
      if (slot != nullptr) {
        std::memcpy(slot->value.text, out, sizeof Rendered::text);
        slot->value.size = std::uint8_t(written);
        if (!kept) Memo::GiveUp(*slot);
      }
    } else if (slot != nullptr && kept) {
      if (Rendered* const place = Memo::Claim(*slot, key)) {
        std::memcpy(place->text, out, sizeof place->text);
        place->size = std::uint8_t(written);
      }
    }
    return converted;
  }

  MemoResult Converted(char* out, std::string_view text) {
    const ambrelon::ConvertToResult converted = converter_.ConvertTo(out, ambrelon::TimeText::kCapacity, text, shapes_);
    return {converted.out, converted.status, converted.why};
  }

  // Held, not referred to: in the runs' loops its members are then at a
  // fixed place from the handler's, with no pointer to load each text.
  const ambrelon::TimeConverter converter_;
  const std::uint32_t hits_that_pay_ = HitsThatPay(converter_.options());  // in a stretch
  Memo memo_;
  ambrelon::ConverterShapeMemo shapes_{converter_};
  std::size_t longest_ = kLongest;  // 0 while resting
  std::uint32_t misses_left_ = kStretch;
  std::ptrdiff_t texts_ = 0;  // told of in the stretch
  std::size_t unlooked_ = 0;  // in the stretch, or in the rest
  std::size_t run_first_ = 0;
  std::size_t resting_ = 0;  // texts left to convert without the memo
};

}  // namespace ambrelon_convert
