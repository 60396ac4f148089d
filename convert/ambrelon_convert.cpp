// ambrelon-convert: the program's conversion routine as a filter. Reads one
// time per line and writes its converted form, exactly as the program's
// message lines, one per input line.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ambrelon/convert.h"

namespace {

using namespace ambrelon;

constexpr std::string_view kProgram = "ambrelon-convert";
constexpr std::string_view kVersion = "ambrelon-convert 1.0.0\n";
constexpr std::string_view kUsage =
    "Usage: ambrelon-convert [-f ANSWER] [FILE...]\n"
    "Converts times of day, one per line, from the FILEs or standard input.\n"
    "\n"
    "  -f, --format ANSWER  the format as typed at Ambrelon's prompt (default 3M):\n"
    "                       1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS;\n"
    "                       with M for 24-hour output, else 12-hour with am/pm\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "With no FILE, or when FILE is -, reads standard input. A line that holds\n"
    "no readable time gives an empty line and a message on standard error.\n"
    "Exit status: 0 if all went well, 1 if some time was unreadable, 2 if a\n"
    "file could not be read or the command line was wrong.\n";

constexpr int kUnreadableTime = 1;
constexpr int kTrouble = 2;
constexpr std::size_t kBufferSize = 1 << 16;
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

void Complain(std::string_view message) {
  std::string line(kProgram);
  line.append(": ").append(message).append("\n");
  WriteAll(STDERR_FILENO, line);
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

class Output {
 public:
  Output() { buffer_.reserve(kBufferSize); }
  ~Output() { Flush(); }

  void Line(std::string_view text) {
    if (buffer_.size() + text.size() + 1 > kBufferSize) Flush();
    buffer_.append(text).push_back('\n');
  }

  void Flush() {
    WriteAll(STDOUT_FILENO, buffer_);
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

class Converter {
 public:
  explicit Converter(TimeFormat format) : format_(format) {}

  int status() const { return status_; }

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
  // Lines are cut at LF; a line that a read splits is kept in pending.
  void ConvertStream(int fd, const std::string& name) {
    std::vector<char> buffer(kBufferSize);
    std::string pending;
    std::size_t line_number = 0;
    for (;;) {
      const ssize_t got = read(fd, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        Complain("cannot read " + Shown(name) + ": " + std::strerror(errno));
        status_ = kTrouble;
        break;
      }
      if (got == 0) break;
      std::string_view chunk(buffer.data(), std::size_t(got));
      for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
        if (pending.empty()) {
          ConvertLine(chunk.substr(0, end), name, ++line_number);
        } else {
          pending.append(chunk.substr(0, end));
          ConvertLine(pending, name, ++line_number);
          pending.clear();
        }
        chunk.remove_prefix(end + 1);
      }
      pending.append(chunk);
    }
    if (!pending.empty()) ConvertLine(pending, name, ++line_number);
  }

  void ConvertLine(std::string_view line, const std::string& name, std::size_t line_number) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::optional<TimeOfDay> time = ParseTime(line, Reading::kExact);
    output_.Line(time ? FormatTime(*time, format_) : TimeText());
    if (time) return;
    Complain(name + ":" + std::to_string(line_number) + ": unreadable time " + Shown(line));
    if (status_ == 0) status_ = kUnreadableTime;
  }

  const TimeFormat format_;
  int status_ = 0;
  Output output_;
};

int UsageError(std::string_view message) {
  Complain(message);
  WriteAll(STDERR_FILENO, kUsage);
  return kTrouble;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);

  std::string_view answer = "3M";
  std::vector<const char*> files;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
      files.push_back(argv[i]);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help") {
      WriteAll(STDOUT_FILENO, kUsage);
      return 0;
    } else if (arg == "--version") {
      WriteAll(STDOUT_FILENO, kVersion);
      return 0;
    } else if (arg == "-f" || arg == "--format") {
      if (++i == argc) return UsageError("option " + std::string(arg) + " needs an ANSWER");
      answer = argv[i];
    } else if (arg.starts_with("--format=")) {
      answer = arg.substr(9);
    } else if (arg.starts_with("-f")) {
      answer = arg.substr(2);
    } else {
      return UsageError("unknown option " + Shown(arg));
    }
  }
  if (files.empty()) files.push_back("-");

  const TimeFormat format = FormatFromAnswer(answer);

  Converter converter(format);
  for (const char* file : files) converter.ConvertFile(file);
  return converter.status();
}
