// The words every face uses for a text in a message and for why a text is
// no time, with the hint each face gives in its own spelling.
//
//   Quoted("8:00\tpm")                                     // "\"8:00\\tpm\""
//   Reason("8 XYZ", {}, Unreadable::kUnknownWord, Face::kSql)  // "a word it does not know: \"XYZ\""
//   Reason("20:00Z", {}, Unreadable::kZone, Face::kFilter)     // "it has a zone: see --zone"
//   UnreadableTime("20:00Z", {}, Unreadable::kZone, Face::kFilter)
//     // "unreadable time \"20:00Z\" (it has a zone: see --zone)"
#pragma once

#include <ambrelon/time.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace ambrelon::faces {

enum class Face : unsigned char { kFilter, kPython, kSql, kJavaScript };

// The longest value any face reads as a time, as the filter reads a line:
// a longer one is unreadable as too long, whatever it holds.
inline constexpr std::size_t kLongestText = std::size_t(1) << 20;

// The text in double quotes, as a terminal or a log may show it: control
// characters, quotes, backslashes and bytes that are no UTF-8 escaped; cut
// after limit characters, with "..." after the closing quote.
std::string Quoted(std::string_view text, std::size_t limit = 80);

// Why text is no time, in Describe's words: the word it does not know
// quoted (cut to 40 characters), and for zones and compact digits the
// option that reads them, as this face spells it. Reading the text again
// with the same options finds the word, so callers keep only why.
std::string Reason(std::string_view text, const ReadOptions& options, Unreadable why, Face face);

// The reading as a function sees it that gives a zone as an offset (a
// tzinfo, timetz, a number of minutes): a time whose zone has no fixed
// offset ("23:00 ET") is no time there, since no offset given it is sure.
TimeReading WithFixedOffset(const TimeReading& reading) noexcept;

// "unreadable time TEXT (REASON)", the text quoted; with no reason where
// the reading gives none (Unreadable::kNotATime).
std::string UnreadableTime(std::string_view text, const ReadOptions& options, Unreadable why, Face face);

}  // namespace ambrelon::faces
