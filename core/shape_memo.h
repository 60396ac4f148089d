// Other locales' times read through the skeletons of those read before. A
// text's skeleton is its bytes less the digits of its clock: a text of a
// known skeleton is read by comparing its bytes with it and taking its
// digits from their places, and its hour is placed in the day as
// ReadAnyLocaleShape placed the same hour of the same skeleton. A column
// of one form has a few skeletons: its words, hours of one digit or two.
//
//   ShapeMemo memo;
//   LocaleShapeMemo::Read(&memo, "오후 8:05:07")  // 20:05:07, read in one pass; its skeleton learned
//   LocaleShapeMemo::Read(&memo, "오후 9:41:13")  // 21:41:13, from the skeleton, and 9 pm learned
//   LocaleShapeMemo::Read(&memo, "오후 9:07:55")  // 21:07:55, from the skeleton alone
//
// Whatever came before, Read gives what ReadAnyLocaleShape gives, except
// through a memo made to find nothing. A ShapeMemo is not shared between
// threads: each converting thread keeps its own.
#pragma once

#include <ambrelon/convert.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locale_shape.h"

namespace ambrelon::detail {

class LocaleShapeMemo {
 public:
  // ReadAnyLocaleShape(text), through memo when there is one.
  static ShapeTime Read(ShapeMemo* memo, std::string_view text) noexcept;

  // A memo through which Read finds nothing, for a call with no memo to
  // a converter that reads no other locales' shapes: its first readings
  // then take the same path as one that does. It keeps nothing, so
  // threads share it.
  static ShapeMemo* FindingNone() noexcept;
  // Leaves memo finding nothing, for good: a converter's that reads none.
  static void FindNone(ShapeMemo& memo) noexcept;

  // The same as a PlainTime, as ReadAnyLocaleShape(text, time) gives it.
  static bool Read(ShapeMemo* memo, std::string_view text, PlainTime& time) noexcept {
    const ShapeTime read = Read(memo, text);
    if (read) time = read.Plain();
    return bool(read);
  }

 private:
  // Texts of this many bytes have skeletons: four words hold them.
  static constexpr std::size_t kShortest = 8, kLongest = 32;
  static constexpr std::size_t kBuckets = 32, kWays = 4;
  // After this many texts in a row that fit no skeleton, as in a column
  // the one-pass reading seldom reads, this many are read without them.
  static constexpr std::uint32_t kMissesToRest = 64, kRest = 4096;

  // A text's bytes as four words, loaded from 0, 8, 16 and its last 8
  // bytes, each no further than that last.
  using Words = std::array<std::uint64_t, 4>;

  struct Skeleton {
    std::uint64_t key;  // as KeyOf gives it
    Words bytes;        // with the digits' varying bytes 0
    Words masks;        // 0xFF at each other byte
    // The places of the varying bytes of the hour's tens and ones, of the
    // minute's and of the second's, in the lanes ShapeTime holds them in
    // (2 and 5 unused), and in the same lanes the byte each has at 0. A
    // field the clock lacks, an hour's tens or the seconds, has the place
    // of a byte that is always there and that byte as its 0: it reads 0.
    std::array<std::uint8_t, 8> at;
    std::uint64_t zeros;
    // Of each hour 0 to 23 and half of it (2 * hour, and 1 from :30):
    // kUnknown, kNone, or the hour on the 24-hour clock the text gives.
    std::array<std::uint8_t, 48> placed;
    std::uint8_t size;  // 0: the way is empty
  };
  static constexpr std::uint8_t kUnknown = 0xFF, kNone = 0xFE;

  static Words WordsOf(const unsigned char* text, std::size_t size);
  static std::uint64_t KeyOf(const Words& words, std::size_t size);
  static bool Fits(const Skeleton& skeleton, const Words& words);
  static ShapeTime ReadUnplaced(std::uint8_t& placed, std::uint64_t clock, std::string_view text);
  ShapeTime ReadNew(Skeleton* bucket, std::uint64_t key, std::string_view text);
  ShapeTime ReadUnlooked(std::string_view text);
  void Learn(Skeleton* bucket, std::uint64_t key, std::string_view text, ShapeTime read);

  std::array<Skeleton, kBuckets * kWays> skeletons_{};
  std::array<std::uint8_t, kBuckets> next_way_{};  // the way a new skeleton takes
  // Texts are looked up when their size less kShortest is below this: 0
  // while resting, when no text is.
  std::size_t reach_ = kLongest - kShortest + 1;
  std::uint32_t misses_in_row_ = 0;
  std::uint32_t resting_ = 0;  // texts left to read without skeletons
  bool none_ = false;          // FindNone's: no text is looked up, and none read
};

}  // namespace ambrelon::detail

namespace ambrelon::inline v1 {

class ShapeMemo::Skeletons : public detail::LocaleShapeMemo {};

}  // namespace ambrelon::inline v1
