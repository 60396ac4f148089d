/*
 * Spells options in each face's notation and lays out the filter's help, all from the rows of
 * kOptionTable. SpelledName turns a row's name into a face's form; Spelled adds a value to it, and
 * FilterOptionHelp an argument and wrapped help. The table's order is the order of both lists made
 * here.
 */
#include "option_table.h"

#include "ambrelon_text/utf8.h"

namespace ambrelon::faces {
namespace {

// Where --help starts an option's help, and the width it stays within.
constexpr std::size_t kHelpColumn = 25;
// Also the widest a line may be and still count as having no help word yet, so it must not be less
// than kHelpColumn.
constexpr std::size_t kContinuedColumn = 27;
constexpr std::size_t kWidth = 79;

// Characters, not bytes: a line's width as a terminal counts most.
std::size_t Width(std::string_view text) { return detail::text::CharacterCount(text); }

}  // namespace

std::string SpelledName(const OptionEntry& entry, Face face) {
  std::string spelled;
  switch (face) {
    case Face::kFilter:
      spelled = "--";
      for (char c : entry.name) spelled.push_back(c == '_' ? '-' : c);
      return spelled;
    case Face::kJavaScript:
      if (!entry.js_name.empty()) return std::string(entry.js_name);
      // Drops each underscore and raises the letter after it by ASCII distance: output_locale
      // becomes outputLocale. This needs a lower-case letter after every underscore.
      for (std::size_t i = 0; i < entry.name.size(); ++i) {
        const char c = entry.name[i];
        if (c != '_') spelled.push_back(i > 0 && entry.name[i - 1] == '_' ? char(c - ('a' - 'A')) : c);
      }
      return spelled;
    case Face::kPython:
    case Face::kSql:
      break;
  }
  return std::string(entry.name);
}

// A name not in the table is written as given and treated as taking a value. For a switch only SQL
// shows the value: compact=1, against --compact, compact=True and {compact: true}.
std::string Spelled(std::string_view name, std::string_view value, Face face) {
  const OptionEntry* entry = FindOption(name);
  const std::string spelled = entry != nullptr ? SpelledName(*entry, face) : std::string(name);
  const bool is_switch = entry != nullptr && entry->argument.empty();
  switch (face) {
    case Face::kFilter:
      return is_switch ? spelled : spelled + "=" + std::string(value);
    case Face::kPython:
      return spelled + "=" + (is_switch ? std::string("True") : "\"" + std::string(value) + "\"");
    case Face::kSql:
      return spelled + "=" + std::string(value);
    case Face::kJavaScript:
      return "{" + spelled + ": " + (is_switch ? std::string("true") : "'" + std::string(value) + "'") + "}";
  }
  return spelled;
}

std::string OptionTextNames() {
  std::string names;
  std::string_view last;
  for (const OptionEntry& entry : kOptionTable) {
    if ((entry.faces & kInSql) == 0) continue;
    // Names are added one step late, so that the final one is still in last when the loop ends and
    // can be joined with "and".
    if (!last.empty()) names.append(names.empty() ? "" : ", ").append(last);
    last = entry.name;
  }
  return names + " and " + std::string(last);
}

std::string FilterOptionHelp() {
  std::string help;
  for (const OptionEntry& entry : kOptionTable) {
    if ((entry.faces & kInFilter) == 0) continue;
    std::string line = entry.flag != 0 ? std::string("  -") + entry.flag + ", " : std::string("      ");
    line += SpelledName(entry, Face::kFilter);
    if (!entry.argument.empty()) line.append("=").append(entry.argument);
    // The test also keeps the subtraction from wrapping. --date=WHAT ends at 17 and gets 8 blanks;
    // --output-locale=TAG ends at 25 and gets 2, reaching 27.
    line.append(Width(line) + 2 > kHelpColumn ? 2 : kHelpColumn - Width(line), ' ');
    // The help's words, as many on a line as fit.
    for (std::string_view rest = entry.help; !rest.empty();) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      const std::string_view word = rest.substr(0, end);
      const bool starts_line = line.back() == ' ' && Width(line) <= kContinuedColumn;
      // A line may fill all 79 columns. A word too long for any line is still placed after a
      // break, so the loop always advances.
      if (!starts_line && Width(line) + 1 + Width(word) > kWidth) {
        help.append(line).push_back('\n');
        line.assign(kContinuedColumn, ' ');
      } else if (!starts_line) {
        line.push_back(' ');
      }
      line.append(word);
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    help.append(line).push_back('\n');
  }
  return help;
}

}  // namespace ambrelon::faces
