// The plainest possible use of FormatTimeLine, line by line, to hold
// ambrelon-convert's output against: reference_lines ANSWER < input.
#include <iostream>
#include <string>

#include "format_answer.h"
#include "float_env.h"
#include "time_line.h"

int main(int argc, char** argv) {
  using namespace ambrelon;
  using namespace ambrelon::detail;
  using namespace ambrelon::program;
  if (argc != 2) return 2;
  LoadFloatingPointSettings();
  const FormatChoice choice = DecodeFormatAnswer(argv[1]);
  gMilitaryMode = choice.military_mode;
  gFormatCode = choice.format_code;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string rendered = FormatTimeLine(line);
    std::cout << (rendered.empty() ? rendered : rendered.substr(2)) << '\n';
  }
}
