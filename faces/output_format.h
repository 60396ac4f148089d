// What a face writes: an answer as typed at the Ambrelon program's prompt
// ("3M", "7"), or a pattern in strftime's directives ("%H:%M", "%I:%M %p")
// or in LDML's letters ("HH:mm", "h:mm a").
//
//   OutputFormat format;
//   std::string error = ReadOutputFormat("%H:%M", format);  // empty: read
//   format.Convert("8:00 pm", {}).text.view();              // "20:00"
//   ReadOutputFormat("hh:mm a", format);                    // format.pattern()->text() == "%I:%M %p"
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
  // written: the pattern as given, where it is not in % directives.
  explicit OutputFormat(const TimePattern& pattern, std::string_view written = {})
      : form_(pattern), written_(written.empty() ? pattern.text() : written) {}

  // The answer's format, or nullptr for a pattern.
  const TimeFormat* code() const { return std::get_if<TimeFormat>(&form_); }
  const TimePattern* pattern() const { return std::get_if<TimePattern>(&form_); }
  // A pattern as it was given, for messages: "HH:mm", not "%H:%M".
  std::string_view written() const { return written_; }

  // A converter for a column of texts read with these options.
  TimeConverter Converter(const ReadOptions& options) const;
  Conversion Convert(std::string_view text, const ReadOptions& options) const { return Converter(options).Convert(text); }

 private:
  std::variant<TimeFormat, TimePattern> form_;
  std::string written_;
};

// An answer the program accepts keeps its meaning ("2%" is code 2); any
// other answer with a % is a strftime pattern, and one without a % but
// with letters an LDML pattern ("HH:mm:ss"). An error message, or empty.
std::string ReadOutputFormat(std::string_view answer, OutputFormat& format);

}  // namespace ambrelon::faces
