// TextToNumber, then RoundToLong and FormatNumber on what it gives.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "float_env.h"
#include "number.h"

namespace {

using namespace ambrelon::detail;

bool IsDecimalText(const std::string& text, std::size_t min_digits) {
  const std::size_t digits_from = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() - digits_from < min_digits) return false;
  for (std::size_t i = digits_from; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadFloatingPointSettings();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long double value = TextToNumber(text);
  FUZZ_CHECK(std::isfinite(value));

  const std::int32_t rounded = RoundToLong(value);
  if (rounded != INT32_MIN) {
    FUZZ_CHECK(std::fabs(value - rounded) <= 0.5L);
    if (std::fabs(value - rounded) == 0.5L) FUZZ_CHECK(rounded % 2 == 0);
    // Under "00" an integer is its decimal digits, padded to two.
    std::string digits = std::to_string(rounded < 0 ? -std::int64_t(rounded) : std::int64_t(rounded));
    if (digits.size() < 2) digits.insert(0, "0");
    if (rounded < 0) digits.insert(0, "-");
    FUZZ_CHECK(FormatNumber((long double)rounded, "00") == digits);
  } else {
    // Only what rounds outside the range, or to -2147483648 itself.
    FUZZ_CHECK(!(value > -2147483647.5L && value < 2147483647.5L));
  }

  // Masks of zeros give digits only, never fewer than the mask has.
  for (std::string_view mask : {"0", "00", "000000"}) {
    const std::string formatted = FormatNumber(value, mask);
    FUZZ_CHECK(IsDecimalText(formatted, mask.size()));
    if (formatted[0] == '-') FUZZ_CHECK(formatted.find_first_not_of("-0") != std::string::npos);
  }

  // A start position past the front reads the same as the text without it.
  if (size > 1) FUZZ_CHECK(TextToNumber(text, 2) == TextToNumber(text.substr(1)));
  return 0;
}
