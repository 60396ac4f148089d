// Letters compared in either case: capitals as small letters, in the
// scripts whose letters have case and whose locales write day periods in
// them (Latin, Greek, Cyrillic), by the ranges of rules.def, which the
// locale tables' generator folds by too.
//
//   Folded(U'Ä')  // U'ä'
//   Folded(U'Ж')  // U'ж'
#pragma once

#include <array>

namespace ambrelon::detail::text {
namespace internal {

struct FoldRange {
  char32_t first, last, step, offset;
};

inline constexpr FoldRange kFoldRanges[] = {
#define AMBRELON_FOLD(first, last, step, offset) {first, last, step, offset},
#include "ambrelon_text/rules.def"
};

// Past the last capital folded.
inline constexpr char32_t kFoldEnd = [] {
  char32_t end = 0;
  for (const FoldRange& range : kFoldRanges) end = range.last + 1 > end ? range.last + 1 : end;
  return end;
}();

// Each code point below kFoldEnd folded, in one look.
inline constexpr std::array<char16_t, kFoldEnd> kFolded = [] {
  std::array<char16_t, kFoldEnd> folded{};
  for (char32_t c = 0; c < kFoldEnd; ++c) folded[c] = char16_t(c);
  for (const FoldRange& range : kFoldRanges) {
    for (char32_t c = range.first; c <= range.last; c += range.step) folded[c] = char16_t(c + range.offset);
  }
  return folded;
}();

}  // namespace internal

constexpr char32_t Folded(char32_t c) { return c < internal::kFoldEnd ? internal::kFolded[c] : c; }

}  // namespace ambrelon::detail::text
