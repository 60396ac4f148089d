// The prompt and the message in a terminal. The prompt, titles and the OK
// line go to standard error and the message to standard output, so the
// message can be piped on. Without a terminal the answer is the first line
// of standard input.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "prompt.h"
#include "thread_state.h"

namespace ambrelon::program {
namespace {

constexpr int kOkButton = 1;
constexpr int kEscapeWaitMs = 50;

constexpr char kCtrlC = 0x03;
constexpr char kCtrlD = 0x04;
constexpr char kBackspace = 0x08;
constexpr char kEscape = 0x1B;
constexpr char kDelete = 0x7F;

bool Utf8Terminal() {
  const ThreadState* state = CurrentThreadState();
  return state != nullptr && state->code_page == kUtf8CodePage;
}

// In UTF-8 a character is a lead byte and its continuation bytes; otherwise
// every byte is a character.
bool ContinuesCharacter(unsigned char c, bool utf8) { return utf8 && (c & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view text, bool utf8) {
  std::size_t count = 0;
  for (unsigned char c : text) count += !ContinuesCharacter(c, utf8);
  return count;
}

// The first max_characters whole characters of text.
std::string_view FirstCharacters(std::string_view text, std::size_t max_characters, bool utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!ContinuesCharacter(static_cast<unsigned char>(text[i]), utf8) && count++ == max_characters) {
      return text.substr(0, i);
    }
  }
  return text;
}

// The last max_characters whole characters of text.
std::string_view LastCharacters(std::string_view text, std::size_t max_characters, bool utf8) {
  std::size_t count = 0;
  for (std::size_t i = text.size(); i > 0; --i) {
    if (!ContinuesCharacter(static_cast<unsigned char>(text[i - 1]), utf8) && ++count == max_characters) {
      return text.substr(i - 1);
    }
  }
  return text;
}

// What the prompt shows of a caller's text: up to its first NUL, at most
// max_characters.
std::string_view Inserted(std::string_view text, std::size_t max_characters, bool utf8) {
  return FirstCharacters(text.substr(0, text.find('\0')), max_characters, utf8);
}

// Line breaks become single newlines, as a terminal expects.
std::string ForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// A closed or failing output ends the writing, nothing more.
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(std::size_t(written));
  }
}

// One byte of standard input; false at end of input or on an error.
bool ReadByte(char& c) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

bool ByteArrivesSoon() {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, kEscapeWaitMs) > 0;
}

std::string_view DialogTitle(std::string_view title, bool utf8) {
  const std::string_view caption = Inserted(title, kMaxTitleLength, utf8);
  return caption.empty() ? kDefaultCaption : caption;
}

// ---- Without a terminal ------------------------------------------------

// The first line of standard input without its line break (and a CR before
// it); no line at all is Cancel. Reading stops once the answer is certain,
// so an endless line cannot hang the program.
std::string ReadAnswerLine(bool utf8) {
  std::string line;
  std::size_t characters = 0;
  char c;
  bool ended_by_newline = false;
  while (ReadByte(c)) {
    if (c == '\n') {
      ended_by_newline = true;
      break;
    }
    if (!ContinuesCharacter(static_cast<unsigned char>(c), utf8)) {
      // One character past the limit tells a CR before the newline from
      // a longer line.
      if (characters == std::size_t(kMaxAnswerLength) + 1) break;
      ++characters;
    }
    line.push_back(c);
  }
  if (ended_by_newline && !line.empty() && line.back() == '\r') line.pop_back();
  return std::string(FirstCharacters(line, kMaxAnswerLength, utf8));
}

// ---- On a terminal -----------------------------------------------------

termios gSavedTerminal;
volatile std::sig_atomic_t gRawModeOn = 0;

void RestoreTerminal() {
  if (gRawModeOn) tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTerminal);
  gRawModeOn = 0;
}

// A signal that ends the program while the answer is being edited must not
// leave the terminal in raw mode.
void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

