// The typed answer decoded as the program does, then the five samples.
#include <cstdint>
#include <string>
#include <string_view>

#include <ambrelon/answer.h>

#include "format_answer.h"
#include "fuzz_check.h"
#include "float_env.h"
#include "time_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ambrelon;
  using namespace ambrelon::detail;
  using namespace ambrelon::program;
  LoadFloatingPointSettings();
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const FormatChoice choice = DecodeFormatAnswer(answer);
  FUZZ_CHECK(choice.military_mode == (answer.find_first_of("Mm") != std::string_view::npos ? -1 : 0));
  // The library decodes an answer as the program does.
  FUZZ_CHECK(FormatFromAnswer(answer) ==
             FormatFromCode(choice.format_code, choice.military_mode != 0 ? Clock::k24Hour : Clock::k12Hour));

  // FormatTimeLine is given only the text, so the choice reaches it through these globals and must
  // be stored first.
  gMilitaryMode = choice.military_mode;
  gFormatCode = choice.format_code;
  // Clearing the 4 leaves the number of fields: 7 gives 3, 5 gives 1, and -1 gives -5, which
  // counts as none.
  const std::int32_t field_count = choice.format_code & ~4;
  for (std::string_view sample : {"00:00:00", "8:00 pm", "8:56 am", "12 pm", "3p"}) {
    std::string text(sample);
    const std::string line = FormatTimeLine(text);
    // Without fields the 24-hour clock writes nothing, while the 12-hour clock still starts a
    // line, with no colon in it.
    if (choice.military_mode != 0 && field_count <= 0) {
      FUZZ_CHECK(line.empty());
      continue;
    }
    FUZZ_CHECK(line.starts_with("\r\n"));
    // A colon stands between two fields, so code 6 expects 1; a count above 3, such as 8, still
    // expects 2.
    const std::size_t colons = std::size_t(field_count > 3 ? 2 : field_count > 0 ? field_count - 1 : 0);
    std::size_t seen = 0;
    for (char c : line) seen += c == ':';
    FUZZ_CHECK(seen == colons);
  }
  return 0;
}
