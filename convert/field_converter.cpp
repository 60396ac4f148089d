#include "field_converter.h"

#include "always_inline.h"

#include <algorithm>
#include <cstring>

namespace ambrelon_convert {

namespace {

using ambrelon::ConvertStatus;
using ambrelon::TimeText;

// am or pm on its own, as a log split at blanks leaves it: a, p, am, pm,
// a.m., p.m., in any case.
bool IsDesignatorAlone(std::string_view text) {
  if (text.empty() || text.size() > 4) return false;
  const char first = char(text[0] | 0x20);
  if (first != 'a' && first != 'p') return false;
  const std::string_view rest = text.substr(1);
  return rest.empty() || rest == "m" || rest == "M" || rest == ".m." || rest == ".M.";
}

}  // namespace

FieldConverter::FieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics, Profile* profile)
    : settings_(settings), profile_(profile), output_(output), diagnostics_(diagnostics) {}

void FieldConverter::Select(std::size_t number) {
  if (selected_.size() <= number) selected_.resize(number + 1, 0);
  chosen_ += selected_[number] == 0;
  selected_[number] = 1;
}

void FieldConverter::StartFile(std::string name) {
  name_ = std::move(name);
  // Names mean what each file's own header says.
  selected_.clear();
  chosen_ = 0;
  for (const FieldChoice& field : settings_.fields) {
    if (field.number != 0) Select(field.number);
  }
  header_pending_ = settings_.header;
  skip_file_ = false;
  held_mark_ = {};
}

void FieldConverter::StartPiece(std::string name, const FieldConverter& first) {
  name_ = std::move(name);
  selected_ = first.selected_;
  chosen_ = first.chosen_;
  header_pending_ = false;
  skip_file_ = first.skip_file_;
  held_mark_ = {};
}

void FieldConverter::ByteOrderMark(std::string_view mark) {
  if (header_pending_) {
    held_mark_ = mark;
  } else {
    output_.Append(mark);
  }
}

void FieldConverter::WholeRecord(const Record& record) {
  if (skip_file_) return;
  if (header_pending_) {
    header_pending_ = false;
    if (!SelectByHeader(record)) {
      skip_file_ = true;
      return;
    }
    output_.Append(held_mark_);
    output_.Append(record.text);
    output_.Append(record.end);
    return;
  }
  ConvertRecord(record);
}

void FieldConverter::LongRecordPiece(std::string_view piece) {
  if (skip_file_) return;
  if (header_pending_) {
    header_pending_ = false;
    skip_file_ = true;
    diagnostics_.ReportAt(name_, 1, "the header is longer than " + std::to_string(kMaxRecord) + " bytes", kTrouble);
    return;
  }
  output_.Append(piece);
}

void FieldConverter::LongRecordEnd(const Record& end) {
  if (skip_file_) return;
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_, end.line,
                          std::string(ambrelon::Describe(ambrelon::Unreadable::kTooLong)) + ": longer than " +
                              std::to_string(kMaxRecord) + " bytes; copied as it came");
}

// Names are matched as given, case and all, with the blanks around an
// unquoted name ignored; numbers need no header.
bool FieldConverter::SelectByHeader(const Record& header) {
  std::vector<std::string> names;
  FieldCursor cursor(header.text, settings_.syntax);
  for (Field field; cursor.Next(field);) {
    const std::string_view content = FieldContent(field, scratch_);
    names.emplace_back(field.quoted ? content : TrimBlanks(content));
  }
  for (const FieldChoice& wanted : settings_.fields) {
    if (wanted.number != 0) continue;
    const auto found = std::find(names.begin(), names.end(), wanted.name);
    if (found != names.end()) {
      Select(std::size_t(found - names.begin()) + 1);
      continue;
    }
    std::string known;
    for (const std::string& name : names) known.append(known.empty() ? "" : ", ").append(Quoted(name));
    diagnostics_.ReportAt(name_, header.line,
                          "no field " + Quoted(wanted.name) + " in the header, whose fields are " + known +
                              "; nothing of this file is written",
                          kTrouble);
    return false;
  }
  return true;
}

