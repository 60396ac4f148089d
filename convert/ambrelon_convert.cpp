// ambrelon-convert: the library's conversion as a filter. Reads one time
// per line and writes its converted form, one output line per input line.
#include <fcntl.h>
#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ambrelon/convert.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/records.h"

namespace {

using namespace ambrelon;

constexpr std::string_view kProgram = "ambrelon-convert";
// The line limit, the default answer and the exit statuses are spelled out in this text by hand,
// so a change to kMaxLine, kUnreadableTime, kTrouble or main's defaults needs a change here too.
constexpr std::string_view kUsage =
    "Usage: ambrelon-convert [OPTION]... [FILE]...\n"
    "Converts times of day, one per line or in chosen fields of each record,\n"
    "from the FILEs or standard input.\n"
    "\n"
    "  -f, --format=ANSWER    the format as typed at Ambrelon's prompt (default 3M):\n"
    "                           1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS;\n"
    "                           with M for 24-hour output, else 12-hour with am/pm\n"
    "  -s, --separator=C      the character between the fields of a time (default :)\n"
    "      --exact            read times by the program's exact rule (see below)\n"
    "  -k, --field=LIST       convert only these fields of each record, numbered\n"
    "                           from 1 (2 or 2,5) or, with --header, named (start)\n"
    "  -d, --delimiter=C      the character between fields (default tab, or ,\n"
    "                           with --csv)\n"
    "      --csv              records are CSV (RFC 4180): quoted fields may hold\n"
    "                           delimiters, doubled quotes and line breaks\n"
    "      --header           the first record names the fields; it is copied\n"
    "      --keep             leave an unreadable field as it was\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "With no FILE, or when FILE is -, reads standard input. With -k every byte\n"
    "outside the converted fields is copied as it came, and a converted field\n"
    "keeps its quotes.\n"
    "\n"
    "Times are read safely unless --exact is given. The Ambrelon program itself\n"
    "always reads by the exact rule, which never refuses a time it can guess:\n"
    "\n"
    "  input          safe (default)      --exact\n"
    "  \" 8:00 pm\"      20:00:00            00:00:00  (a leading blank starts the am/pm)\n"
    "  8:00 P.M.      20:00:00            08:00:00  (an unknown am/pm is ignored)\n"
    "  8 XYZ          unreadable          08:00:00\n"
    "  12:30          12:30:00            00:30:00  (a bare 12 is midnight)\n"
    "  empty line     empty line          00:00:00\n"
    "  8:00 PM with a no-break space\n"
    "                 20:00:00            unreadable\n"
    "\n"
    "The safe reading also takes noon and midnight, and refuses a time with no\n"
    "digit before its first separator (PM, :30).\n"
    "\n"
    "A line or field without a readable time is emptied, so that output stays\n"
    "aligned with input, and named in a message on standard error, as is a\n"
    "record without a chosen field (it is copied). A line longer than 1048576\n"
    "bytes is not read and is reported the same way.\n"
    "\n"
    "Exit status: 0 if all went well, 1 if some time was unreadable, 2 if a\n"
    "file could not be read or the command line was wrong.\n";

// The two statuses are ranked: an unreadable time sets 1 only while the status is still 0, so it
// never hides a 2 from an earlier file.
constexpr int kUnreadableTime = 1;
constexpr int kTrouble = 2;
constexpr std::size_t kMaxLine = std::size_t(1) << 20;
constexpr std::size_t kReadSize = std::size_t(1) << 18;
constexpr std::size_t kOutputSize = std::size_t(1) << 18;
constexpr std::size_t kShownBytes = 80;

// Repeats until the whole text is out, since write may take just a part of it and a signal may
// interrupt it. A failure on standard output ends the process, with 0 if the reader closed the
// pipe; a failure on standard error is dropped, as there is nowhere left to report it.
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A reader that went away wants no more output.
      if (fd == STDOUT_FILENO) _exit(errno == EPIPE ? 0 : kTrouble);
      return;
    }
    text.remove_prefix(std::size_t(written));
  }
}

