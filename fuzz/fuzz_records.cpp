// Record splitting on any bytes, as CSV and as delimited text: the fields
// put back together with their delimiters are the record, and a record's
// end is where a plain reading of the quotes puts it.
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/records.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace ambrelon;

// The first LF outside quotes, by the rules read one byte at a time.
const char* PlainRecordEnd(const char* begin, const char* end, RecordSyntax syntax) {
  bool field_start = true, in_quotes = false;
  for (const char* p = begin; p < end; ++p) {
    if (in_quotes) {
      if (*p != '"') continue;
      if (p + 1 == end) return nullptr;
      if (p[1] == '"') {
        ++p;
      } else {
        in_quotes = false;
      }
      continue;
    }
    if (syntax.csv && field_start && *p == '"') {
      in_quotes = true;
      field_start = false;
      continue;
    }
    if (*p == '\n') return p;
    field_start = *p == syntax.delimiter;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const RecordSyntax syntax{char(data[0] == '"' || data[0] == '\n' ? ',' : data[0]), (data[0] & 1) != 0};
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char* const begin = input.data();
  const char* const end = begin + input.size();

  const RecordEnd found = FindRecordEnd(begin, end, syntax);
  FUZZ_CHECK(found.newline == PlainRecordEnd(begin, end, syntax));

  const std::string_view record(begin, std::size_t((found.newline ? found.newline : end) - begin));
  FieldCursor cursor(record, syntax);
  std::string joined;
  std::string scratch;
  std::size_t fields = 0;
  for (Field field; cursor.Next(field); ++fields) {
    if (fields > 0) joined += syntax.delimiter;
    joined += field.raw;
    FUZZ_CHECK(field.quoted == (syntax.csv && !field.raw.empty() && field.raw[0] == '"'));
    const std::string_view content = FieldContent(field, scratch);
    FUZZ_CHECK(content.size() <= field.raw.size());
    if (!field.quoted) FUZZ_CHECK(content == field.raw);
  }
  FUZZ_CHECK(fields >= 1);
  FUZZ_CHECK(joined == record);
  return 0;
}
