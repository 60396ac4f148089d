// Text read as the filter reads records, for the page's preview and its
// columns' charts: for each record, the line it starts on, where it ends
// in the text (its line end included), and its fields, CSV's quotes taken
// off.
//
//   records = ambrelon_records_new(text, size, csv, ',', blanks, 20)
//   ambrelon_records_out(records), ambrelon_records_out_size(records)
//   ambrelon_records_free(records)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "out_buffer.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {
namespace {

using ambrelon_wasm::PutNumber;
using ambrelon_wasm::PutSized;

// Each of the first limit records: its line and end in 4 bytes each, its
// number of fields in 4, then each field with its size.
class RecordList {
 public:
  RecordList(std::string_view text, RecordSyntax syntax, std::size_t limit) : syntax_(syntax), limit_(limit) {
    RecordReader reader;
    RecordReader::PartsRead read(syntax);
    reader.Take(text, true, *this, read);
  }

  const std::string& out() const { return out_; }

  void ByteOrderMark(std::string_view mark) { at_ += mark.size(); }
  void WholeRecord(const Record& record) { Add(record.text, record.text.size(), record); }
  void LongRecordPiece(std::string_view piece) {
    if (count_ < limit_) long_text_.append(piece);
    long_size_ += piece.size();
  }
  void LongRecordEnd(const Record& end) {
    Add(long_text_, long_size_, end);
    long_text_.clear();
    long_size_ = 0;
  }
  void BeforeWait() {}

 private:
  // text: the record's, unless it is past the limit; size: its size.
  void Add(std::string_view text, std::size_t size, const Record& record) {
    at_ += size + record.end.size();
    if (count_ == limit_) return;
    ++count_;
    std::uint32_t count = 0;
    fields_.clear();
    FieldCursor cursor(text, syntax_);
    for (Field field; cursor.Next(field); ++count) PutSized(fields_, FieldContent(field, scratch_));
    PutNumber(out_, record.line, 4);
    PutNumber(out_, at_, 4);
    PutNumber(out_, count, 4);
    out_ += fields_;
  }

  RecordSyntax syntax_;
  std::size_t limit_;
  std::size_t count_ = 0;
  std::size_t at_ = 0;  // where the records so far end in the text
  std::size_t long_size_ = 0;
  std::string long_text_, fields_, scratch_, out_;
};

}  // namespace
}  // namespace ambrelon_convert

using ambrelon_convert::RecordList;

// csv: whether the text is CSV; delimiter: between fields (an LF for
// lines, which it never splits); blanks: whether fields split at runs of
// blanks instead, as the filter's -d blanks splits them.
extern "C" __attribute__((export_name("ambrelon_records_new"))) RecordList* AmbrelonRecordsNew(
    const char* text, std::size_t size, int csv, char delimiter, int blanks, std::size_t limit) {
  const ambrelon_convert::RecordSyntax syntax{blanks != 0 ? ' ' : delimiter, csv != 0, blanks != 0};
  return new RecordList(std::string_view(text, size), syntax, limit);
}
extern "C" __attribute__((export_name("ambrelon_records_out"))) const char* AmbrelonRecordsOut(const RecordList* list) {
  return list->out().data();
}
extern "C" __attribute__((export_name("ambrelon_records_out_size"))) std::size_t AmbrelonRecordsOutSize(
    const RecordList* list) {
  return list->out().size();
}
extern "C" __attribute__((export_name("ambrelon_records_free"))) void AmbrelonRecordsFree(RecordList* list) {
  delete list;
}