// The text as it may be shown on a terminal: quoted, with control and
// non-ASCII bytes escaped, and cut after kShownBytes bytes.
std::string Shown(std::string_view text) {
  // Two hex digits per escaped byte: a tab becomes \x09 and the byte 0xA0 becomes \xa0.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
  // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and give a
  // wrong index into kHex.
  for (unsigned char c : text.substr(0, kShownBytes)) {
    if (c == '"' || c == '\\') {
      shown.push_back('\\');
      shown.push_back(char(c));
    } else if (c < 0x20 || c >= 0x7F) {
      shown.append("\\x").push_back(kHex[c >> 4]);
      shown.push_back(kHex[c & 15]);
    } else {
      shown.push_back(char(c));
    }
  }
  shown.push_back('"');
  // The limit counts input bytes, not shown ones: 80 control bytes take 320 characters before the
  // dots.
  if (text.size() > kShownBytes) shown.append("...");
  return shown;
}

// Returns the exit status, so that main can report and leave in one statement.
int UsageError(std::string_view message) {
  std::string text(kProgram);
  text.append(": ").append(message).append("\nTry 'ambrelon-convert --help' for more information.\n");
  WriteAll(STDERR_FILENO, text);
  return kTrouble;
}

// Standard output, written in large blocks.
class Output {
 public:
  Output() : buffer_(new char[kOutputSize]) {}
  ~Output() { Flush(); }

  void Line(std::string_view text) {
    Append(text);
    Append("\n");
  }

  // Keeps size_ at or below kOutputSize. A text larger than the whole buffer is written directly,
  // which keeps its place in the output because the first test has already flushed what came
  // before it.
  void Append(std::string_view text) {
    if (size_ + text.size() > kOutputSize) Flush();
    if (text.size() > kOutputSize) {
      WriteAll(STDOUT_FILENO, text);
      return;
    }
    std::copy(text.begin(), text.end(), buffer_.get() + size_);
    size_ += text.size();
  }

  // Room for one converted time and its line end, to be filled in place.
  char* Reserve() {
    // The extra byte is for the line feed that EndLine adds. Nothing may be appended or flushed
    // between this call and EndLine, since the returned pointer marks a position that a flush
    // would make stale.
    if (size_ + TimeText::kCapacity + 1 > kOutputSize) Flush();
    return buffer_.get() + size_;
  }

  void EndLine(const char* end) {
    // The new size comes from the pointer, so end must lie within the room that Reserve gave.
    size_ = std::size_t(end - buffer_.get());
    buffer_[size_++] = '\n';
  }

