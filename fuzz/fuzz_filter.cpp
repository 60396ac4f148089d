// The filter on threads against the filter on one: random line, TSV and
// CSV inputs with random options, read from a file by the real record
// reader, once on one thread and once cut by the threaded path's own
// cutting into pieces of a few bytes, whose output is held in memories
// as small. Output, messages, exit status and where the descriptor is
// left must be the same, byte for byte, from any starting offset.
//
// Input: byte 0 the mode and the format, byte 1 more options, byte 2 the
// piece size, byte 3 the threads and the starting offset; then the text,
// in which FE N C stands for 1048576 - 128 + N bytes C (twice at most),
// so that records around the length limit meet the pieces.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "field_converter.h"
#include "file_conversion.h"
#include "fuzz_check.h"
#include "line_converter.h"
#include "options.h"
#include "output.h"
#include "pieces.h"
#include "profile.h"
#include "record_reader.h"

namespace {

using namespace ambrelon_convert;

constexpr std::string_view kModes[] = {
    "",                          // line mode
    "-k 2",                      // TSV
    "--csv -k 2",                //
    "--csv -k 1,3 --keep",       //
    "-d _ -k 2",                 // blanks, where a lone pm joins the time
    "--csv --header -k when",    //
    "--csv -d ; --header -k 2",  //
    "-k 1 --keep",               //
};
constexpr std::string_view kFormats[] = {"-f 3M", "-f 7", "-f %I:%M%p", "-f 3M --fraction 3"};
constexpr std::string_view kFlags[] = {"--zone keep", "--date keep", "--compact", "--keep"};

// Words split at spaces, _ standing for a space within one.
void AddWords(std::vector<std::string>& args, std::string_view words) {
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    std::string word(words.substr(0, space));
    std::replace(word.begin(), word.end(), '_', ' ');
    args.push_back(word);
    words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
  }
}

// The text with its first two runs expanded; a run of LFs, which would be
// a million records, is one of spaces.
std::string Expanded(std::string_view text) {
  std::string input;
  int runs = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::uint8_t(text[i]) == 0xFE && i + 2 < text.size() && runs < 2) {
      input.append(kMaxRecord - 128 + std::uint8_t(text[i + 1]), text[i + 2] == '\n' ? ' ' : text[i + 2]);
      ++runs;
      i += 2;
    } else {
      input.push_back(text[i]);
    }
  }
  return input;
}

std::string Contents(int fd) {
  std::string text;
  char block[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = pread(fd, block, sizeof block, at);
    FUZZ_CHECK(got >= 0);
    if (got == 0) return text;
    text.append(block, std::size_t(got));
    at += got;
  }
}

struct Run {
  bool refused = false;  // the options: nothing is run
  std::string output, messages;
  int status;
  off_t offset;
  bool operator==(const Run&) const = default;
};

// The filter as main runs it, on input from start, with these arguments.
Run Convert(std::vector<std::string> args, int input, off_t start, PieceSizes sizes) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const CommandLine line = ParseCommandLine(int(args.size()), argv.data());
  Run run;
  if (line.exit_now) {
    run.refused = true;
    return run;
  }
  const int out = memfd_create("output", 0), err = memfd_create("messages", 0);
  FUZZ_CHECK(out >= 0 && err >= 0);
  FUZZ_CHECK(lseek(input, start, SEEK_SET) == start);
  {
    Output output(false, dup(out));
    Diagnostics diagnostics(output, false, err);
    RecordReader reader;
    const Settings& settings = line.settings;
    if (settings.fields.empty()) {
      LineConverter converter(settings, output, diagnostics);
      ConvertFile(input, "input", "input", settings, RecordSyntax{'\n', false}, converter, reader, output, diagnostics,
                  sizes);
    } else {
      FieldConverter converter(settings, output, diagnostics);
      ConvertFile(input, "input", "input", settings, settings.syntax, converter, reader, output, diagnostics, sizes);
    }
    run.status = EndRun(output, nullptr, diagnostics);
  }
  run.output = Contents(out);
  run.messages = Contents(err);
  run.offset = lseek(input, 0, SEEK_CUR);
  close(out);
  close(err);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::vector<std::string> args{"ambrelon-convert"};
  AddWords(args, kModes[data[0] & 7]);
  AddWords(args, kFormats[(data[0] >> 3) & 3]);
  // --keep is for fields alone.
  const int flags = (data[0] & 7) == 0 ? 3 : 4;
  for (int bit = 0; bit < flags; ++bit) {
    if (data[1] & (1 << bit)) AddWords(args, kFlags[bit]);
  }
  std::string input = Expanded(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));
  // A header that names the chosen field, and a byte-order mark, often.
  if (data[1] & 0x10) input.insert(0, "id,when,note\r\n");
  if (data[1] & 0x20) input.insert(0, std::string(detail::kByteOrderMark));
  const PieceSizes sizes{off_t(1 + data[2]), std::size_t(1 + data[2])};
  const unsigned threads = 2 + (data[3] & 3);
  const off_t start = std::min<off_t>(data[3] >> 2, off_t(input.size()));

  const int fd = memfd_create("input", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, input.data(), input.size()) == ssize_t(input.size()));
  std::vector<std::string> one = args, many = args;
  one.insert(one.end(), {"-j", "1"});
  many.insert(many.end(), {"-j", std::to_string(threads)});
  const Run alone = Convert(one, fd, start, sizes);
  const Run pieces = alone.refused ? alone : Convert(many, fd, start, sizes);
  close(fd);
  FUZZ_CHECK(alone.refused || alone.offset == off_t(input.size()));
  FUZZ_CHECK(pieces.output == alone.output);
  FUZZ_CHECK(pieces.messages == alone.messages);
  FUZZ_CHECK(pieces == alone);
  return 0;
}
