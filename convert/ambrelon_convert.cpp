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

namespace {

using namespace ambrelon;

constexpr std::string_view kProgram = "ambrelon-convert";
constexpr std::string_view kUsage =
    "Usage: ambrelon-convert [OPTION]... [FILE]...\n"
    "Converts times of day, one per line, from the FILEs or standard input.\n"
    "\n"
    "  -f, --format=ANSWER    the format as typed at Ambrelon's prompt (default 3M):\n"
    "                           1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS;\n"
    "                           with M for 24-hour output, else 12-hour with am/pm\n"
    "  -s, --separator=C      the character between the fields of a time (default :)\n"
    "      --exact            read times by the program's exact rule (see below)\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "With no FILE, or when FILE is -, reads standard input.\n"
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
    "A line without a readable time gives an empty line, so that output stays\n"
    "aligned with input, and a message on standard error; a line longer than\n"
    "1048576 bytes is not read and is reported the same way.\n"
    "\n"
    "Exit status: 0 if all went well, 1 if some time was unreadable, 2 if a\n"
    "file could not be read or the command line was wrong.\n";

constexpr int kUnreadableTime = 1;
constexpr int kTrouble = 2;
constexpr std::size_t kMaxLine = std::size_t(1) << 20;
constexpr std::size_t kReadSize = std::size_t(1) << 18;
constexpr std::size_t kOutputSize = std::size_t(1) << 18;
constexpr std::size_t kShownBytes = 80;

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
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\"";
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
  if (text.size() > kShownBytes) shown.append("...");
  return shown;
}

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
    if (size_ + text.size() + 1 > kOutputSize) Flush();
    std::copy(text.begin(), text.end(), buffer_.get() + size_);
    size_ += text.size();
    buffer_[size_++] = '\n';
  }

  // Room for one converted time and its line end, to be filled in place.
  char* Reserve() {
    if (size_ + TimeText::kCapacity + 1 > kOutputSize) Flush();
    return buffer_.get() + size_;
  }

  void EndLine(const char* end) {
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
  struct stat sa, sb;
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

class Converter {
 public:
  Converter(TimeFormat format, Reading reading, std::string separator)
      : format_(format),
        reading_(reading),
        separator_(std::move(separator)),
        input_(new char[kMaxLine + kReadSize]),
        messages_follow_output_(SameTerminal(STDOUT_FILENO, STDERR_FILENO)) {}

  // The closing count, and the exit status.
  int Finish() {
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
      status_ = kTrouble;
      return;
    }
    ConvertStream(fd, shown_name);
    if (!standard_input) close(fd);
  }

 private:
  void Complain(const std::string& message) {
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

  // Lines end at LF. A line that grows past kMaxLine is dropped as it
  // comes, so memory stays the same whatever the input.
  void ConvertStream(int fd, const std::string& name) {
    struct stat info;
    // Input that may wait (a pipe, a terminal) gets what is ready first.
    const bool may_wait = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    char* const buffer = input_.get();
    std::size_t kept = 0;  // the start of a line, at the buffer's start
    bool too_long = false;
    std::size_t line_number = 0;
    for (;;) {
      if (may_wait) output_.Flush();
      const ssize_t got = read(fd, buffer + kept, kReadSize);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        Complain("cannot read " + Shown(name) + ": " + std::strerror(errno));
        status_ = kTrouble;
        return;
      }
      if (got == 0) break;
      const char* begin = buffer;
      const char* const end = buffer + kept + std::size_t(got);
      const char* search = buffer + kept;
      for (const char* newline; (newline = static_cast<const char*>(std::memchr(search, '\n', std::size_t(end - search))));
           begin = search = newline + 1) {
        EndLine(std::string_view(begin, std::size_t(newline - begin)), too_long, name, ++line_number);
        too_long = false;
      }
      kept = std::size_t(end - begin);
      if (kept > kMaxLine) {
        too_long = true;
        kept = 0;
      }
      std::memmove(buffer, begin, kept);
    }
    if (kept > 0 || too_long) EndLine(std::string_view(buffer, kept), too_long, name, ++line_number);
  }

  void EndLine(std::string_view line, bool too_long, const std::string& name, std::size_t line_number) {
    if (too_long) {
      ++times_;
      output_.Line(std::string_view());
      Unreadable(name + ":" + std::to_string(line_number) + ": longer than " + std::to_string(kMaxLine) +
                 " bytes");
      return;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const ConvertedTo converted = ConvertTimeTo(output_.Reserve(), line, format_, reading_, separator_);
    output_.EndLine(converted.end);
    if (converted.status == ConvertStatus::kMissing) return;
    ++times_;
    if (converted.status == ConvertStatus::kUnreadable) {
      Unreadable(name + ":" + std::to_string(line_number) + ": unreadable time " + Shown(line));
    }
  }

  const TimeFormat format_;
  const Reading reading_;
  const std::string separator_;
  std::unique_ptr<char[]> input_;
  const bool messages_follow_output_;
  int status_ = 0;
  std::size_t times_ = 0;
  std::size_t unreadable_ = 0;
  Output output_;
};

enum LongOnly { kExactOption = 256, kHelpOption, kVersionOption };

constexpr option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"separator", required_argument, nullptr, 's'},
    {"exact", no_argument, nullptr, kExactOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);

  std::string_view answer = "3M";
  Reading reading = Reading::kSafe;
  std::string separator = ":";
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, ":f:s:", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'f':
        answer = optarg;
        break;
      case 's':
        separator = optarg;
        if (separator.size() != 1) return UsageError("the separator must be one character, not " + Shown(separator));
        break;
      case kExactOption:
        reading = Reading::kExact;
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

  const TimeFormat format = FormatFromAnswer(answer);
  if (format.fields == 0) {
    return UsageError("format " + Shown(answer) + " writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour");
  }

  Converter converter(format, reading, std::move(separator));
  if (optind == argc) {
    converter.ConvertFile("-");
  } else {
    for (int i = optind; i < argc; ++i) converter.ConvertFile(argv[i]);
  }
  return converter.Finish();
}