  void Flush() {
    WriteAll(STDOUT_FILENO, std::string_view(buffer_.get(), size_));
    size_ = 0;
  }

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

// Whether two descriptors are the same terminal, where messages must come
// after the output lines they belong to.
bool SameTerminal(int a, int b) {
  // st_rdev names the terminal device itself, so two descriptors opened separately on one terminal
  // still compare equal.
  struct stat sa, sb;
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// Converts files one after another with the same settings. The status, the counts and the output
// buffer run on across files, while the field selection and the header state start anew in
// ConvertStream. Call ConvertFile for each input, then Finish once.
class Converter {
 public:
  struct Settings {
    TimeFormat format;
    Reading reading = Reading::kSafe;
    std::string separator = ":";
    // Field mode: the fields to convert, by number or, with a header, by
    // name; none in line mode.
    std::vector<std::string> fields;
    RecordSyntax syntax;
    bool header = false;
    bool keep = false;
  };

  // field_mode_ is computed from settings_, not from the moved-from parameter, which works because
  // settings_ is declared first. The input buffer holds the longest unfinished line kept plus one
  // full read.
  explicit Converter(Settings settings)
      : settings_(std::move(settings)),
        field_mode_(!settings_.fields.empty()),
        input_(new char[kMaxLine + kReadSize]),
        messages_follow_output_(SameTerminal(STDOUT_FILENO, STDERR_FILENO)) {}

  // The closing count, and the exit status.
  int Finish() {
    // Buffered output may still be waiting here; the destructor of output_ writes it after the
    // status is taken. If that write fails, WriteAll ends the process itself with its own status.
    if (unreadable_ > 0) {
      Complain(std::to_string(unreadable_) + " of " + std::to_string(times_) + " times unreadable");
    }
    return status_;
  }

  void ConvertFile(const char* name) {
    const bool standard_input = std::strcmp(name, "-") == 0;
    const int fd = standard_input ? STDIN_FILENO : open(name, O_RDONLY | O_CLOEXEC);
    const std::string shown_name = standard_input ? "(standard input)" : name;
    if (fd < 0) {
      Complain("cannot open " + Shown(name) + ": " + std::strerror(errno));
      // A file that cannot be opened sets the status but does not stop the run; main goes on to
      // the next name.
      status_ = kTrouble;
      return;
    }
    ConvertStream(fd, shown_name);
    if (!standard_input) close(fd);
  }

 private:
  void Complain(const std::string& message) {
    // On a shared terminal the pending output must come out first, or a message would appear ahead
    // of the lines it follows.
    if (messages_follow_output_) output_.Flush();
    std::string line(kProgram);
    line.append(": ").append(message).append("\n");
    WriteAll(STDERR_FILENO, line);
  }

  void Unreadable(const std::string& message) {
    ++unreadable_;
    Complain(message);
    if (status_ == 0) status_ = kUnreadableTime;
  }

  // Lines end at LF, and so do records, except inside quotes in CSV. A
  // record that grows past kMaxLine is dropped as it comes, so memory stays
  // the same whatever the input.
  void ConvertStream(int fd, const std::string& name) {
    const RecordSyntax lines{'\n', false};
    const RecordSyntax syntax = field_mode_ ? settings_.syntax : lines;
    // Chosen anew for each file, because the same name may stand in a different column of the next
    // header.
    selected_.clear();
    header_pending_ = settings_.header;
    skip_file_ = false;
    struct stat info;
    // Input that may wait (a pipe, a terminal) gets what is ready first.
    const bool may_wait = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    char* const buffer = input_.get();
    std::size_t kept = 0;  // the start of a line, at the buffer's start
    bool too_long = false;
    std::size_t line_number = 0;
    for (;;) {
      // Without this, a person typing lines would see no answer until the output buffer filled,
      // since the read below may block.
      if (may_wait) output_.Flush();
      // kept is at most kMaxLine here, so a full read of kReadSize bytes still fits behind it.
      const ssize_t got = read(fd, buffer + kept, kReadSize);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        Complain("cannot read " + Shown(name) + ": " + std::strerror(errno));
        status_ = kTrouble;
        return;
      }
      // At the end of input a last line without a line feed is still in the buffer and is handled
      // after the loop.
      if (got == 0) break;
      const char* begin = buffer;
      const char* const end = buffer + kept + std::size_t(got);
      // A CSV record is read again from its start, as quotes decide.
      const char* search = syntax.csv ? buffer : buffer + kept;
      for (RecordEnd record; (record = FindRecordEnd(search, end, syntax)).newline != nullptr;
           begin = search = record.newline + 1) {
        EndRecord(std::string_view(begin, std::size_t(record.newline - begin)), record.quoted, too_long, name,
                  line_number);
        // Just the first record found can be the one whose start was dropped; those after it begin
        // inside this buffer.
        too_long = false;
      }
      kept = std::size_t(end - begin);
      // Lines of 1048576 bytes can still be kept. With full reads of 262144 bytes, an endless line
      // is kept after four reads, reaches 1310720 bytes with the fifth, which fills the buffer,
      // and is dropped. too_long stays set until a line end is found.
      if (kept > kMaxLine) {
        too_long = true;
        kept = 0;
      }
      // The unfinished line moves to the front for the next read. Source and target may overlap,
      // which memmove allows and memcpy does not.
      std::memmove(buffer, begin, kept);
    }
    // A dropped line may leave nothing in the buffer, yet it still needs its output line and
    // message, hence the second test.
    if (kept > 0 || too_long) {
      const std::string_view last(buffer, kept);
      EndRecord(last, syntax.csv && last.find('"') != std::string_view::npos, too_long, name, line_number);
    }
  }

  // line_number is that of the record's last line before the call, and
  // of its last line after.
  void EndRecord(std::string_view record, bool quoted, bool too_long, const std::string& name,
                 std::size_t& line_number) {
    const std::size_t first_line = ++line_number;
    // Only a quoted CSV field holds line breaks.
    if (quoted) line_number += std::size_t(std::count(record.begin(), record.end(), '\n'));
    if (too_long) {
      ++times_;
      // The empty line stands in for the dropped one, so later output lines keep the same position
      // as their input.
      output_.Line(std::string_view());
      Unreadable(Where(name, first_line) + "longer than " + std::to_string(kMaxLine) + " bytes");
    } else if (field_mode_) {
      ConvertFields(record, name, first_line);
    } else {
      EndLine(record, name, first_line);
    }
  }

  void EndLine(std::string_view line, const std::string& name, std::size_t line_number) {
    // The carriage return is not part of the time and is not written back: in line mode the output
    // ends in a bare line feed, unlike in field mode.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const ConvertedTo converted =
        ConvertTimeTo(output_.Reserve(), line, settings_.format, settings_.reading, settings_.separator);
    // The line must be closed before a message is sent, because Complain may flush and so end the
    // use of the reserved room.
    output_.EndLine(converted.end);
    // A line with no time in it is neither counted nor reported, and leaves the exit status alone.
    if (converted.status == ConvertStatus::kMissing) return;
    ++times_;
    if (converted.status == ConvertStatus::kUnreadable) {
      Unreadable(Where(name, line_number) + "unreadable time " + Shown(line));
    }
  }

  std::string Where(const std::string& name, std::size_t line_number) const {
    return name + ":" + std::to_string(line_number) + ": ";
  }

  // The fields to convert, by number or by a name among the header's
  // (names come only with a header); false when a name is not there.
  bool SelectFields(const std::vector<std::string>& names, const std::string& name, std::size_t line_number) {
    for (const std::string& wanted : settings_.fields) {
      std::size_t number = 0;
      // An item made of digits is taken as a number even when there is a header. ParseFieldList
      // lets through at most six digits, so stoul cannot overflow.
      if (wanted.find_first_not_of("0123456789") == std::string::npos) {
        number = std::stoul(wanted);
      } else {
        // The search stops at the first match, so of two columns with the same name the left one
        // is converted.
        for (std::size_t i = 0; i < names.size() && number == 0; ++i) {
          if (names[i] == wanted) number = i + 1;
        }
      }
      if (number == 0) {
        Complain(Where(name, line_number) + "no field " + Shown(wanted) + " in the header");
        status_ = kTrouble;
        return false;
      }
      // Index 0 stays unused, so the size is the highest chosen number plus one: for "2,5" it is
      // 6, with entries 2 and 5 set. ConvertFields relies on this to know where to stop.
      if (selected_.size() <= number) selected_.resize(number + 1, 0);
      selected_[number] = 1;
    }
    return true;
  }

  // Every byte outside the selected fields is written as it came.
  void ConvertFields(std::string_view record, const std::string& name, std::size_t line_number) {
    if (header_pending_) {
      header_pending_ = false;
      output_.Line(record);
      std::vector<std::string> names;
      FieldCursor cursor(record, settings_.syntax);
      // The fields share scratch_ as working space, so each name is copied into a string of its
      // own before the next one is read.
      for (Field field; cursor.Next(field);) names.emplace_back(FieldContent(field, scratch_));
      // A missing name makes the column unknown for the whole file: its header has been copied,
      // its records are skipped, and the next file is tried afresh.
      if (!SelectFields(names, name, line_number)) skip_file_ = true;
      return;
    }
    if (skip_file_) return;
    // Without a header the selection is made at the file's first record. The fields are then
    // numbers, which main has checked, so the result needs no test.
    if (selected_.empty()) SelectFields({}, name, line_number);

    std::string_view body = record;
    // Taken off so that it does not end up in the last field, and put back with the line end.
    const bool crlf = !body.empty() && body.back() == '\r';
    if (crlf) body.remove_suffix(1);
    FieldCursor cursor(body, settings_.syntax);
    // Marks the first byte of the record not yet written. The gaps are measured by pointer
    // distance, so a field's raw view has to point into this record.
    const char* written = body.data();
    std::size_t number = 0;
    // Stops after the highest chosen field. With -k 2 and the tab-separated record a, 8 pm, b,
    // field 1 is passed over; at field 2 the a and its tab are written, then the converted time.
    // The loop ends there, and the tab and b follow as the tail.
    for (Field field; number + 1 < selected_.size() && cursor.Next(field);) {
      if (!selected_[++number]) continue;
      output_.Append(std::string_view(written, std::size_t(field.raw.data() - written)));
      written = field.raw.data() + field.raw.size();
      ConvertField(field, number, name, line_number);
    }
    output_.Append(std::string_view(written, std::size_t(body.data() + body.size() - written)));
    output_.Append(crlf ? "\r\n" : "\n");
    // number is now the count of fields read, so each chosen number above it is absent from this
    // record. That sets the status but adds nothing to the counts of times, which cover texts that
    // were there.
    for (std::size_t missing = number + 1; missing < selected_.size(); ++missing) {
      if (!selected_[missing]) continue;
      Complain(Where(name, line_number) + "no field " + std::to_string(missing));
      if (status_ == 0) status_ = kUnreadableTime;
    }
  }

  void ConvertField(const Field& field, std::size_t number, const std::string& name, std::size_t line_number) {
    const std::string_view content = FieldContent(field, scratch_);
    // The time, quoted when its field was, or when it holds the delimiter
    // ("8:00 pm" split at blanks) in CSV, as it then must be.
    char quoted[TimeText::kCapacity + 2];
    // The time is written one byte in, which leaves room for a quote on either side without moving
    // it.
    char* const text = quoted + 1;
    const ConvertedTo converted =
        ConvertTimeTo(text, content, settings_.format, settings_.reading, settings_.separator);
    std::string_view result(text, std::size_t(converted.end - text));
    if (converted.status != ConvertStatus::kMissing) ++times_;
    if (converted.status == ConvertStatus::kUnreadable) {
      Unreadable(Where(name, line_number) + "field " + std::to_string(number) + ": unreadable time " +
                 Shown(content));
      // Keeping copies the raw field, with its quotes, and skips the quoting below. It applies to
      // unreadable times, not to fields that hold none.
      if (settings_.keep) {
        output_.Append(field.raw);
        return;
      }
    }
    if (field.quoted ||
        (settings_.syntax.csv && result.find(settings_.syntax.delimiter) != std::string_view::npos)) {
      *converted.end = '"';
      quoted[0] = '"';
      // Widened to take in both quotes: a time of 8 characters becomes a field of 10.
      result = std::string_view(quoted, result.size() + 2);
    }
    output_.Append(result);
  }

  const Settings settings_;
  const bool field_mode_;
  // Empty until SelectFields has run for the current file, which is how ConvertFields knows that
  // it still has to.
  std::vector<unsigned char> selected_;  // by field number, from 1
  bool header_pending_ = false;
  bool skip_file_ = false;
  std::string scratch_;
  std::unique_ptr<char[]> input_;
  const bool messages_follow_output_;
  int status_ = 0;
  std::size_t times_ = 0;
  std::size_t unreadable_ = 0;
  Output output_;
};

// Numbered from 256, above the range of a character, so that no long option can be mistaken for a
// short option's letter.
enum LongOnly { kExactOption = 256, kCsvOption, kHeaderOption, kKeepOption, kHelpOption, kVersionOption };

// An option with a short form returns the same letter, so both forms reach one case in main. The
// entry of zeros ends the table for getopt_long.
constexpr option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"separator", required_argument, nullptr, 's'},
    {"exact", no_argument, nullptr, kExactOption},
    {"field", required_argument, nullptr, 'k'},
    {"delimiter", required_argument, nullptr, 'd'},
    {"csv", no_argument, nullptr, kCsvOption},
    {"header", no_argument, nullptr, kHeaderOption},
    {"keep", no_argument, nullptr, kKeepOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// "2,5" or, with a header, "start,end": the fields by number or name.
bool ParseFieldList(std::string_view list, std::vector<std::string>& fields, std::string& error) {
  // The test allows start to equal the size, so that an empty list or a trailing comma yields an
  // empty item and is refused: "2," gives "2" and then "".
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    const bool number = !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
    // Six digits bound the size of the selection table, whose entries run up to the highest
    // number. Zeros alone are refused, while "007" passes and means 7.
    if (item.empty() || (number && (item.size() > 6 || item.find_first_not_of('0') == std::string_view::npos))) {
      error = "invalid field " + Shown(item) + " in " + Shown(list) + "; fields are numbered from 1";
      return false;
    }
    // Appended, so repeated -k options add up instead of replacing one another.
    fields.emplace_back(item);
    start = comma + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // With the signal ignored, writing to a closed pipe fails with EPIPE instead of killing the
  // process, and WriteAll can then choose the exit status.
  signal(SIGPIPE, SIG_IGN);

  std::string_view answer = "3M";
  Converter::Settings settings;
  bool delimiter_given = false;
  bool field_options = false;  // options that mean something only with -k
  // Together with the colon that starts the option string, this keeps getopt_long from printing
  // messages of its own and makes it return ':' for a missing argument.
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, ":f:s:k:d:", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'f':
        answer = optarg;
        break;
      case 's':
        settings.separator = optarg;
        // Counted in bytes, so an empty argument and a character that takes several bytes in UTF-8
        // are both refused.
        if (settings.separator.size() != 1) {
          return UsageError("the separator must be one character, not " + Shown(settings.separator));
        }
        break;
      case kExactOption:
        settings.reading = Reading::kExact;
        break;
      case 'k': {
        std::string error;
        if (!ParseFieldList(optarg, settings.fields, error)) return UsageError(error);
        break;
      }
      case 'd':
        if (std::strlen(optarg) != 1) return UsageError("the delimiter must be one character, not " + Shown(optarg));
        settings.syntax.delimiter = optarg[0];
        delimiter_given = field_options = true;
        break;
      case kCsvOption:
        settings.syntax.csv = field_options = true;
        break;
      case kHeaderOption:
        settings.header = field_options = true;
        break;
      case kKeepOption:
        settings.keep = field_options = true;
        break;
      case kHelpOption:
        WriteAll(STDOUT_FILENO, kUsage);
        return 0;
      case kVersionOption:
        WriteAll(STDOUT_FILENO, "ambrelon-convert " AMBRELON_VERSION "\n");
        return 0;
      case ':':
        return UsageError("option " + Shown(argv[optind - 1]) + " needs an argument");
      default:
        return optopt != 0 ? UsageError(std::string("invalid option -- '") + char(optopt) + "'")
                           : UsageError("unrecognized option " + Shown(argv[optind - 1]));
    }
  }
  // Checked after the loop, because -k may come later on the command line than the options that
  // depend on it.
  if (field_options && settings.fields.empty()) {
    return UsageError("--delimiter, --csv, --header and --keep work on fields: name them with -k");
  }
  // Set here and not at --csv, so that "-d ; --csv" and "--csv -d ;" both keep the semicolon.
  if (settings.syntax.csv && !delimiter_given) settings.syntax.delimiter = ',';
  // Either of these would be ambiguous, since a quote opens a quoted field and a line feed ends a
  // record.
  if (settings.syntax.csv && (settings.syntax.delimiter == '"' || settings.syntax.delimiter == '\n')) {
    return UsageError("a CSV delimiter cannot be a quote or a line break");
  }
  // This also has to wait for the whole command line, as --header may follow the names.
  for (const std::string& field : settings.fields) {
    if (!settings.header && field.find_first_not_of("0123456789") != std::string::npos) {
      return UsageError("field " + Shown(field) + " is a name: names need --header");
    }
  }

  settings.format = FormatFromAnswer(answer);
  if (settings.format.fields == 0) {
    return UsageError("format " + Shown(answer) + " writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour");
  }

  Converter converter(std::move(settings));
  // getopt_long has moved optind to the first operand, so reaching argc means that no FILE was
  // named.
  if (optind == argc) {
    converter.ConvertFile("-");
  } else {
    for (int i = optind; i < argc; ++i) converter.ConvertFile(argv[i]);
  }
  return converter.Finish();
}
