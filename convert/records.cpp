#include "records.h"

#include <cstring>

namespace ambrelon_convert {

namespace {

const char* Find(const char* begin, const char* end, char c) {
  return static_cast<const char*>(std::memchr(begin, c, std::size_t(end - begin)));
}

}  // namespace

const char* RecordScanner::FindEnd(const char* begin, const char* end) {
  if (begin == end) return nullptr;
  const char* const newline = Find(begin, end, '\n');
  if (!syntax_.csv) return newline;
  // Most records hold no quote: their end is their first LF.
  const char* const limit = newline != nullptr ? newline : end;
  if ((state_ == State::kFieldStart || state_ == State::kInField) && Find(begin, limit, '"') == nullptr) {
    if (newline == nullptr) state_ = end[-1] == syntax_.delimiter ? State::kFieldStart : State::kInField;
    return newline;
  }
  for (const char* p = begin; p < end; ++p) {
    switch (state_) {
      case State::kInQuotes:
        // Inside quotes only a quote matters.
        p = Find(p, end, '"');
        if (p == nullptr) return nullptr;
        state_ = State::kQuoteInQuotes;
        continue;
      case State::kQuoteInQuotes:
        // A doubled quote stands for one; any other byte follows the
        // closing quote as part of the field, as lenient readers take it.
        if (*p == '"') {
          state_ = State::kInQuotes;
          continue;
        }
        state_ = State::kInField;
        break;
      case State::kFieldStart:
        if (*p == '"') {
          state_ = State::kInQuotes;
          quoted_ = true;
          continue;
        }
        state_ = State::kInField;
        break;
      case State::kInField:
        // Within a field only its end matters.
        while (p < end && *p != syntax_.delimiter && *p != '\n') ++p;
        if (p == end) return nullptr;
        break;
    }
    if (*p == '\n') return p;
    if (*p == syntax_.delimiter) state_ = State::kFieldStart;
  }
  return nullptr;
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
  if (syntax_.blanks) return NextAfterBlanks(field);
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

// As awk splits by default: a record of blanks alone has no field.
bool FieldCursor::NextAfterBlanks(Field& field) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = position_;
  while (begin < record_.size() && blank(record_[begin])) ++begin;
  if (begin == record_.size()) {
    done_ = true;
    return false;
  }
  std::size_t end = begin + 1;
  while (end < record_.size() && !blank(record_[end])) ++end;
  field.raw = record_.substr(begin, end - begin);
  field.quoted = false;
  position_ = end;
  return true;
}

}  // namespace ambrelon_convert