class RawMode {
 public:
  RawMode() {
    if (tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) return;
    termios raw = gSavedTerminal;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int s : kEndingSignals) std::signal(s, RestoreAndReraise);
    gRawModeOn = 1;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) gRawModeOn = 0;
  }
  ~RawMode() {
    RestoreTerminal();
    for (int s : kEndingSignals) std::signal(s, SIG_DFL);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

std::size_t FieldWidth() {
  winsize size = {};
  const std::size_t columns = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
  return columns > 4 ? columns - 3 : 1;  // room for "> " and the cursor
}

// The answer field: "> " and as much of the end of the answer as fits, a
// selected answer in reverse video.
void DrawField(std::string_view answer, bool selected, bool utf8) {
  std::string line = "\r\x1b[K> ";
  if (selected) line += "\x1b[7m";
  line += LastCharacters(answer, FieldWidth(), utf8);
  if (selected) line += "\x1b[0m";
  WriteAll(STDERR_FILENO, line);
}

// Consumes the rest of an escape sequence: CSI (ESC [ ... final byte), SS3
// (ESC O x) or ESC with one other byte. False for a lone Escape.
bool SkipEscapeSequence() {
  char c;
  if (!ByteArrivesSoon() || !ReadByte(c)) return false;
  if (c == '[') {
    while (ReadByte(c) && !(c >= 0x40 && c <= 0x7E)) {
    }
  } else if (c == 'O') {
    ReadByte(c);
  }
  return true;
}

// The rest of a UTF-8 character whose lead byte is lead; false for a byte
// that cannot start one.
bool ReadWholeCharacter(char lead, std::string& character) {
  const unsigned char u = static_cast<unsigned char>(lead);
  const int more = u < 0x80 ? 0 : (u & 0xE0) == 0xC0 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) return false;
  character.assign(1, lead);
  for (int i = 0; i < more; ++i) {
    char c;
    if (!ReadByte(c) || (static_cast<unsigned char>(c) & 0xC0) != 0x80) return false;
    character.push_back(c);
  }
  return true;
}

std::string EditAnswer(std::string_view default_text, bool utf8) {
  const RawMode raw_mode;
  std::string answer(FirstCharacters(default_text, kMaxAnswerLength, utf8));
  bool selected = !answer.empty();  // the first key typed replaces the default
  std::string character;
  for (;;) {
    DrawField(answer, selected, utf8);
    char c;
    if (!ReadByte(c)) return {};
    switch (c) {
      case '\r':
      case '\n':
        return answer;
      case kCtrlC:
        return {};
      case kCtrlD:
        if (answer.empty()) return {};
        continue;
      case kEscape:
        if (!SkipEscapeSequence()) return {};
        continue;
      case kBackspace:
      case kDelete:
        if (selected) {
          answer.clear();
        } else if (!answer.empty()) {
          answer.erase(answer.size() - LastCharacters(answer, 1, utf8).size());
        }
        selected = false;
        continue;
    }
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (utf8) {
      if (!ReadWholeCharacter(c, character)) continue;
    } else {
      character.assign(1, c);
    }
    if (selected) answer.clear();
    selected = false;
    if (CharacterCount(answer, utf8) < std::size_t(kMaxAnswerLength)) answer += character;
  }
}

}  // namespace

std::string PromptForText(std::string_view prompt, std::string_view title, std::string_view default_text, std::int16_t,
                          std::int16_t) {
  const bool utf8 = Utf8Terminal();
  std::string heading(DialogTitle(title, utf8));
  heading += '\n';
  heading += ForTerminal(Inserted(prompt, kMaxInsertedLength, utf8));
  heading += '\n';
  WriteAll(STDERR_FILENO, heading);

  if (!isatty(STDIN_FILENO)) return ReadAnswerLine(utf8);
  std::string answer = EditAnswer(Inserted(default_text, kMaxInsertedLength, utf8), utf8);
  WriteAll(STDERR_FILENO, "\n");
  return answer;
}

std::int32_t ShowMessage(std::string_view message, std::uint32_t, std::string_view caption) {
  std::string heading(caption.empty() ? kDefaultCaption : caption);
  heading += '\n';
  WriteAll(STDERR_FILENO, heading);

  // A reader that went away is no failure of ours.
  std::signal(SIGPIPE, SIG_IGN);
  if (!message.empty()) WriteAll(STDOUT_FILENO, ForTerminal(message) + '\n');

  if (isatty(STDIN_FILENO)) {
    WriteAll(STDERR_FILENO, "[ OK ]");
    char c = '\0';
    while (ReadByte(c) && c != '\n') {
    }
    if (c != '\n') WriteAll(STDERR_FILENO, "\n");  // the terminal echoed Enter itself
  }
  return kOkButton;
}

}  // namespace ambrelon::program
