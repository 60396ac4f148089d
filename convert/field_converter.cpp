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

namespace {

// A record's quotes as simple as most CSV writers make them: each quoted
// field's quotes at its ends, with no quote or LF between, and no CR in
// the record but before its LF, so that the record ends at its LF. 64-bit
// masks of the record's first 64 bytes, bit i for byte i, from the
// record's start.
struct SimpleQuotes {
  std::uint64_t delimiters;  // those that part fields, not those in quotes
  std::size_t size;          // of the record's text, before its CR LF or LF
  std::size_t newline;       // where its LF is
};

// The record at p's delimiters outside quotes, when its quotes are
// simple and its text and LF lie within 64 bytes and before end; false
// when the scanner must read it.
bool ReadSimpleQuotes(const char* p, const char* end, char delimiter, SimpleQuotes& record) {
  std::uint64_t quotes = 0, delimiters = 0, newlines = 0, returns = 0;
  // A run ends in an LF: bytes past it are never needed.
  for (std::size_t block = 0; newlines == 0; ++block) {
    const char* const at = p + 16 * block;
    if (block == 4 || at >= end) return false;
    const ByteMasks masks = ByteMasks16(at, '\n', '"');
    newlines |= std::uint64_t(masks.first) << (16 * block);
    quotes |= std::uint64_t(masks.second) << (16 * block);
    const ByteMasks more = ByteMasks16(at, delimiter, '\r');
    delimiters |= std::uint64_t(more.first) << (16 * block);
    returns |= std::uint64_t(more.second) << (16 * block);
  }
  const std::size_t newline = std::size_t(std::countr_zero(newlines));
  const std::uint64_t text = (std::uint64_t(1) << newline) - 1;
  record.newline = newline;
  record.size = newline - (newline > 0 && (returns >> (newline - 1) & 1) != 0);
  const std::uint64_t text_end = std::uint64_t(1) << record.size;
  quotes &= text;
  delimiters &= text_end - 1;
  if ((returns & (text_end - 1)) != 0) return false;
  // Bit i: an odd number of quotes at or before byte i, so within a
  // quoted field, from its opening quote to before its closing one.
  std::uint64_t inside = quotes;
  for (int shift = 1; shift < 64; shift *= 2) inside ^= inside << shift;
  if ((inside & text_end) != 0) return false;  // a quote left open
  const std::uint64_t opening = quotes & inside, closing = quotes & ~inside;
  // An opening quote starts a field; a closing one ends it.
  if ((opening & ~(delimiters << 1 | 1)) != 0 || (closing & ~((delimiters | text_end) >> 1)) != 0) return false;
  record.delimiters = delimiters & ~inside;
  return true;
}

}  // namespace

// Copies [from, to) of a PaddedRun in steps of 16 bytes, which its
// padding and the room given allow.
AMBRELON_CONVERT_ALWAYS_INLINE char* CopyInSteps(char* out, const char* from, const char* to) {
  const std::size_t size = std::size_t(to - from);
  std::memcpy(out, from, 16);  // most pieces are short
  for (std::size_t done = 16; done < size; done += 16) std::memcpy(out + done, from + done, 16);
  return out + size;
}

