// Field mode: the chosen fields of each record are converted, and every
// other byte is copied as it came.
//
//   FieldConverter fields(settings, output, diagnostics);  // settings.fields: 2
//   fields.StartFile("log.csv");
//   reader.Read(fd, settings.syntax, fields);  // a,8:00 pm,c -> a,20:00:00,c
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion_memo.h"
#include "csv_quoting.h"
#include "diagnostics.h"
#include "field_selection.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

class FieldConverter {
 public:
  FieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics, Profile* profile = nullptr);

  void StartFile(std::string name);
  // A piece of a file after what first took: its header's choices, if it
  // had one.
  void StartPiece(std::string name, const FieldConverter& first);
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

 private:
  bool SelectByHeader(const Record& header);
  void ConvertRecord(const Record& record);
  // A run the fast way, up to a record it leaves to the general way.
  template <bool kOneChosen>
  const char* RunInPlace(const char* begin, const char* end, std::size_t& line);
  // What a word after a time does with it, in fields split at blanks: a
  // day period joins it; a lone a or p, which may be a word of its own,
  // stays text, and makes a time it could turn (an hour of 1 to 12)
  // unreadable.
  enum class After : unsigned char { kStays, kJoins, kRefuses };
  After WordAfter(std::string_view time, std::string_view word) const;
  // Writes the converted field at out, which has room for a quoted time;
  // returns the end of what it wrote, and how the conversion went.
  MemoResult ConvertField(char* out, const Field& field, std::string_view content, std::string_view raw,
                          std::size_t number, std::size_t line);
  // Reports the field unreadable, shown as shown, and writes it emptied,
  // or as it came with --keep.
  char* RefuseField(char* out, const Field& field, std::string_view shown, std::string_view raw, std::size_t number,
                    std::size_t line, ambrelon::Unreadable why);
  // Reports a field whose quote never closed, and writes it as it came.
  char* UnclosedField(char* out, const Field& field, std::size_t number, const Record& record);
  [[gnu::cold]] [[gnu::noinline]] void WithoutFields(std::size_t fields, std::size_t line);
  // A record of a run that the run's loop leaves to the general way; out
  // of that loop's way.
  [[gnu::noinline]] void RecordOfRun(std::string_view text, bool cr, std::size_t line);
  [[gnu::cold]] [[gnu::noinline]] void Unreadable(std::string_view content, std::size_t number, std::size_t line,
                                                  ambrelon::Unreadable why);

  const Settings& settings_;
  const ambrelon::ReadOptions read_options_ = settings_.ReadOptions();
  // Fields split at each blank, not at runs of them (-d ' ').
  const bool splits_at_each_blank_ = settings_.syntax.delimiter == ' ' && !settings_.syntax.blanks;
  ConversionMemo memo_{settings_.Converter()};
  const CsvQuoting quoting_{settings_.syntax, memo_.converter()};
  Profile* const profile_;  // when set, times are profiled, not converted
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
  FieldSelection selection_;  // this file's, its header's names found
  bool header_pending_ = false;
  bool skip_file_ = false;
  std::string_view held_mark_;  // written with the header, once its names are found
  std::string scratch_;
  std::string joined_;
};

}  // namespace ambrelon_convert
