// The locales CLDR describes (those ICU 72 ships): how their people write a
// time of day, for reading and writing times as they do.
//
//   #include <ambrelon/locale.h>
//   std::optional<ambrelon::Locale> korean = ambrelon::Locale::Find("ko-KR");
//   ambrelon::ReadOptions options;
//   options.locale = korean;   // ParseTime("오후 8:05", options) is 20:05
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ambrelon {
inline namespace v1 {

class Locale {
 public:
  // A BCP 47 tag ("zh-Hant-TW") or CLDR's ("zh_Hant_TW"), in any case; no
  // value for a locale the tables do not hold.
  static std::optional<Locale> Find(std::string_view tag) noexcept;

  // CLDR's tag: "zh_Hant_TW".
  std::string_view tag() const noexcept;

  // Its name in English, as ICU gives it: "Chinese (Traditional, Taiwan)".
  std::string_view english_name() const noexcept;

  // The i-th locale of all, in the order of their tags, and how many there
  // are: for listing them, or naming those close to a tag not found.
  static std::size_t Count() noexcept;
  static Locale At(std::size_t i) noexcept { return Locale(std::uint16_t(i)); }

  friend constexpr bool operator==(Locale a, Locale b) noexcept { return a.index_ == b.index_; }
  friend constexpr bool operator!=(Locale a, Locale b) noexcept { return a.index_ != b.index_; }

  constexpr std::size_t index() const noexcept { return index_; }

 private:
  constexpr explicit Locale(std::uint16_t index) noexcept : index_(index) {}
  std::uint16_t index_;
};

}  // namespace v1
}  // namespace ambrelon
