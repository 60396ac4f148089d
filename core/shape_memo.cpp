// The skeletons of other locales' texts: learned from a text the one-pass
// reading read, and a text of one read by its bytes, as that reading
// would read it.
//
// Why a text that fits a skeleton is read as the one-pass reading reads
// it: the two texts differ only in digits of the clock's one system, at
// the same places, so that reading takes the same steps through both,
// up to the checks on the digits' values. Those are that each is a digit,
// the tens of the minute and second up to 5, and the hour, with whether
// its minute is past :30, placed in the day by the word. The first two
// are checked here; for the last, the reading's answer for each half hour
// of a skeleton is what it gave the first text of that half hour.
#include "shape_memo.h"

#include <algorithm>
#include <bit>
#include <new>

#include "ambrelon_text/words.h"
#include "common_shape.h"
#include "digit_systems.h"

namespace ambrelon::detail {
namespace {

// The lanes of a word, as ShapeTime holds a clock, that hold its digits:
// the hour's tens and ones, and after each colon two more.
constexpr std::size_t kDigitLanes[] = {0, 1, 3, 4, 6, 7};

std::uint64_t Load(const unsigned char* p) { return text::LoadLittle<std::uint64_t>(p); }

// The clock a skeleton's places hold in text: its digits in their lanes
// and the hour they make, or none when some is out of its range or the
// hour past 23, which no reading takes.
struct Clock {
  std::uint64_t text;  // ":MM:SS" as ShapeTime holds it
  unsigned half;       // 2 * hour, and 1 from :30
  bool read;
};

}  // namespace

LocaleShapeMemo::Words LocaleShapeMemo::WordsOf(const unsigned char* text, std::size_t size) {
  const std::size_t last = size - 8;
  return {Load(text), Load(text + std::min<std::size_t>(8, last)), Load(text + std::min<std::size_t>(16, last)),
          Load(text + last)};
}

// The high half of each byte of the first and last 8, where a digit of any
// system is the same, and the size: texts of one skeleton have one key.
std::uint64_t LocaleShapeMemo::KeyOf(const Words& words, std::size_t size) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u;
  return ((words[0] & kHighHalves) | std::rotl(words[3] & kHighHalves, 4)) ^ size;
}

bool LocaleShapeMemo::Fits(const Skeleton& skeleton, const Words& words) {
  std::uint64_t differ = 0;
  for (std::size_t k = 0; k < words.size(); ++k) differ |= (words[k] ^ skeleton.bytes[k]) & skeleton.masks[k];
  return differ == 0;
}

namespace {

AMBRELON_ALWAYS_INLINE Clock ClockAt(const unsigned char* text, const std::array<std::uint8_t, 8>& at,
                                     std::uint64_t zeros) {
  std::uint64_t bytes = 0;
  for (const std::size_t lane : kDigitLanes) bytes |= std::uint64_t(text[at[lane]]) << (8 * lane);
  // A byte less than its 0 borrows from the next, but is then 10 or more
  // itself, since no 0 is over 0xF6: the clock is not read, whatever the
  // bytes above it become.
  const std::uint64_t digits = bytes - zeros;
  const unsigned hour = unsigned(digits & 0xFF) * 10 + unsigned(digits >> 8 & 0xFF);
  const bool read = ClockMisfits(digits) == 0 && hour <= 23;
  return {(digits | kClockZeros) & ~std::uint64_t(0xFFFF), 2 * hour + ((digits >> 24 & 0xFF) >= 3), read};
}

}  // namespace

// The first text of a half hour of a skeleton: as the one-pass reading
// places it.
[[gnu::noinline]] ShapeTime LocaleShapeMemo::ReadUnplaced(std::uint8_t& placed, std::uint64_t clock,
                                                          std::string_view text) {
  const ShapeTime read = ReadAnyLocaleShape(text);
  if (!read) {
    placed = kNone;
  } else if ((read.bits & ~std::uint64_t(0xFFFF)) == clock) {
    placed = std::uint8_t(read.bits & 0xFF);
  }
  return read;
}

// A text too short or too long for a skeleton, or any while resting, or
// any through a memo that finds none.
[[gnu::noinline]] ShapeTime LocaleShapeMemo::ReadUnlooked(std::string_view text) {
  if (none_) return {};
  if (resting_ != 0 && --resting_ == 0) reach_ = kLongest - kShortest + 1;
  return ReadAnyLocaleShape(text);
}

// A text of no skeleton known: read in one pass, and its skeleton learned.
[[gnu::noinline]] ShapeTime LocaleShapeMemo::ReadNew(Skeleton* bucket, std::uint64_t key, std::string_view text) {
  if (++misses_in_row_ == kMissesToRest) {
    misses_in_row_ = 0;
    resting_ = kRest;
    reach_ = 0;
  }
  const ShapeTime read = ReadAnyLocaleShape(text);
  if (read) Learn(bucket, key, text, read);
  return read;
}

