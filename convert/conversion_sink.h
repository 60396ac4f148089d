// What the conversion's sinks, of lines and of fields alike, convert with
// and write to: the settings, the memo of their converter, the output,
// the diagnostics and the file's name.
//
//   class LineConversion : ConversionSink { ... };  // memo_.ConvertTo(out, text), then output_
#pragma once

#include <string>

#include "conversion_memo.h"
#include "diagnostics.h"
#include "options.h"
#include "output.h"

namespace ambrelon_convert {

class ConversionSink {
 protected:
  // name is the file's, as the sink's converter holds it.
  ConversionSink(const Settings& settings, Output& output, Diagnostics& diagnostics, const std::string& name)
      : settings_(settings), output_(output), diagnostics_(diagnostics), name_(name) {}

  const Settings& settings_;
  ConversionMemo memo_{settings_.Converter()};
  Output& output_;
  Diagnostics& diagnostics_;
  const std::string& name_;
};

}  // namespace ambrelon_convert
