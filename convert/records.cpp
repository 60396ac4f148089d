#include "convert/records.h"

#include <cstring>

namespace ambrelon {

RecordEnd FindRecordEnd(const char* begin, const char* end, RecordSyntax syntax) {
  const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
  if (!syntax.csv) return {newline, false};
  // Most records hold no quote: their end is their first LF.
  const char* const limit = newline != nullptr ? newline : end;
  if (std::memchr(begin, '"', std::size_t(limit - begin)) == nullptr) return {newline, false};
  bool field_start = true;
  for (const char* p = begin; p < end; ++p) {
    if (field_start && *p == '"') {
      // A quoted field ends at a quote that is not doubled.
      for (++p;; p += 2) {
        p = static_cast<const char*>(std::memchr(p, '"', std::size_t(end - p)));
        if (p == nullptr || p + 1 == end) return {nullptr, true};  // the next byte decides
        if (p[1] != '"') break;
      }
      field_start = false;
      continue;
    }
    if (*p == '\n') return {p, true};
    field_start = *p == syntax.delimiter;
  }
  return {nullptr, true};
}

std::string_view FieldContent(const Field& field, std::string& scratch) {
  if (!field.quoted) return field.raw;
  std::string_view inner = field.raw.substr(1);
  const std::size_t close = [&] {
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] != '"') continue;
      if (i + 1 < inner.size() && inner[i + 1] == '"') {
        ++i;
      } else {
        return i;
      }
    }
    return inner.size();
  }();
  const std::string_view quoted = inner.substr(0, close);
  // Text after the closing quote is taken as it stands, as readers of
  // loose CSV do.
  const std::string_view after = close < inner.size() ? inner.substr(close + 1) : std::string_view();
  if (quoted.find('"') == std::string_view::npos && after.empty()) return quoted;
  scratch.clear();
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    scratch.push_back(quoted[i]);
    if (quoted[i] == '"') ++i;
  }
  scratch.append(after);
  return scratch;
}

bool FieldCursor::Next(Field& field) {
  if (done_) return false;
  const std::size_t begin = position_;
  std::size_t end = begin;
  field.quoted = syntax_.csv && begin < record_.size() && record_[begin] == '"';
  if (field.quoted) {
    for (end = begin + 1; end < record_.size(); ++end) {
      if (record_[end] != '"') continue;
      if (end + 1 < record_.size() && record_[end + 1] == '"') {
        ++end;
      } else {
        ++end;
        break;
      }
    }
  }
  // Fields are short: a plain look beats a call.
  while (end < record_.size() && record_[end] != syntax_.delimiter) ++end;
  field.raw = record_.substr(begin, end - begin);
  done_ = end == record_.size();
  position_ = done_ ? end : end + 1;
  return true;
}

}  // namespace ambrelon
