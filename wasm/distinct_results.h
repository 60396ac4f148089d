// The results of many texts as numbers, one for each distinct result (or
// for each distinct text, where the texts are told apart first), so that
// JavaScript makes a string for each rather than for each text: a column
// of a million times holds a few thousand. The results new since they
// were last handed on are held, in one buffer.
//
//   DistinctResults results;
//   results.IdOf("20:00:00");   // 2
//   results.IdOf("08:00:00");   // 3
//   results.IdOf("20:00:00");   // 2 again
//   results.Add("20:00:00");    // 4: not looked for
//   results.bytes();            // "20:00:0008:00:0020:00:00", results.ends() {8, 16, 24}
//   results.Handed();           // bytes() and ends() empty; the next new one is 5
//
// 0 stands for a missing text and 1 for an unreadable one. Results longer
// than ShortTextIds takes get a number each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "short_text_ids.h"

namespace ambrelon_wasm {

class DistinctResults {
 public:
  static constexpr std::uint32_t kMissing = 0, kUnreadable = 1, kFirst = 2;

  std::uint32_t IdOf(std::string_view text) {
    if (!ShortTextIds::Fits(text)) return Add(text);
    return ids_.Find(text, [&] { return Add(text); });
  }

  // A number of its own, for a result not looked for.
  std::uint32_t Add(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(std::uint32_t(bytes_.size()));
    return next_ + std::uint32_t(ends_.size() - 1);
  }

  // The results new since the last Handed, one after the other, and where
  // each ends.
  const std::string& bytes() const { return bytes_; }
  const std::vector<std::uint32_t>& ends() const { return ends_; }

  void Handed() {
    next_ += std::uint32_t(ends_.size());
    bytes_.clear();
    ends_.clear();
  }

 private:
  ShortTextIds ids_;
  std::uint32_t next_ = kFirst;  // the first result's held
  std::string bytes_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace ambrelon_wasm
