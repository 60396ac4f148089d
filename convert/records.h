// Records of delimited text: lines split at a delimiter, as cut reads them,
// or RFC 4180 CSV, where a quoted field may hold delimiters, doubled quotes
// and line breaks.
//
//   RecordSyntax csv{',', true};
//   FieldCursor fields("a,\"8:00 pm\",c", csv);
//   for (Field f; fields.Next(f);) ...  // f.raw: a, "8:00 pm", c
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ambrelon {

struct RecordSyntax {
  char delimiter = '\t';
  bool csv = false;
};

// The LF that ends the record starting at begin, or null when [begin, end)
// holds no whole record yet; whether the record has a quoted field, and
// so may span lines.
struct RecordEnd {
  const char* newline;
  bool quoted;
};
RecordEnd FindRecordEnd(const char* begin, const char* end, RecordSyntax syntax);

struct Field {
  std::string_view raw;  // as it stands in the record, quotes included
  bool quoted = false;
};

// What a field holds: without its quotes, doubled quotes made single.
std::string_view FieldContent(const Field& field, std::string& scratch);

// The fields of one record (without its line end), from the first on.
class FieldCursor {
 public:
  FieldCursor(std::string_view record, RecordSyntax syntax) : record_(record), syntax_(syntax) {}

  // The next field; false after the last one.
  bool Next(Field& field);

  // Where the fields not yet read begin.
  std::size_t Position() const { return position_; }

 private:
  std::string_view record_;
  RecordSyntax syntax_;
  std::size_t position_ = 0;
  bool done_ = false;
};

}  // namespace ambrelon