// The places of the clock's digits in text: every digit there, all of one
// system, in groups of one or two, then two, and two or none, each after
// a colon that ends the group before.
void LocaleShapeMemo::Learn(Skeleton* bucket, std::uint64_t key, std::string_view text, ShapeTime read) {
  const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::array<std::uint8_t, 6> places{};  // each digit's last byte, which varies
  std::array<std::size_t, 3> group_sizes{};
  std::size_t digits = 0, groups = 0, digit_size = 0, previous_end = 0;
  unsigned zero = 0;
  for (std::size_t at = 0; at < size;) {
    const unsigned char lead = p[at];
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > size - at) return;
    unsigned digit_zero = 0;
    if (unsigned(lead) - '0' <= 9) {
      digit_zero = '0';
    } else if (length > 1) {
      std::uint32_t prefix = 0;
      for (std::size_t k = 0; k + 1 < length; ++k) prefix |= std::uint32_t(p[at + k]) << (8 * k);
      const DigitSystem system = FindDigitSystem(prefix);
      if (system.size == length && unsigned(p[at + length - 1]) - system.zero_last <= 9) digit_zero = system.zero_last;
    }
    if (digit_zero != 0) {
      if (digits == 0) {
        zero = digit_zero;
        digit_size = length;
      } else if (digit_zero != zero || length != digit_size || digits == places.size()) {
        return;
      }
      if (digits > 0 && at == previous_end) {
        ++group_sizes[groups - 1];
      } else {
        if (digits > 0 && !(at == previous_end + 1 && p[previous_end] == ':')) return;
        if (groups == group_sizes.size()) return;
        group_sizes[groups++] = 1;
      }
      places[digits++] = std::uint8_t(at + length - 1);
      previous_end = at + length;
    }
    at += length;
  }
  if (groups < 2 || group_sizes[0] > 2 || group_sizes[1] != 2 || (groups == 3 && group_sizes[2] != 2)) return;

  Skeleton* skeleton = bucket;
  while (skeleton != bucket + kWays && skeleton->size != 0) ++skeleton;
  if (skeleton == bucket + kWays)
    skeleton = bucket + next_way_[std::size_t(bucket - skeletons_.data()) / kWays]++ % kWays;

  // A field the clock lacks reads the colon after the hour, as 0.
  const std::uint8_t colon = std::uint8_t(places[group_sizes[0] - 1] + 1);
  std::array<std::uint8_t, 8> at{colon, colon, colon, colon, colon, colon, colon, colon};
  std::array<unsigned, 8> zeros{':', ':', 0, ':', ':', 0, ':', ':'};
  std::size_t lane = group_sizes[0] == 1 ? 1 : 0;
  for (std::size_t k = 0; k < digits; ++k, lane += lane == 1 || lane == 4 ? 2 : 1) {
    at[lane] = places[k];
    zeros[lane] = zero;
  }
  skeleton->at = at;
  skeleton->zeros = 0;
  for (const std::size_t digit_lane : kDigitLanes)
    skeleton->zeros |= std::uint64_t(zeros[digit_lane]) << (8 * digit_lane);

  std::array<unsigned char, kLongest> kept;
  std::fill(kept.begin(), kept.end(), 0xFF);
  for (std::size_t k = 0; k < digits; ++k) kept[places[k]] = 0;
  const Words words = WordsOf(p, size);
  skeleton->masks = WordsOf(kept.data(), size);
  for (std::size_t k = 0; k < words.size(); ++k) skeleton->bytes[k] = words[k] & skeleton->masks[k];
  skeleton->key = key;
  skeleton->placed.fill(kUnknown);
  skeleton->size = std::uint8_t(size);

  // The text must read by its skeleton as it was read.
  const Clock clock = ClockAt(p, skeleton->at, skeleton->zeros);
  if (!clock.read || clock.text != (read.bits & ~std::uint64_t(0xFFFF))) {
    skeleton->size = 0;
    return;
  }
  skeleton->placed[clock.half] = std::uint8_t(read.bits & 0xFF);
}

void LocaleShapeMemo::FindNone(ShapeMemo& memo) noexcept {
  memo.skeletons_->reach_ = 0;
  memo.skeletons_->none_ = true;
}

// Made once, with nothing allocated, and never destroyed: converters use
// it until the program ends.
ShapeMemo* LocaleShapeMemo::FindingNone() noexcept {
  static ShapeMemo* const none = [] {
    static ShapeMemo::Skeletons skeletons;
    alignas(ShapeMemo) static unsigned char room[sizeof(ShapeMemo)];
    ShapeMemo* const memo = new (room) ShapeMemo(&skeletons);
    FindNone(*memo);
    return memo;
  }();
  return none;
}

// Kept out of line, as ReadAnyLocaleShape(text) is, so that the filter's
// loops keep their registers; what is seldom done is out of line too. The
// memo's table is found here, not by the caller, whose loop would then
// load it for every text.
[[gnu::noinline]] ShapeTime LocaleShapeMemo::Read(ShapeMemo* memo, std::string_view text) noexcept {
  if (memo == nullptr) return ReadAnyLocaleShape(text);
  LocaleShapeMemo& skeletons = *memo->skeletons_;
  const std::size_t size = text.size();
  if (size - kShortest >= skeletons.reach_) return skeletons.ReadUnlooked(text);
  const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
  const Words words = WordsOf(p, size);
  const std::uint64_t key = KeyOf(words, size);
  Skeleton* const bucket =
      &skeletons.skeletons_[text::SlotOf(key, std::countr_zero(kBuckets)) * kWays];
  for (Skeleton* skeleton = bucket; skeleton != bucket + kWays; ++skeleton) {
    if (skeleton->key != key || skeleton->size != size || !Fits(*skeleton, words)) continue;
    skeletons.misses_in_row_ = 0;
    const Clock clock = ClockAt(p, skeleton->at, skeleton->zeros);
    if (!clock.read) return ReadAnyLocaleShape(text);
    std::uint8_t& placed = skeleton->placed[clock.half];
    if (placed < 24) return {clock.text | placed};
    if (placed == kNone) return {};
    return ReadUnplaced(placed, clock.text, text);
  }
  return skeletons.ReadNew(bucket, key, text);
}

}  // namespace ambrelon::detail