namespace {

// Text before a converted field is written in place up to this size;
// longer text goes through Output::Append.
constexpr std::size_t kInPlace = std::size_t(1) << 14;

char* Put(char* out, std::string_view text) {
  // An empty view may have no data at all, which memcpy must not see.
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

void FieldConverter::ConvertRecord(const Record& record) {
  FieldCursor cursor(record.text, settings_.syntax);
  const char* written = record.text.data();
  std::size_t number = 0;
  for (Field field; number + 1 < selected_.size() && cursor.Next(field);) {
    if (!selected_[++number]) continue;
    const std::size_t time_number = number;
    std::string_view content = FieldContent(field, scratch_);
    std::string_view raw = field.raw;
    // Split at blanks, "9:05 pm" is two fields: read them as one time.
    if (settings_.syntax.delimiter == ' ') {
      FieldCursor ahead = cursor;
      Field next;
      std::string next_scratch;
      if (ahead.Next(next) && IsDesignatorAlone(FieldContent(next, next_scratch))) {
        std::string both(content);
        both.append(" ").append(FieldContent(next, next_scratch));
        joined_ = std::move(both);
        content = joined_;
        raw = std::string_view(field.raw.data(), std::size_t(next.raw.data() + next.raw.size() - field.raw.data()));
        cursor = ahead;
        ++number;
      }
    }
    std::string_view before(written, std::size_t(raw.data() - written));
    if (before.size() > kInPlace) {
      output_.Append(before);
      before = {};
    }
    written = raw.data() + raw.size();
    char* const out = output_.Reserve(before.size() + TimeText::kCapacity + 2);
    output_.Commit(ConvertField(Put(out, before), field, content, raw, time_number, record.line));
  }
  const std::string_view after(written, std::size_t(record.text.data() + record.text.size() - written));
  if (after.size() > kInPlace) {
    output_.Append(after);
    output_.Append(record.end);
  } else {
    output_.Commit(Put(Put(output_.Reserve(after.size() + record.end.size()), after), record.end));
  }

  if (number + 1 < selected_.size()) WithoutFields(number, record.line);
}

void FieldConverter::WithoutFields(std::size_t fields, std::size_t line) {
  std::string missing;
  for (std::size_t n = fields + 1; n < selected_.size(); ++n) {
    if (selected_[n]) missing.append(missing.empty() ? "" : ", ").append(std::to_string(n));
  }
  if (!missing.empty()) diagnostics_.WithoutField(name_, line, "no field " + missing);
}

void FieldConverter::RecordOfRun(std::string_view text, bool cr, std::size_t line) {
  WholeRecord(Record{text, cr ? std::string_view("\r\n") : std::string_view("\n"), false, line});
}

// Copies [from, to) of a PaddedRun in steps of 16 bytes, which its
// padding and the room given allow.
AMBRELON_CONVERT_ALWAYS_INLINE char* CopyInSteps(char* out, const char* from, const char* to) {
  const std::size_t size = std::size_t(to - from);
  std::memcpy(out, from, 16);  // most pieces are short
  for (std::size_t done = 16; done < size; done += 16) std::memcpy(out + done, from + done, 16);
  return out + size;
}

// Runs of records without quotes.
void FieldConverter::Lines(PaddedRun run_of_lines, std::size_t& line) {
  const char* begin = run_of_lines.begin;
  const char* const end = run_of_lines.end;
  if (skip_file_) {
    line += std::size_t(std::count(begin, end, '\n'));
    return;
  }
  const auto each_record = [&](std::string_view text, bool cr) { RecordOfRun(text, cr, line++); };
  if (header_pending_) {
    const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
    const std::string_view line_end = detail::LineEnd(begin, newline);
    each_record(std::string_view(begin, std::size_t(line_end.data() - begin)), line_end.size() == 2);
    begin = newline + 1;
    if (skip_file_) {
      line += std::size_t(std::count(begin, end, '\n'));
      return;
    }
  }
  // A profile, fields split at blanks that may join, and times that may
  // hold the delimiter go the general way.
  if (profile_ != nullptr || settings_.syntax.delimiter == ' ' || may_hold_delimiter_) {
    detail::EachLine(PaddedRun{begin, end}, each_record);
    return;
  }
  // Records with no more than plain converted and missing times are
  // written here whole; any other is left to the general way, which
  // reports it. What the loop uses is held in locals, which the bytes it
  // writes cannot change.
  const char delimiter = settings_.syntax.delimiter;
  const unsigned char* const selected = selected_.data();
  const std::size_t numbers = selected_.size();  // the last chosen one, and 1
  ConversionMemo& memo = memo_;
  OutputRun run(output_);
  if (chosen_ == 1) {
    // One field chosen, the commonest case: each record is looked at from
    // its start, 16 bytes at a time, for its LF and the delimiters around
    // the field.
    const std::size_t before = numbers - 2;  // delimiters before the field
    const std::size_t first_line = line;
    std::size_t general = 0, missing = 0;  // records the loop did not convert
    // Copies [from, to) of the input, through the output's own calls when long.
    const auto copy = [&](const char* from, const char* to) {
      const std::size_t size = std::size_t(to - from);
      if (size <= kInPlace) return CopyInSteps(run.Room(size + 16), from, to);
      run.Commit();
      output_.Append(std::string_view(from, size));
      return run.Room(0);
    };
    const char* copied = begin;  // the input is written out up to here
    for (const char* record = begin; record < end;) {
      const char* field = record;
      const char* field_end = nullptr;  // not yet found
      std::size_t passing = before;     // delimiters before the field not yet found
      const char* at = record;
      std::uint32_t lfs;
      for (;; at += 16) {
        const ByteMasks masks = ByteMasks16(at, '\n', delimiter);
        lfs = masks.first;
        // Delimiters past the LF are the next record's.
        std::uint32_t delimiters = lfs != 0 ? masks.second & ((lfs & -lfs) - 1) : masks.second;
        // Those before the field are passed; the next one ends it.
        for (; passing != 0 && delimiters != 0; delimiters &= delimiters - 1, --passing) {
          field = at + 1 + std::size_t(std::countr_zero(delimiters));
        }
        if (delimiters != 0) field_end = at + std::countr_zero(delimiters);
        if (lfs != 0) break;
        if (field_end != nullptr) {
          // Past the field only the LF is looked for.
          for (at = field_end; (lfs = ByteMask16(at, '\n')) == 0; at += 16) {
          }
          break;
        }
      }
      const char* const newline = at + std::countr_zero(lfs);
      // A CR before the LF is the record's end: the byte before a run is none.
      const auto stop = [newline] { return newline - (newline[-1] == '\r'); };
      if (field_end == nullptr) field_end = stop();
      // The text from the last field written to this one is copied in one
      // piece: the end of the record before, and the start of this one.
      const std::size_t piece = std::size_t(field - copied);
      bool plain = false;
      if (passing == 0 && piece <= kInPlace) {
        char* const out = CopyInSteps(run.Room(kInPlace + 16 + TimeText::kCapacity), copied, field);
        const MemoResult result = memo.ConvertPadded(out, std::string_view(field, std::size_t(field_end - field)));
        plain = result.status == ConvertStatus::kConverted;
        if (result.status == ConvertStatus::kMissing) [[unlikely]] {
          plain = true;
          ++missing;
        }
        if (plain) {
          run.Advance(result.end);
          copied = field_end;
          ++line;
        }
      }
      // A chosen field missing or unreadable is reported the general way,
      // after the end of the record before.
      if (!plain) [[unlikely]] {
        run.Advance(copy(copied, record));
        run.Commit();
        each_record(std::string_view(record, std::size_t(stop() - record)), stop() != newline);
        copied = newline + 1;
        ++general;
      }
      record = newline + 1;
    }
    run.Advance(copy(copied, end));
    run.Commit();
    // The general way counts its own; every other record held a time.
    diagnostics_.Converted(line - first_line - general - missing);
    return;
  }
  const std::size_t time_room = chosen_ * TimeText::kCapacity;
  std::size_t converted = 0;
  detail::EachLine(PaddedRun{begin, end}, [&](std::string_view text, bool cr) {
    const char* const record_end = text.data() + text.size() + cr + 1;
    if (text.size() <= kInPlace) {
      char* out = run.Room(text.size() + 2 + 32 + time_room);
      const char* written = text.data();  // copied out up to here
      const char* field = text.data();
      const char* const stop = text.data() + text.size();
      std::size_t number = 1, times = 0;
      // Each field ends at the next delimiter, found 16 bytes at a time,
      // or at the record's end.
      const auto take = [&](const char* field_end) {
        if (!selected[number]) return true;
        out = CopyInSteps(out, written, field);
        const MemoResult result = memo.ConvertPadded(out, std::string_view(field, std::size_t(field_end - field)));
        if (result.status == ConvertStatus::kUnreadable) return false;
        times += result.status == ConvertStatus::kConverted;
        out = result.end;
        written = field_end;
        return true;
      };
      bool plain = true;
      for (const char* at = field; plain && number < numbers && at < stop; at += 16) {
        for (std::uint32_t delimiters = Before(ByteMask16(at, delimiter), at, stop); delimiters != 0;
             delimiters &= delimiters - 1) {
          const char* const field_end = at + std::countr_zero(delimiters);
          plain = take(field_end);
          field = field_end + 1;
          if (!plain || ++number == numbers) break;
        }
      }
      // A chosen field missing is reported the general way.
      if (plain && number < numbers) plain = number + 1 == numbers && take(stop);
      if (plain) {
        run.Advance(CopyInSteps(out, written, record_end));
        converted += times;
        ++line;
        return;
      }
    }
    run.Commit();
    each_record(text, cr);
  });
  run.Commit();
  diagnostics_.Converted(converted);
}

char* FieldConverter::ConvertField(char* out, const Field& field, std::string_view content, std::string_view raw,
                                   std::size_t number, std::size_t line) {
  if (profile_ != nullptr) {
    profile_->Add(content, line);
    return out;
  }
  // A quoted field's time goes after its opening quote.
  char* const text = field.quoted ? out + 1 : out;
  const auto converted = memo_.ConvertTo(text, content);
  const std::string_view result(text, std::size_t(converted.end - text));
  if (converted.status != ConvertStatus::kMissing) diagnostics_.Converted();
  if (converted.status == ConvertStatus::kUnreadable) {
    Unreadable(content, number, line, converted.why);
    if (settings_.keep) {
      // The field as it came, which may be longer than the room for a time.
      output_.Commit(out);
      output_.Append(raw);
      return output_.Reserve(0);
    }
  }
  // Quoted when its field was, or when it holds the delimiter ("8:00 pm"
  // split at blanks) in CSV, as it then must be.
  if (field.quoted) {
    out[0] = '"';
    text[result.size()] = '"';
    return text + result.size() + 1;
  }
  if (may_hold_delimiter_ && result.find(settings_.syntax.delimiter) != std::string_view::npos) {
    std::memmove(out + 1, out, result.size());
    out[0] = '"';
    out[result.size() + 1] = '"';
    return out + result.size() + 2;
  }
  return out + result.size();
}

void FieldConverter::Unreadable(std::string_view content, std::size_t number, std::size_t line,
                                ambrelon::Unreadable why) {
  diagnostics_.Unreadable(name_, line,
                          "field " + std::to_string(number) + ": unreadable time " + Quoted(content) +
                              Why(content, settings_.ReadOptions(), why));
}

}  // namespace ambrelon_convert
