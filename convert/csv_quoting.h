// CSV's quotes around a converted field: kept where the field came with
// them, and added where the time written holds the delimiter, as RFC 4180
// asks ("8:00 pm" in fields split at blanks). Whether a written time may
// hold the delimiter is known from the format, so most columns never look.
//
//   const CsvQuoting quoting(RecordSyntax{' ', true}, converter);
//   char field[16];
//   std::memcpy(field, "8:00 pm", 7);
//   quoting.Finish(field, false, 7);  // field + 9: "\"8:00 pm\""
#pragma once

#include <ambrelon/convert.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "records.h"

namespace ambrelon_convert {

class CsvQuoting {
 public:
  // Every character a time is written with but a pattern's own text: the
  // digits, the separators and the words of am/pm, zones and a date.
  static constexpr std::string_view kTimeCharacters =
      "0123456789: .+-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

  CsvQuoting(RecordSyntax syntax, const ambrelon::TimeConverter& converter)
      : delimiter_(syntax.delimiter),
        may_add_quotes_(syntax.csv && (kTimeCharacters.find(syntax.delimiter) != std::string_view::npos ||
                                       (converter.pattern() &&
                                        converter.pattern()->text().find(syntax.delimiter) != std::string_view::npos))) {}

  // Whether a time written may need quotes its field did not have.
  bool MayAddQuotes() const { return may_add_quotes_; }

  // A field's time of size bytes, written after its opening quote when it
  // was quoted (at out + 1, out left for the quote), else at out, with
  // room for two quotes more: closed in quotes when it was quoted or must
  // be. The end of the field.
  char* Finish(char* out, bool quoted, std::size_t size) const {
    if (!quoted) {
      if (!may_add_quotes_ || std::string_view(out, size).find(delimiter_) == std::string_view::npos) {
        return out + size;
      }
      std::memmove(out + 1, out, size);
    }
    out[0] = '"';
    out[size + 1] = '"';
    return out + size + 2;
  }

 private:
  char delimiter_;
  bool may_add_quotes_;
};

}  // namespace ambrelon_convert
