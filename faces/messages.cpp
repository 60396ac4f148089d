/*
 * Builds the messages about values that could not be read as times. UnreadableTime quotes the
 * value with Quoted and puts Reason's words in parentheses after it. Reason starts from Describe's
 * text and adds the unknown word or the option to use, spelled through the option table.
 */
#include "messages.h"

#include "option_table.h"

#include "ambrelon_text/utf8.h"

namespace ambrelon::faces {
namespace {

constexpr std::size_t kWordCharacters = 40;

// The option that reads a text refused for this reason, or none.
std::string_view OptionThatReads(Unreadable why) {
  // Each name returned here must be a row of kOptionTable, because Reason dereferences
  // FindOption's result for the JavaScript face without testing for null.
  switch (why) {
    case Unreadable::kZone:
      return "zone";
    case Unreadable::kCompact:
    case Unreadable::kBareNumber:
      return "compact";
    case Unreadable::kAmbiguousWord:
    case Unreadable::kLocaleWord:
      return "locale";
    case Unreadable::kHasDate:
      return "date";
    case Unreadable::kUncertainDateOrder:
      return "date_order";
    case Unreadable::kDateWithoutYear:
      return "year";
    default:
      return {};
  }
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
  std::size_t i = 0;
  for (std::size_t characters = 0; i < text.size() && characters < limit; ++characters) {
    // Unsigned, so that a byte from 0x80 up is not negative: it would pass for a control character
    // and index kHex below zero.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = detail::text::Utf8LengthAt(text, i);
    if (c == '"' || c == '\\') {
      shown.push_back('\\');
      shown.push_back(char(c));
    } else if (c == '\t') {
      shown.append("\\t");
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      // An invalid byte is escaped alone and the walk goes on at the next one. 0x1B gives \x1b,
      // six characters fewer than nothing of limit: an escape counts as one.
      shown.append("\\x").push_back(kHex[c >> 4]);
      shown.push_back(kHex[c & 15]);
    } else {
      shown.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
  }
  shown.push_back('"');
  // The loop leaves i short of the end only when limit characters were taken, so a text of just
  // that length gets no dots.
  if (i < text.size()) shown.append("...");
  return shown;
}

std::string Reason(std::string_view text, const ReadOptions& options, Unreadable why, Face face) {
  std::string reason(Describe(why));
  if (why == Unreadable::kUnknownWord) {
    const std::string_view word = ReadTime(text, options).word;
    if (!word.empty()) reason.append(": ").append(Quoted(word, kWordCharacters));
  }
  // A date that --date keep or drop leaves is no hint to give it.
  const bool dates_read = why == Unreadable::kHasDate && options.dates != DatePolicy::kRefuse;
  if (const std::string_view option = OptionThatReads(why); !option.empty() && !dates_read) {
    reason.append(face == Face::kFilter ? ": see --" : ": see ");
    if (face == Face::kJavaScript) {
      reason.append(SpelledName(*FindOption(option), face));  // npm's own name: dateOrder
    } else {
      // For date_order the filter gets "see --date-order", Python and SQL "see date_order=" and
      // JavaScript "see dateOrder=".
      for (const char c : option) reason.push_back(face == Face::kFilter && c == '_' ? '-' : c);
    }
    if (face != Face::kFilter) reason.append("=");
  }
  return reason;
}

// Passes a failed reading, a time without a zone and a fixed offset through unchanged; the order
// of the tests keeps an empty time or zone from being dereferenced.
TimeReading WithFixedOffset(const TimeReading& reading) noexcept {
  if (!reading.time || !reading.time->zone() || reading.time->zone()->HasFixedOffset()) return reading;
  TimeReading refused;
  refused.why = Unreadable::kZoneWithoutOffset;
  return refused;
}

std::string UnreadableTime(std::string_view text, const ReadOptions& options, Unreadable why, Face face) {
  std::string message = "unreadable time " + Quoted(text);
  if (why != Unreadable::kNotATime) message.append(" (").append(Reason(text, options, why, face)).append(")");
  return message;
}

}  // namespace ambrelon::faces
