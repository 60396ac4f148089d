// The library's readings for a JavaScript array of texts, with options
// read by the layer every face shares: each text converted, read as a time
// or given its form, the results handed back in one buffer.
//
//   column = ambrelon_column_new(use, "format\03M\0zone\0keep\0", size)  // null: see ambrelon_column_error
//   ambrelon_column_convert(column, texts, ends, count)  // then ambrelon_column_out, ambrelon_column_out_size
//   ambrelon_column_free(column)
//
// Many texts go in parts of lines, their results as numbers into the
// distinct results of the whole call:
//   ambrelon_column_many_begin(column)
//   ambrelon_column_many_convert(column, lines, size, count)  // each part: ids and the results new in it
//   ambrelon_column_many_end(column)
#include <ambrelon/convert.h>
#include <ambrelon/date.h>
#include <ambrelon/form.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "distinct_results.h"
#include "messages.h"
#include "out_buffer.h"
#include "padded_run.h"
#include "record_reader.h"
#include "settings.h"
#include "short_text_ids.h"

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
    if (error_.empty()) shapes_.emplace(converter_.emplace(settings_.format.Converter(settings_.Read())));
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
    const ConvertToResult result = converter_->ConvertTo(converted, sizeof converted, text, *shapes_);
    if (result.status == ConvertStatus::kUnreadable) {
      PutUnreadable(text, result.why);
    } else {
      Put(result.status == ConvertStatus::kMissing ? kMissing : kConverted,
          std::string_view(converted, result.status == ConvertStatus::kMissing ? 0 : result.size));
    }
  }

  // A call's many texts, each converted once it is known by its text.
  void BeginMany() { many_ = std::make_unique<Many>(); }
  void EndMany() { many_.reset(); }

  // count texts, each ended by a line end (none holds one), with
  // PaddedRun::kPadding bytes of room after them: an id each in ids, as
  // DistinctResults numbers them. The addresses of the ids, of the results
  // new in this part and of where each ends in them, with their counts,
  // in the part's header. Precondition: BeginMany.
  const std::uint32_t* ConvertMany(char* lines, std::size_t size, std::size_t count) {
    using ambrelon_convert::PaddedRun;
    using ambrelon_wasm::ShortTextIds;
    Many& many = *many_;
    many.results.Handed();
    many.ids.assign(count, ambrelon_wasm::DistinctResults::kMissing);
    std::memset(lines + size, 0, PaddedRun::kPadding);
    std::size_t i = 0;
    ambrelon_convert::detail::EachLine<true>(PaddedRun{lines, lines + size}, [&](std::string_view text, bool) {
      if (i == count) return;
      many.ids[i++] = ShortTextIds::Fits(text) ? many.by_text.FindPadded(text, [&] { return IdOf(text, false); })
                                                : IdOf(text, true);
    });
    const auto address = [](const void* p) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(p)); };
    const std::string& bytes = many.results.bytes();
    const std::vector<std::uint32_t>& ends = many.results.ends();
    many.header[0] = address(many.ids.data());
    many.header[1] = address(bytes.data());
    many.header[2] = std::uint32_t(bytes.size());
    many.header[3] = address(ends.data());
    many.header[4] = std::uint32_t(ends.size());
    return many.header;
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

  // Each text: its status and, read with its date, the year in 4 bytes,
  // the month and the day in 1 each, the nanoseconds since midnight in 8
  // and the zone's offset in minutes in 4 (-2^31 for none); else as
  // Convert.
  void ReadDated(std::string_view text) {
    if (text.size() > faces::kLongestText) return PutUnreadable(text, Unreadable::kTooLong);
    const DateTimeReading reading = ReadDateTime(text, settings_.Read());
    const std::optional<Zone> zone = reading.value ? reading.value->time.zone() : std::nullopt;
    if (zone && !zone->HasFixedOffset()) return PutUnreadable(text, Unreadable::kZoneWithoutOffset);
    if (reading.value) {
      out_.push_back(char(kConverted));
      PutNumber(out_, std::uint32_t(reading.value->date.year), 4);
      PutNumber(out_, reading.value->date.month, 1);
      PutNumber(out_, reading.value->date.day, 1);
      PutNumber(out_, std::uint64_t(reading.value->time.ToDuration().count()), 8);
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
  struct Many {
    ambrelon_wasm::ShortTextIds by_text;  // a short text's id, once converted
    ambrelon_wasm::DistinctResults results;
    std::vector<std::uint32_t> ids;
    std::uint32_t header[5] = {};
  };

  // A text's id among the call's results, converted as Convert converts
  // it. A result is looked for among those before when its text is not
  // (then the text is one a column has few of) rather than made anew.
  std::uint32_t IdOf(std::string_view text, bool look_up_result) {
    using ambrelon_wasm::DistinctResults;
    if (text.size() > faces::kLongestText) return DistinctResults::kUnreadable;
    char converted[TimeText::kCapacity];
    const ConvertToResult result = converter_->ConvertTo(converted, sizeof converted, text, *shapes_);
    if (result.status == ConvertStatus::kUnreadable) return DistinctResults::kUnreadable;
    if (result.status == ConvertStatus::kMissing) return DistinctResults::kMissing;
    const std::string_view written(converted, result.size);
    return look_up_result ? many_->results.IdOf(written) : many_->results.Add(written);
  }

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
  std::optional<ConverterShapeMemo> shapes_;  // for converter_
  std::string out_;
  std::unique_ptr<Many> many_;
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
extern "C" __attribute__((export_name("ambrelon_column_read_dated"))) void AmbrelonColumnReadDated(
    Column* column, const char* texts, const std::uint32_t* ends, std::size_t count) {
  column->Each(texts, ends, count, &Column::ReadDated);
}
extern "C" __attribute__((export_name("ambrelon_column_forms"))) void AmbrelonColumnForms(Column* column,
                                                                                          const char* texts,
                                                                                          const std::uint32_t* ends,
                                                                                          std::size_t count) {
  column->Each(texts, ends, count, &Column::Form);
}

extern "C" __attribute__((export_name("ambrelon_column_many_begin"))) void AmbrelonColumnManyBegin(Column* column) {
  column->BeginMany();
}
extern "C" __attribute__((export_name("ambrelon_column_many_convert"))) const std::uint32_t* AmbrelonColumnManyConvert(
    Column* column, char* lines, std::size_t size, std::size_t count) {
  return column->ConvertMany(lines, size, count);
}
extern "C" __attribute__((export_name("ambrelon_column_many_end"))) void AmbrelonColumnManyEnd(Column* column) {
  column->EndMany();
}
