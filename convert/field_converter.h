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
#include "diagnostics.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"
#include "records.h"

namespace ambrelon_convert {

class FieldConverter final : public RecordHandler {
 public:
  FieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics, Profile* profile = nullptr);

  void StartFile(std::string name);
  // A piece of a file after what first took: its header's choices, if it
  // had one.
  void StartPiece(std::string name, const FieldConverter& first);
  // Whether the rest of the file is left unwritten: its header lacks a
  // chosen name.
  bool SkipsFile() const { return skip_file_; }

  void ByteOrderMark(std::string_view mark) override;
  void WholeRecord(const Record& record) override;
  void LongRecordPiece(std::string_view piece) override;
  void LongRecordEnd(const Record& end) override;
  void BeforeWait() override { output_.Flush(); }
  const char* Lines(PaddedRun run, std::size_t& line);

 private:
  bool SelectByHeader(const Record& header);
  void Select(std::size_t number, unsigned char how = kRequired);
  void ConvertRecord(const Record& record);
  template <bool kOneChosen>
  const char* RecordsInPlace(const char* begin, const char* end, std::size_t& line);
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
  // Writes result as the field's text, which a quoted field has after its
  // opening quote, and others at out.
  char* Written(char* out, const Field& field, std::string_view result);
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
  // A rendered time can hold the delimiter only when it is one of these,
  // or in its pattern, and then CSV must quote it.
  const bool may_hold_delimiter_ =
      settings_.syntax.csv &&
      (std::string_view("0123456789: .+-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
               .find(settings_.syntax.delimiter) != std::string_view::npos ||
       (memo_.converter().pattern() &&
        memo_.converter().pattern()->text().find(settings_.syntax.delimiter) != std::string_view::npos));
  Profile* const profile_;  // when set, times are profiled, not converted
  Output& output_;
  Diagnostics& diagnostics_;
  std::string name_;
  // How each field is chosen, by number from 1: kRequired for a field
  // named alone or the first of a range, which a record without it is
  // reported for; kIfPresent for the rest of a range.
  static constexpr unsigned char kRequired = 2, kIfPresent = 1;
  static bool IsChosen(unsigned char how) { return how != 0; }
  bool Selected(std::size_t number) const {
    return number < selected_.size() ? selected_[number] != 0 : open_from_ != 0 && number >= open_from_;
  }
  std::vector<unsigned char> selected_;
  std::size_t open_from_ = 0;  // of a range to the last field ("3-"), its first; else 0
  bool header_pending_ = false;
  bool skip_file_ = false;
  std::string_view held_mark_;  // written with the header, once its names are found
  std::string scratch_;
  std::string joined_;
};

}  // namespace ambrelon_convert
