// Words that join a date to its time, or stand before a time, as locales
// write them between the two: "at", "à", "um", "alle ore". With no locale
// named, only those that mean that wherever they are written and are no
// English word, unit or code, and English "at"; with one, its own too.
//
//   ConnectingWordAt("at noon", std::nullopt)          // 3: "at" and its blank
//   ConnectingWordAt("um 19 Uhr", Locale::Find("de"))  // 3
//   ConnectingWordAt("um 19 Uhr", std::nullopt)        // 0: "um" is an English word
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "date_prefix.h"
#include "reading_text.h"

namespace ambrelon::detail {

// The size of the connecting word that text begins with and of the blanks
// after it; 0 when it begins with none, or nothing but blanks follows it.
std::size_t ConnectingWordAt(std::string_view text, const std::optional<Locale>& locale) noexcept;

// A date read at the start of text, with a connecting word after it, when
// one comes before the time, taken into what stands before the time:
// "November 19, 2014 at noon" has its time at "noon". Under a locale, its
// own dates may read further, and find one where none was read.
DatePrefix WithConnectingWordOrLocaleDate(std::string_view text, DatePrefix date,
                                          const std::optional<Locale>& locale) noexcept;

// The same, on every date's path: most times after a date begin with a
// digit, and need neither, nor does a text with no date and no locale.
inline DatePrefix WithConnectingWord(std::string_view text, DatePrefix date,
                                     const std::optional<Locale>& locale) noexcept {
  if (date.date_size == 0 ? !locale
                          : date.iso_t || (date.time_at < text.size() && IsDigit(text[date.time_at]))) {
    return date;
  }
  return WithConnectingWordOrLocaleDate(text, date, locale);
}

// A time after a connecting word that opens text, with no date before the
// word, read as after a date: true with the reading, the word and its
// blanks (and a date the time may have before it) before the time; its
// failure names what stopped the time after the word. False when text
// opens with no connecting word, or another follows it.
//
//   ReadAfterConnectingWord("at 7:30 pm", {}, reading)  // true: 19:30, "at " before it
bool ReadAfterConnectingWord(std::string_view text, const ReadOptions& options, TimeReading& reading) noexcept;

}  // namespace ambrelon::detail
