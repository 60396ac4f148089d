// The library's readings for a JavaScript array of texts, with options
// read by the layer every face shares: each text converted, read as a time
// or given its form, the results handed back in one buffer.
//
//   column = ambrelon_column_new(use, "format\03M\0zone\0keep\0", size)  // null: see ambrelon_column_error
//   ambrelon_column_convert(column, texts, ends, count)  // then ambrelon_column_out, ambrelon_column_out_size
//   ambrelon_column_free(column)
#include <ambrelon/convert.h>
#include <ambrelon/form.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "messages.h"
#include "out_buffer.h"
#include "settings.h"

namespace {

using namespace ambrelon;
using ambrelon_wasm::PutNumber;
using ambrelon_wasm::PutSized;

// A status byte for each text, as ConvertStatus has them.
constexpr unsigned char kConverted = 0, kMissing = 1, kUnreadable = 2;

class Column {
 public:
  // Options as name and value texts, each ended by a NUL.
  Column(faces::Use use, std::string_view pairs) {
    while (!pairs.empty() && error_.empty()) {
      const std::string_view name = pairs.substr(0, pairs.find('\0'));
      pairs.remove_prefix(std::min(pairs.size(), name.size() + 1));
      const std::string_view value = pairs.substr(0, pairs.find('\0'));
      pairs.remove_prefix(std::min(pairs.size(), value.size() + 1));
      error_ = faces::SetOption(settings_, name, value, faces::Face::kJavaScript);
    }
    if (error_.empty()) error_ = faces::Finish(settings_, use, faces::Face::kJavaScript);
    if (error_.empty()) converter_.emplace(settings_.format.Converter(settings_.Read()));
  }

  const std::string& error() const { return error_; }
  const std::string& out() const { return out_; }

  // Each text: its status, its size in 4 bytes and the converted text, or
  // for an unreadable one the text quoted, a NUL and why, in the words
  // every face gives. As in every face, a text longer than kLongestText
  // bytes is unreadable as too long, whatever it holds.
  void Convert(std::string_view text) {
    if (text.size() > faces::kLongestText) return PutUnreadable(text, Unreadable::kTooLong);
    char converted[TimeText::kCapacity];
    const ConvertToResult result = converter_->ConvertTo(converted, sizeof converted, text, shapes_);
    if (result.status == ConvertStatus::kUnreadable) {
      PutUnreadable(text, result.why);
    } else {
      Put(result.status == ConvertStatus::kMissing ? kMissing : kConverted,
          std::string_view(converted, result.status == ConvertStatus::kMissing ? 0 : result.size));
    }
  }

  // Each text: its status and, read, the time's nanoseconds since
  // midnight in 8 bytes and its zone's offset in minutes in 4 (-2^31 for
  // none); else as Convert.
  void Read(std::string_view text) {
    if (text.size() > faces::kLongestText) return PutUnreadable(text, Unreadable::kTooLong);
    const TimeReading reading = faces::WithFixedOffset(ReadTime(text, settings_.Read()));
    if (reading.time) {
      out_.push_back(char(kConverted));
      const std::optional<Zone> zone = reading.time->zone();
      PutNumber(out_, std::uint64_t(reading.time->ToDuration().count()), 8);
      PutNumber(out_, std::uint32_t(zone ? std::int32_t(zone->Offset().count()) : INT32_MIN), 4);
    } else if (reading.blank) {
      Put(kMissing, {});
    } else {
      PutUnreadable(text, reading.why);
    }
  }

  // Each text's form, as DescribeForm gives it; a text longer than any face
  // reads is unreadable as too long.
  void Form(std::string_view text) {
    if (text.size() > faces::kLongestText) {
      return Put(kConverted, "unreadable: " + std::string(Describe(Unreadable::kTooLong)));
    }
    Put(kConverted, DescribeForm(text, settings_.Read()));
  }

  // Each text of a call, in one buffer with where each ends in it, given
  // to take; the results of the call before are gone.
  void Each(const char* texts, const std::uint32_t* ends, std::size_t count, void (Column::*take)(std::string_view)) {
    out_.clear();
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      (this->*take)(std::string_view(texts + begin, ends[i] - begin));
      begin = ends[i];
    }
  }

 private:
  void PutUnreadable(std::string_view text, Unreadable why) {
    Put(kUnreadable, faces::Quoted(text) + '\0' + faces::Reason(text, settings_.Read(), why, faces::Face::kJavaScript));
  }
  void Put(unsigned char status, std::string_view text) {
    out_.push_back(char(status));
    PutSized(out_, text);
  }

  faces::Settings settings_;
  std::string error_;
  std::optional<TimeConverter> converter_;
  ShapeMemo shapes_;
  std::string out_;
};

}  // namespace

// use: 0 a text in a format (convert), 2 a time with its zone (parseTime),
// as faces::Use numbers them.
extern "C" __attribute__((export_name("ambrelon_column_new"))) Column* AmbrelonColumnNew(int use, const char* pairs,
                                                                                         std::size_t size) {
  return new Column(faces::Use(use), std::string_view(pairs, size));
}
extern "C" __attribute__((export_name("ambrelon_column_error"))) const char* AmbrelonColumnError(const Column* column) {
  return column->error().c_str();
}
extern "C" __attribute__((export_name("ambrelon_column_free"))) void AmbrelonColumnFree(Column* column) {
  delete column;
}
extern "C" __attribute__((export_name("ambrelon_column_out"))) const char* AmbrelonColumnOut(const Column* column) {
  return column->out().data();
}
extern "C" __attribute__((export_name("ambrelon_column_out_size"))) std::size_t AmbrelonColumnOutSize(
    const Column* column) {
  return column->out().size();
}

extern "C" __attribute__((export_name("ambrelon_column_convert"))) void AmbrelonColumnConvert(Column* column,
                                                                                              const char* texts,
                                                                                              const std::uint32_t* ends,
                                                                                              std::size_t count) {
  column->Each(texts, ends, count, &Column::Convert);
}
extern "C" __attribute__((export_name("ambrelon_column_read"))) void AmbrelonColumnRead(Column* column,
                                                                                        const char* texts,
                                                                                        const std::uint32_t* ends,
                                                                                        std::size_t count) {
  column->Each(texts, ends, count, &Column::Read);
}
extern "C" __attribute__((export_name("ambrelon_column_forms"))) void AmbrelonColumnForms(Column* column,
                                                                                          const char* texts,
                                                                                          const std::uint32_t* ends,
                                                                                          std::size_t count) {
  column->Each(texts, ends, count, &Column::Form);
}
