// What a face writes: an answer as typed at the Ambrelon program's prompt
// ("3M", "7"), or a pattern ("%H:%M", "%I:%M %p").
//
//   OutputFormat format;
//   std::string error = ReadOutputFormat("%H:%M", format);  // empty: read
//   format.Convert("8:00 pm", {}).text.view();              // "20:00"
#pragma once

#include <ambrelon/convert.h>

#include <string>
#include <string_view>
#include <variant>

namespace ambrelon::faces {

class OutputFormat {
 public:
  // 3M: HH:MM:SS on the 24-hour clock.
  OutputFormat() = default;
  explicit OutputFormat(const TimeFormat& code) : form_(code) {}
  explicit OutputFormat(const TimePattern& pattern) : form_(pattern) {}

  // The answer's format, or nullptr for a pattern.
  const TimeFormat* code() const { return std::get_if<TimeFormat>(&form_); }
  const TimePattern* pattern() const { return std::get_if<TimePattern>(&form_); }

  // A converter for a column of texts read with these options.
  TimeConverter Converter(const ReadOptions& options) const;
  Conversion Convert(std::string_view text, const ReadOptions& options) const { return Converter(options).Convert(text); }

 private:
  std::variant<TimeFormat, TimePattern> form_;
};

// An answer the program accepts keeps its meaning ("2%" is code 2); any
// other answer with a % is a pattern. An error message, or empty.
std::string ReadOutputFormat(std::string_view answer, OutputFormat& format);

}  // namespace ambrelon::faces
