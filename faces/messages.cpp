#include "messages.h"

namespace ambrelon::faces {
namespace {

constexpr std::size_t kWordCharacters = 40;

// The length of the UTF-8 character at text[i], or 0 for a byte that
// starts none.
std::size_t CharacterAt(std::string_view text, std::size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                           : lead >= 0xF0 && lead <= 0xF4                                     ? 4
                                                                                                                : 0;
  if (length == 0 || i + length > text.size()) return 0;
  const unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0x80;
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (length > 1 && (second < low || second > high)) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The option that reads a text refused for this reason, or none.
std::string_view OptionThatReads(Unreadable why) {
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
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = CharacterAt(text, i);
    if (c == '"' || c == '\\') {
      shown.push_back('\\');
      shown.push_back(char(c));
    } else if (c == '\t') {
      shown.append("\\t");
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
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
  if (i < text.size()) shown.append("...");
  return shown;
}

std::string Reason(std::string_view text, const ReadOptions& options, Unreadable why, Face face) {
  std::string reason(Describe(why));
  if (why == Unreadable::kUnknownWord) {
    const std::string_view word = ReadTime(text, options).word;
    if (!word.empty()) reason.append(": ").append(Quoted(word, kWordCharacters));
  }
  if (const std::string_view option = OptionThatReads(why); !option.empty()) {
    reason.append(face == Face::kFilter ? ": see --" : ": see ").append(option);
    if (face != Face::kFilter) reason.append("=");
  }
  return reason;
}

std::string UnreadableTime(std::string_view text, const ReadOptions& options, Unreadable why, Face face) {
  std::string message = "unreadable time " + Quoted(text);
  if (why != Unreadable::kNotATime) message.append(" (").append(Reason(text, options, why, face)).append(")");
  return message;
}

}  // namespace ambrelon::faces
