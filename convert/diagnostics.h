// Messages on standard error, the counts the run ends with, and the exit
// status: the worst thing that happened.
//
//   Diagnostics diagnostics(output);
//   diagnostics.Unreadable("times.txt", 2, "unreadable time \"8:60\"");
//   return diagnostics.Finish();  // "... 1 of 1 times unreadable", status 1
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <ambrelon/time.h>

#include "messages.h"
#include "output.h"

namespace ambrelon_convert {

enum Status : int {
  kAllWell = 0,
  kSomeUnreadable = 1,  // a time unreadable, or a record without a chosen field
  kTrouble = 2,         // a file unread, a header without a chosen name, a wrong command line
};

using ambrelon::faces::Quoted;

// "FILE:LINE: ", the start of a message about a line.
std::string Where(std::string_view file, std::size_t line);

// The words of the filter's messages about a line or a record, after
// "FILE:LINE: ".
namespace message {

// A line, a record or a header longer than the reader takes.
std::string LongLine();
std::string LongRecord();
std::string LongHeader();
// A line's time, or a chosen field's, that is no time.
std::string UnreadableLine(std::string_view text, const ambrelon::ReadOptions& options, ambrelon::Unreadable why);
std::string UnreadableField(std::size_t number, std::string_view text, const ambrelon::ReadOptions& options,
                            ambrelon::Unreadable why);
// A chosen field whose quote never closed, its text copied as it came.
std::string UnclosedQuote(std::size_t number);
// A record without the required fields missing ("2, 7").
std::string WithoutFields(std::string_view missing);
// A header without a chosen name, whose fields are names.
std::string HeaderWithout(std::string_view name, const std::vector<std::string>& names);

}  // namespace message

// A message a piece of a file gave, to be said when the output before it
// has gone out and the lines before the piece are counted.
struct HeldMessage {
  std::size_t after;  // bytes of the piece's output before it
  std::size_t line;   // of the piece, from 1, that it is about; 0 for none
  std::string text;   // after "FILE:LINE: " when it has a line
  Status status;
};

class Diagnostics {
 public:
  // When profiling, unreadable times and missing fields are no trouble.
  // Messages go to fd.
  explicit Diagnostics(Output& output, bool profiling = false, int fd = STDERR_FILENO);
  // For a piece of a file: its messages are held, each with where it
  // stands in the piece's output, and counted against that output's room.
  Diagnostics(Output& output, std::vector<HeldMessage>& held);

  // What a piece's messages counted.
  struct Counts {
    Status status = kAllWell;
    std::size_t times = 0, unreadable = 0, without_field = 0, blanks_ran_together = 0;
  };
  // The counts since the last taken, for one piece of many.
  Counts TakeCounts();

  // A piece's held message, said now, its line counted on from the line
  // before the piece; and the piece's counts, taken on.
  void Say(const HeldMessage& message, std::string_view file, std::size_t line_before);
  void Count(const Counts& piece);

  // A message "ambrelon-convert: MESSAGE", and the status at least this.
  void Report(std::string_view message, Status status);
  // The same about line line of file, from 1: "ambrelon-convert:
  // FILE:LINE: MESSAGE"; line 0 is about none, as Report.
  void ReportAt(std::string_view file, std::size_t line, std::string_view message, Status status);

  // A time was read (or failed to be).
  void Converted(std::size_t count = 1) { times_ += count; }
  void Unreadable(std::string_view file, std::size_t line, std::string_view message);
  void WithoutField(std::string_view file, std::size_t line, std::string_view message);
  // A chosen field of fields split at each blank was empty, or taken for
  // a time though it was a number padded with blanks: -d blanks may help.
  void BlanksRanTogether() { ++blanks_ran_together_; }

  // The closing count, when something went wrong, and the exit status.
  int Finish();

 private:
  // "ambrelon-convert: ", "FILE:LINE: " unless line is 0, and message.
  void Write(std::string_view file, std::size_t line, std::string_view message, Status status);

  Output& output_;
  const int fd_ = STDERR_FILENO;
  const bool messages_follow_output_;
  const bool profiling_;
  std::vector<HeldMessage>* const held_ = nullptr;
  Status status_ = kAllWell;
  std::size_t times_ = 0;
  std::size_t unreadable_ = 0;
  std::size_t without_field_ = 0;
  std::size_t blanks_ran_together_ = 0;
};

}  // namespace ambrelon_convert
