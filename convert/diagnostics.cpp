/*
 * Builds the texts of the filter's messages and either writes them at once or holds them for a
 * piece of a file, while keeping the worst status and the counts. Reports about lines pass through
 * ReportAt, which appends to the held list when there is one and otherwise goes on to Write. For a
 * file handled in pieces, TakeCounts empties a piece's counters, and Say and Count bring its
 * messages and counts into another Diagnostics. Finish turns the totals into a closing line and
 * returns the status.
 */
#include "diagnostics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "record_reader.h"

namespace ambrelon_convert {

namespace {

// Whether two descriptors are the same terminal, where messages must come
// after the output lines they belong to.
bool SameTerminal(int a, int b) {
  struct stat sa, sb;
  // st_rdev names the device itself, so two descriptors opened separately on one terminal still
  // match. A failed fstat counts as different, and then nothing is flushed early.
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

}  // namespace

std::string Where(std::string_view file, std::size_t line) {
  return std::string(file).append(":").append(std::to_string(line)).append(": ");
}

namespace message {

namespace {

// Built during static initialization, so the functions below that use it must not be called from
// another file's static initializers.
const std::string kLongerThanLimit = "longer than " + std::to_string(kMaxRecord) + " bytes";

}  // namespace

std::string LongLine() {
  return "unreadable time (" + std::string(ambrelon::Describe(ambrelon::Unreadable::kTooLong)) + ": " +
         kLongerThanLimit + "; not read)";
}

std::string LongRecord() {
  return std::string(ambrelon::Describe(ambrelon::Unreadable::kTooLong)) + ": " + kLongerThanLimit +
         "; copied as it came";
}

std::string LongHeader() { return "the header is " + kLongerThanLimit; }

std::string UnreadableLine(std::string_view text, const ambrelon::ReadOptions& options, ambrelon::Unreadable why) {
  return ambrelon::faces::UnreadableTime(text, options, why, ambrelon::faces::Face::kFilter);
}

std::string UnreadableField(std::size_t number, std::string_view text, const ambrelon::ReadOptions& options,
                            ambrelon::Unreadable why) {
  return "field " + std::to_string(number) + ": " + UnreadableLine(text, options, why);
}

std::string UnclosedQuote(std::size_t number) {
  return "field " + std::to_string(number) + ": an unclosed quote; the rest is copied as it came";
}

std::string WithoutFields(std::string_view missing) { return "no field " + std::string(missing); }

std::string HeaderWithout(std::string_view name, const std::vector<std::string>& names) {
  std::string known;
  for (const std::string& known_name : names) known.append(known.empty() ? "" : ", ").append(Quoted(known_name));
  return "no field " + Quoted(name) + " in the header, whose fields are " + known + "; nothing of this file is written";
}

}  // namespace message

Diagnostics::Diagnostics(Output& output, bool profiling, int fd)
    : output_(output), fd_(fd), messages_follow_output_(SameTerminal(STDOUT_FILENO, fd)), profiling_(profiling) {}

// No flush is needed here, because each held message records its place in the output instead.
Diagnostics::Diagnostics(Output& output, std::vector<HeldMessage>& held)
    : output_(output), messages_follow_output_(false), profiling_(false), held_(&held) {}

void Diagnostics::Report(std::string_view message, Status status) { ReportAt({}, 0, message, status); }

void Diagnostics::ReportAt(std::string_view file, std::size_t line, std::string_view message, Status status) {
  // Write is not reached on this path, so the status is raised here as well.
  if (held_ != nullptr) {
    status_ = std::max(status_, status);
    held_->push_back(HeldMessage{output_.Written(), line, std::string(message), status});
    // What it takes of the heap: its text's block and its room in a
    // vector that doubles.
    output_.Charge(2 * sizeof(HeldMessage) + message.size() + 32);
    return;
  }
  Write(file, line, message, status);
}

void Diagnostics::Say(const HeldMessage& message, std::string_view file, std::size_t line_before) {
  Write(file, message.line == 0 ? 0 : line_before + message.line, message.text, message.status);
}

void Diagnostics::Write(std::string_view file, std::size_t line, std::string_view message, Status status) {
  status_ = std::max(status_, status);
  if (messages_follow_output_) output_.Flush();
  std::string text = "ambrelon-convert: ";
  if (line != 0) text.append(Where(file, line));
  text.append(message).append("\n");
  // Nothing more can be said when standard error fails.
  (void)WriteAll(fd_, text);
}

// The status is reset with the counts, so one piece's trouble does not carry over into the next
// piece's counts.
Diagnostics::Counts Diagnostics::TakeCounts() {
  const Counts counts{status_, times_, unreadable_, without_field_, blanks_ran_together_};
  status_ = kAllWell;
  times_ = unreadable_ = without_field_ = blanks_ran_together_ = 0;
  return counts;
}

void Diagnostics::Count(const Counts& piece) {
  status_ = std::max(status_, piece.status);
  times_ += piece.times;
  unreadable_ += piece.unreadable;
  without_field_ += piece.without_field;
  blanks_ran_together_ += piece.blanks_ran_together;
}

void Diagnostics::Unreadable(std::string_view file, std::size_t line, std::string_view message) {
  // Returning before the count keeps the status and the closing summary unaffected too. Otherwise
  // times_ is left alone here: the caller also tells Converted of a failed time, or the total in
  // the summary would miss it.
  if (profiling_) return;
  ++unreadable_;
  ReportAt(file, line, message, kSomeUnreadable);
}

void Diagnostics::WithoutField(std::string_view file, std::size_t line, std::string_view message) {
  if (profiling_) return;
  ++without_field_;
  ReportAt(file, line, message, kSomeUnreadable);
}

// With 3 times, 1 unreadable and 2 records lacking a field, the summary reads "1 of 3 times
// unreadable; 2 records without a chosen field".
int Diagnostics::Finish() {
  std::string summary;
  if (unreadable_ > 0 || without_field_ > 0) {
    // Where no record had a chosen field, there were no times to count.
    summary = times_ == 0 ? "no time to convert"
                          : std::to_string(unreadable_) + " of " + std::to_string(times_) + " times unreadable";
    if (without_field_ > 0) {
      summary += "; " + std::to_string(without_field_) + (without_field_ == 1 ? " record" : " records") +
                 " without a chosen field";
    }
  }
  // Said even when nothing was unreadable: an empty field may have hidden
  // the time after it.
  if (blanks_ran_together_ > 0) {
    summary += (summary.empty() ? "" : "; ") + std::to_string(blanks_ran_together_) +
               (blanks_ran_together_ == 1 ? " field" : " fields") + " where blanks ran together: see -d blanks";
  }
  // Blanks alone report kAllWell, which leaves the exit status as it was. Reporting never lowers
  // it, so an earlier kTrouble is still what is returned.
  if (!summary.empty()) Report(summary, unreadable_ > 0 || without_field_ > 0 ? kSomeUnreadable : kAllWell);
  return status_;
}

}  // namespace ambrelon_convert
