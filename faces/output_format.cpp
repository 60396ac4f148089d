/*
 * Reads what the user typed as a format and builds the converter that writes it. An answer is
 * first tried as a program code, then as a pattern; one without % is translated from LDML letters,
 * so both kinds end in ReadPattern. The caller's format is assigned only on success and is
 * untouched when a message comes back.
 */
#include "output_format.h"

#include <ambrelon/answer.h>

#include "ldml_pattern.h"
#include "messages.h"

namespace ambrelon::faces {

TimeConverter OutputFormat::Converter(const ReadOptions& options) const {
  if (const TimeFormat* format = code()) return TimeConverter(*format, options);
  return TimeConverter(*pattern(), options);
}

std::string ReadOutputFormat(std::string_view answer, OutputFormat& format) {
  if (const std::optional<TimeFormat> code = FormatFromAnswer(answer)) {
    format = OutputFormat(*code);
    return {};
  }
  const std::string named = "format " + Quoted(answer);
  // One % anywhere decides: "HH:%M" is read as strftime and its HH is never translated.
  const bool ldml = answer.find('%') == std::string_view::npos;
  if (ldml && !LooksLikeLdml(answer)) {
    return named + " writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour, or a pattern such as %H:%M";
  }
  LdmlReading translated;
  if (ldml) {
    translated = ReadLdmlPattern(answer);
    if (!translated.error.empty()) return named + ": " + translated.error;
  }
  const PatternReading read = ReadPattern(ldml ? std::string_view(translated.pattern) : answer);
  switch (read.error) {
    case PatternError::kNone:
      // The answer goes along with the pattern, so later messages can quote "HH:mm" rather than
      // its translation.
      format = OutputFormat(*read.pattern, answer);
      return {};
    case PatternError::kUnknownDirective:
      return named + ": unknown directive " + Quoted(read.directive);
    case PatternError::kNoField:
      return named + (ldml ? " writes no field; a pattern needs H, h, m, s, S or a"
                           : " writes no field; a pattern needs %H, %I, %M, %S, %p, %f, %N, %R or %T");
    case PatternError::kTooLong:
      break;
  }
  return named + " is too long";
}

}  // namespace ambrelon::faces
