// The Ambrelon program's own reading, byte for byte: it never refuses a
// time it can guess.
#include "reading_text.h"
#include "time_fields.h"
#include "time_reading.h"

namespace ambrelon::detail {
namespace {

// The first blank, else the first A, else the first P; npos for none.
std::size_t ExactDesignatorStart(std::string_view text) {
  std::size_t first_a = kNone, first_p = kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = Upper(text[i]);
    if (c == ' ') return i;
    if (c == 'A' && first_a == kNone) first_a = i;
    if (c == 'P' && first_p == kNone) first_p = i;
  }
  return first_a != kNone ? first_a : first_p;
}

// The designator from its start on, without its blanks: A or AM, P or PM.
// One it does not know (A.M., XYZ) changes nothing.
Designator ExactDesignator(std::string_view tail) {
  while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
  while (!tail.empty() && tail.back() == ' ') tail.remove_suffix(1);
  if (tail.empty() || tail.size() > 2 || (tail.size() == 2 && Upper(tail[1]) != 'M')) return Designator::kNone;
  switch (Upper(tail[0])) {
    case 'A':
      return Designator::kAm;
    case 'P':
      return Designator::kPm;
    default:
      return Designator::kNone;
  }
}

}  // namespace

ExactReading ReadTimeExact(std::string_view text, std::string_view separator) noexcept {
  const auto reading = [](const Fields& fields, Designator designator, std::size_t designator_at) {
    // The hour as the program's routines report it: "0 am" is hour 12.
    const bool pm = designator == Designator::kPm;
    const int hour = designator == Designator::kAm && fields.values[0] == 0 ? 12 : fields.values[0];
    Written written = Written::kAsMeant;
    const std::optional<TimeOfDay> time = Resolve(fields, designator, Reading::kProgram, &written).time;
    return ExactReading{time, designator_at, hour, pm, written};
  };
  if (IsPlainSeparator(separator)) {
    const Scan scan = ScanFields(text, separator);
    if (scan.stop == text.size()) return reading(scan.fields, Designator::kNone, kNone);
    const std::string_view tail = text.substr(scan.stop);
    if (scan.fields.valid && (tail[0] == ' ' || ExactDesignatorStart(tail) == 0)) {
      return reading(scan.fields, ExactDesignator(tail), scan.stop);
    }
  }
  // The designator is found before the numeric part is checked, so a
  // separator may also be cut off with it.
  const std::size_t designator_at = ExactDesignatorStart(text);
  const Designator designator =
      designator_at == kNone ? Designator::kNone : ExactDesignator(text.substr(designator_at));
  return reading(ReadFields(text.substr(0, designator_at), separator), designator, designator_at);
}

}  // namespace ambrelon::detail
