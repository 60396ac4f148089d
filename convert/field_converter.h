// Field mode: the chosen fields of each record are converted, and every
// other byte is copied as it came; or, profiled, each chosen field's time
// is counted by its form and nothing is written.
//
//   FieldConverter fields(settings, output, diagnostics);  // settings.fields: 2
//   fields.StartFile("log.csv");
//   reader.Read(fd, settings.syntax, fields);  // a,8:00 pm,c -> a,20:00:00,c
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_memo.h"
#include "conversion_sink.h"
#include "csv_quoting.h"
#include "diagnostics.h"
#include "field_selection.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

// What a field converter hands each chosen field to, with the text
// before it written and room after it at out for a quoted time: Take
// gets the field's time, read from content, raw as it stands in record,
// number its number; Refuse one refused for why, shown as shown. Each
// returns the end of what it wrote. With kTakesRuns, the sink also takes
// runs of records the fast way (Run), when its times need no quotes.
template <class Sink>
concept FieldSink = requires(Sink& sink, char* out, const Field& field, std::string_view text, std::size_t number,
                             const Record& record, ambrelon::Unreadable why) {
  { Sink::kTakesRuns } -> std::convertible_to<bool>;
  { sink.Take(out, field, text, text, number, record) } -> std::same_as<char*>;
  { sink.Refuse(out, field, text, text, number, number, why) } -> std::same_as<char*>;
};

// The conversion's sink: each time written in its field's place, quoted
// as the field needs, an unreadable one reported and emptied, or kept.
class FieldConversion : ConversionSink {
 public:
  static constexpr bool kTakesRuns = true;

  FieldConversion(const Settings& settings, Output& output, Diagnostics& diagnostics, const std::string& name)
      : ConversionSink(settings, output, diagnostics, name) {}

  char* Take(char* out, const Field& field, std::string_view content, std::string_view raw, std::size_t number,
             const Record& record);
  char* Refuse(char* out, const Field& field, std::string_view shown, std::string_view raw, std::size_t number,
               std::size_t line, ambrelon::Unreadable why);

  // Whether a time written may need quotes, which only the general way
  // adds.
  bool MayAddQuotes() const { return quoting_.MayAddQuotes(); }
  // A run the fast way, up to a record it leaves to the general way;
  // the selection has no range to the last field.
  const char* Run(const char* begin, const char* end, std::size_t& line, const FieldSelection& selection);

 private:
  template <bool kOneChosen>
  const char* RunInPlace(const char* begin, const char* end, std::size_t& line, const FieldSelection& selection);
  // Writes the converted field at out; returns the end of what it wrote,
  // and how the conversion went.
  MemoResult ConvertField(char* out, const Field& field, std::string_view content, std::string_view raw,
                          std::size_t number, std::size_t line);
  // Reports a field whose quote never closed, and writes it as it came.
  char* UnclosedField(char* out, const Field& field, std::size_t number, const Record& record);
  [[gnu::cold]] [[gnu::noinline]] void Unreadable(std::string_view content, std::size_t number, std::size_t line,
                                                  ambrelon::Unreadable why);

  const ambrelon::ReadOptions read_options_ = settings_.ReadOptions();
  // Fields split at each blank, not at runs of them (-d ' ').
  const bool splits_at_each_blank_ = settings_.syntax.delimiter == ' ' && !settings_.syntax.blanks;
  const CsvQuoting quoting_{settings_.syntax, memo_.converter()};
};

// Records as the reader hands them: a header's names found, each
// record's chosen fields found, the text around them copied, and each
// field handed to the sink.
template <FieldSink FieldsTo>
class BasicFieldConverter {
 public:
  using Sink = FieldsTo;

  BasicFieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics);
  // Its sink holds its file's name.
  BasicFieldConverter(const BasicFieldConverter&) = delete;
  BasicFieldConverter& operator=(const BasicFieldConverter&) = delete;

  void StartFile(std::string name);
  // A piece of a file after what first took: its header's choices, if it
  // had one.
  void StartPiece(std::string name, const BasicFieldConverter& first);
  // Whether the rest of the file is left unwritten: its header lacks a
  // chosen name.
  bool SkipsFile() const { return skip_file_; }

  // As a RunHandler.
  void ByteOrderMark(std::string_view mark);
  void WholeRecord(const Record& record);
  void LongRecordPiece(std::string_view piece);
  void LongRecordEnd(const Record& end);
  void BeforeWait() { output_.Flush(); }
  // Runs of records: in CSV, up to one whose quotes may hold a line break.
  const char* Lines(PaddedRun run, std::size_t& line);

  const Sink& sink() const { return sink_; }

 private:
  bool SelectByHeader(const Record& header);
  void ConvertRecord(const Record& record);
  [[gnu::cold]] [[gnu::noinline]] void WithoutFields(std::size_t fields, std::size_t line);
  // A record of a run that the run's loop leaves to the general way; out
  // of that loop's way.
  [[gnu::noinline]] void RecordOfRun(std::string_view text, bool cr, std::size_t line);

  const Settings& settings_;
  const ambrelon::ReadOptions read_options_ = settings_.ReadOptions();
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
  Sink sink_;
  FieldSelection selection_;  // this file's, its header's names found
  bool header_pending_ = false;
  bool skip_file_ = false;
  std::string_view held_mark_;  // written with the header, once its names are found
  std::string scratch_;
  std::string joined_;
  std::string dated_;
};

using FieldConverter = BasicFieldConverter<FieldConversion>;
using FieldProfiler = BasicFieldConverter<ProfileSink>;

extern template class BasicFieldConverter<FieldConversion>;
extern template class BasicFieldConverter<ProfileSink>;

}  // namespace ambrelon_convert
