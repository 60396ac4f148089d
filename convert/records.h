// Records of delimited text: lines split at a delimiter, as cut reads them,
// at runs of blanks, as awk reads them, or RFC 4180 CSV, where a quoted
// field may hold delimiters, doubled quotes and line breaks.
//
//   RecordSyntax csv{',', true};
//   FieldCursor fields("a,\"8:00 pm\",c", csv);
//   for (Field f; fields.Next(f);) ...  // f.raw: a, "8:00 pm", c
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ambrelon_convert {

struct RecordSyntax {
  char delimiter = '\t';
  bool csv = false;
  // Fields split at runs of spaces and tabs, those before the first field
  // and after the last belonging to none; never with csv. The delimiter
  // is then ' ', so that what holds for fields split at blanks holds here.
  bool blanks = false;
};

// Finds where records end, in bytes that may come a piece at a time: the
// quote state of a record is kept from one piece to the next, so a record
// ends where a plain reading of its quotes puts it, however it was cut.
class RecordScanner {
 public:
  explicit RecordScanner(RecordSyntax syntax) : syntax_(syntax) {}

  // The LF that ends the current record, looking on from begin, or null
  // when [begin, end) holds no end: then the next call goes on from end.
  const char* FindEnd(const char* begin, const char* end);

  // Whether the record so far has a quoted field, and so may span lines.
  bool Quoted() const { return quoted_; }

  // The next record starts.
  void Reset() { *this = RecordScanner(syntax_); }

 private:
  enum class State : unsigned char { kFieldStart, kInField, kInQuotes, kQuoteInQuotes };
  RecordSyntax syntax_;
  State state_ = State::kFieldStart;
  bool quoted_ = false;
};

struct Field {
  std::string_view raw;  // as it stands in the record, quotes included
  bool quoted = false;
};

// The text without the spaces and tabs around it, as a header name or an
// item of a field list is matched.
inline std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What a field holds: without its quotes, doubled quotes made single.
std::string_view FieldContent(const Field& field, std::string& scratch);

// The fields of one record (without its line end), from the first on.
class FieldCursor {
 public:
  FieldCursor(std::string_view record, RecordSyntax syntax) : record_(record), syntax_(syntax) {}

  // The next field; false after the last one.
  bool Next(Field& field);

 private:
  bool NextAfterBlanks(Field& field);

  std::string_view record_;
  RecordSyntax syntax_;
  std::size_t position_ = 0;
  bool done_ = false;
};

}  // namespace ambrelon_convert
