// Record splitting on any bytes, as CSV and as delimited text, read from a
// file in small pieces with a small record limit:
// - every byte comes back, as the mark, a record, a piece or a line end;
// - records end where a plain reading of the quotes puts them, however the
//   reads cut the input, and a record over the limit does not move them;
// - a record comes whole exactly when its text is within the limit;
// - the fields of a record put back together with their delimiters are it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record_reader.h"
#include "records.h"
#include "fuzz_check.h"

namespace {

using namespace ambrelon_convert;

// Where each record ends (just past its LF), by the rules read one byte at a time.
std::vector<std::size_t> PlainRecordEnds(std::string_view input, RecordSyntax syntax) {
  std::vector<std::size_t> ends;
  bool field_start = true, in_quotes = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (in_quotes) {
      if (c != '"') continue;
      if (i + 1 < input.size() && input[i + 1] == '"') {
        ++i;
      } else {
        in_quotes = false;
      }
      continue;
    }
    if (syntax.csv && field_start && c == '"') {
      in_quotes = true;
      field_start = false;
      continue;
    }
    field_start = c == syntax.delimiter;
    if (c == '\n') {
      ends.push_back(i + 1);
      field_start = true;
    }
  }
  return ends;
}

class Collector {
 public:
  explicit Collector(RecordSyntax syntax) : syntax_(syntax) {}

  void ByteOrderMark(std::string_view mark) {
    FUZZ_CHECK(all_.empty());
    all_.append(mark);
  }
  void WholeRecord(const Record& record) {
    CheckFields(record.text);
    FUZZ_CHECK(record.end.empty() || record.end == "\n" || record.end == "\r\n" || record.end == "\r");
    // A CR before the LF belongs to the end.
    FUZZ_CHECK(record.end != "\n" || record.text.empty() || record.text.back() != '\r');
    whole_.push_back(record.text.size());
    Append(record);
  }
  void LongRecordPiece(std::string_view piece) {
    all_.append(piece);
    long_size_ += piece.size();
  }
  void LongRecordEnd(const Record& end) {
    all_.append(end.end);
    ends_.push_back(all_.size());
    long_.push_back(long_size_);
    long_size_ = 0;
  }
  void BeforeWait() {}

  const std::string& all() const { return all_; }
  const std::vector<std::size_t>& ends() const { return ends_; }
  const std::vector<std::size_t>& whole() const { return whole_; }
  const std::vector<std::size_t>& long_sizes() const { return long_; }

 private:
  void Append(const Record& record) {
    all_.append(record.text).append(record.end);
    ends_.push_back(all_.size());
  }
  void CheckFields(std::string_view text) {
    FieldCursor cursor(text, syntax_);
    std::string joined, scratch;
    std::size_t fields = 0;
    for (Field field; cursor.Next(field); ++fields) {
      if (fields > 0) joined += syntax_.delimiter;
      joined += field.raw;
      FUZZ_CHECK(field.quoted == (syntax_.csv && !field.raw.empty() && field.raw[0] == '"'));
      const std::string_view content = FieldContent(field, scratch);
      FUZZ_CHECK(content.size() <= field.raw.size());
      if (!field.quoted) FUZZ_CHECK(content == field.raw);
    }
    FUZZ_CHECK(fields >= 1);
    FUZZ_CHECK(joined == text);
  }

  RecordSyntax syntax_;
  std::string all_;
  std::vector<std::size_t> ends_, whole_, long_;
  std::size_t long_size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const RecordSyntax syntax{char(data[0] == '"' || data[0] == '\n' ? ',' : data[0]), (data[0] & 1) != 0};
  const std::size_t max_record = 1 + data[1] % 64;
  const std::size_t read_size = 1 + data[2] % 16;
  std::string input(reinterpret_cast<const char*>(data) + 3, size - 3);
  if (data[1] & 0x80) input.insert(0, "\xEF\xBB\xBF");

  const int fd = memfd_create("records", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, input.data(), input.size()) == ssize_t(input.size()));
  FUZZ_CHECK(lseek(fd, 0, SEEK_SET) == 0);
  Collector collector(syntax);
  RecordReader reader(max_record, read_size);
  FUZZ_CHECK(reader.Read(fd, syntax, collector) == 0);
  close(fd);

  FUZZ_CHECK(collector.all() == input);
  const std::size_t mark = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::vector<std::size_t> expected;
  for (std::size_t end : PlainRecordEnds(std::string_view(input).substr(mark), syntax)) expected.push_back(mark + end);
  if (expected.empty() ? input.size() > mark : expected.back() < input.size()) expected.push_back(input.size());
  FUZZ_CHECK(collector.ends() == expected);
  // The limit alone decides which records come whole, by their text's
  // length, however the reads cut them.
  for (std::size_t whole : collector.whole()) FUZZ_CHECK(whole <= max_record);
  for (std::size_t length : collector.long_sizes()) FUZZ_CHECK(length > max_record);
  return 0;
}