// Runs of records: in CSV, up to one whose quotes may hold a line break.
const char* FieldConverter::Lines(PaddedRun run_of_lines, std::size_t& line) {
  const char* begin = run_of_lines.begin;
  const char* end = run_of_lines.end;
  if (skip_file_) {
    line += std::size_t(std::count(begin, end, '\n'));
    return end;
  }
  const bool csv = settings_.syntax.csv;
  const auto each_record = [&](std::string_view text, bool cr) { RecordOfRun(text, cr, line++); };
  // The run up to the line of the first quote, which goes the general
  // way.
  const auto before_quote = [&] {
    if (!csv) return end;
    const void* const quote = std::memchr(begin, '"', std::size_t(end - begin));
    if (quote == nullptr) return end;
    const void* const newline = memrchr(begin, '\n', std::size_t(static_cast<const char*>(quote) - begin));
    return newline != nullptr ? static_cast<const char*>(newline) + 1 : begin;
  };
  if (header_pending_) {
    const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
    // A header with a quote may span lines.
    if (csv && std::memchr(begin, '"', std::size_t(newline - begin)) != nullptr) return begin;
    const std::string_view line_end = detail::LineEnd(begin, newline);
    each_record(std::string_view(begin, std::size_t(line_end.data() - begin)), line_end.size() == 2);
    begin = newline + 1;
    if (skip_file_) {
      line += std::size_t(std::count(begin, end, '\n'));
      return end;
    }
  }
  // A profile, fields split at blanks that may join, and times that may
  // hold the delimiter go the general way.
  if (profile_ != nullptr || settings_.syntax.delimiter == ' ' || may_hold_delimiter_) {
    end = before_quote();
    detail::EachLine(PaddedRun{begin, end}, each_record);
    return end;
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
  const std::size_t first_line = line;
  if (chosen_ == 1) {
    // One field chosen, the commonest case: each record is looked at from
    // its start, 16 bytes at a time, for its LF (or, in CSV, a quote) and
    // the delimiters around the field.
    const std::size_t before = numbers - 2;  // delimiters before the field
    const char stop_too = csv ? '"' : '\n';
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
    // The chosen field [field, field_end), written after the text not yet
    // copied: false when the general way must write its record.
    const auto convert = [&](const char* field, const char* field_end) {
      if (std::size_t(field - copied) > kInPlace) return false;
      char* const out = CopyInSteps(run.Room(kInPlace + 16 + TimeText::kCapacity), copied, field);
      const MemoResult result = memo.ConvertPaddedOnce(out, std::string_view(field, std::size_t(field_end - field)));
      if (result.status == ConvertStatus::kUnreadable) [[unlikely]] {
        return false;
      }
      missing += result.status == ConvertStatus::kMissing;
      run.Advance(result.end);
      copied = field_end;
      return true;
    };
    // A record the loop leaves: the general way writes it, after the end
    // of the record before.
    const auto leave = [&](const char* record, const char* newline) {
      const char* const stop = newline - (newline[-1] == '\r');
      run.Advance(copy(copied, record));
      run.Commit();
      each_record(std::string_view(record, std::size_t(stop - record)), stop != newline);
      copied = newline + 1;
      ++general;
    };
    // The first LF or quote at or past from: a run ends in an LF.
    const auto next_stop = [](const char* from) {
      std::uint32_t stops;
      for (; (stops = ByteMasks16(from, '\n', '"', '\n').first) == 0; from += 16) {
      }
      return from + std::countr_zero(stops);
    };
    const char* record = begin;
    while (record < end) {
      const char* field = record;
      const char* field_end = nullptr;  // not yet found
      std::size_t passing = before;     // delimiters before the field not yet found
      const char* at = record;
      std::uint32_t stops;
      for (;; at += 16) {
        const ByteMasks masks = ByteMasks16(at, '\n', stop_too, delimiter);
        stops = masks.first;
        // Delimiters past the LF are the next record's.
        std::uint32_t delimiters = stops != 0 ? masks.second & ((stops & -stops) - 1) : masks.second;
        // Those before the field are passed; the next one ends it.
        for (; passing != 0 && delimiters != 0; delimiters &= delimiters - 1, --passing) {
          field = at + 1 + std::size_t(std::countr_zero(delimiters));
        }
        if (delimiters != 0) field_end = at + std::countr_zero(delimiters);
        if (stops != 0) break;
        if (field_end != nullptr) {
          // Past the field only the LF (or a quote) is looked for.
          for (at = field_end; (stops = ByteMasks16(at, '\n', stop_too, '\n').first) == 0; at += 16) {
          }
          break;
        }
      }
      const char* newline = at + std::countr_zero(stops);
      const char* closing;
      if (*newline != '"') {
        if (field_end == nullptr) {
          // A CR before the LF is the record's end: the byte before a run is none.
          field_end = newline - (newline[-1] == '\r');
        }
      } else if (passing == 0 && newline == field && *(closing = next_stop(field + 1)) == '"' &&
                 (closing[1] == delimiter || closing[1] == '\n' || (closing[1] == '\r' && closing[2] == '\n')) &&
                 *(newline = next_stop(closing + 1)) == '\n') {
        // The chosen field quoted, and no other quote in the record: its
        // time lies between its quotes.
        ++field;
        field_end = closing;
      } else {
        // A record with other quotes, read here when they are simple.
        SimpleQuotes quotes;
        if (!ReadSimpleQuotes(record, end, delimiter, quotes)) break;
        newline = record + quotes.newline;
        // The field runs from past the delimiters before it to the next.
        std::uint64_t delimiters = quotes.delimiters;
        field = record;
        for (passing = before; passing != 0 && delimiters != 0; --passing, delimiters &= delimiters - 1) {
          field = record + std::countr_zero(delimiters) + 1;
        }
        field_end = delimiters != 0 ? record + std::countr_zero(delimiters) : record + quotes.size;
        // A quoted time is written between its quotes.
        if (field_end > field && *field == '"') {
          ++field;
          --field_end;
        }
      }
      if (passing == 0 && convert(field, field_end)) {
        ++line;
      } else {
        leave(record, newline);
      }
      record = newline + 1;
    }
    run.Advance(copy(copied, record));
    run.Commit();
    // The general way counts its own; every other record held a time.
    memo.Passed(line - first_line);
    diagnostics_.Converted(line - first_line - general - missing);
    return record;
  }
  end = before_quote();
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
        const MemoResult result = memo.ConvertPaddedOnce(out, std::string_view(field, std::size_t(field_end - field)));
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
  memo.Passed(line - first_line);
  diagnostics_.Converted(converted);
  return end;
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
