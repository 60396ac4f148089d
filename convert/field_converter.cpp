#include "field_converter.h"

#include "always_inline.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace ambrelon_convert {

namespace {

using ambrelon::ConvertStatus;
using ambrelon::TimeText;

// Whether a chosen field of a record split at each blank came out as it
// would not at runs of blanks: empty, or a number that padding put there
// (the day of syslog's "Jul  1") refused in place of the time after it.
bool RanTogether(std::string_view record, const Field& field, const MemoResult& converted, std::size_t number) {
  if (converted.status == ConvertStatus::kMissing) return field.raw.empty() && !record.empty();
  if (converted.status != ConvertStatus::kUnreadable || converted.why != ambrelon::Unreadable::kBareNumber) {
    return false;
  }
  FieldCursor cursor(record.substr(0, std::size_t(field.raw.data() - record.data())), RecordSyntax{' ', false, true});
  std::size_t before = 0;
  for (Field other; cursor.Next(other);) ++before;
  return before + 1 != number;
}

}  // namespace

FieldConverter::FieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics, Profile* profile)
    : settings_(settings), profile_(profile), output_(output), diagnostics_(diagnostics) {}

void FieldConverter::Select(std::size_t number, unsigned char how) {
  if (selected_.size() <= number) selected_.resize(number + 1, 0);
  selected_[number] = std::max(selected_[number], how);
}

void FieldConverter::StartFile(std::string name) {
  name_ = std::move(name);
  // Names mean what each file's own header says.
  selected_.clear();
  open_from_ = 0;
  for (const FieldChoice& field : settings_.fields) {
    if (field.number == 0) continue;
    // A range needs its first field; a record may end before the rest.
    Select(field.number, kRequired);
    if (field.last == FieldChoice::kToTheEnd) {
      open_from_ = open_from_ == 0 ? field.number : std::min(open_from_, field.number);
    } else {
      for (std::size_t number = field.number + 1; number <= field.last; ++number) Select(number, kIfPresent);
    }
  }
  header_pending_ = settings_.header;
  skip_file_ = false;
  held_mark_ = {};
}

void FieldConverter::StartPiece(std::string name, const FieldConverter& first) {
  name_ = std::move(name);
  selected_ = first.selected_;
  open_from_ = first.open_from_;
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
// The least room a run's records are written in: a record that needs more
// than is left goes the general way.
constexpr std::size_t kRecordRoom = kInPlace;

char* Put(char* out, std::string_view text) {
  // An empty view may have no data at all, which memcpy must not see.
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

FieldConverter::After FieldConverter::WordAfter(std::string_view time, std::string_view word) const {
  switch (ambrelon::ReadWordAfterTime(word, read_options_)) {
    case ambrelon::WordAfterTime::kDayPeriod:
      return After::kJoins;
    case ambrelon::WordAfterTime::kLetter: {
      // The program's own rule takes a and p for am and pm, and never
      // refuses a time it can guess.
      if (read_options_.reading == ambrelon::Reading::kProgram) return After::kJoins;
      const std::optional<ambrelon::TimeOfDay> alone = ambrelon::ParseTime(time, read_options_);
      return alone && alone->hour() >= 1 && alone->hour() <= 12 ? After::kRefuses : After::kStays;
    }
    case ambrelon::WordAfterTime::kOther:
      break;
  }
  return After::kStays;
}

void FieldConverter::ConvertRecord(const Record& record) {
  FieldCursor cursor(record.text, settings_.syntax);
  const char* written = record.text.data();
  std::size_t number = 0;
  for (Field field; (open_from_ != 0 || number + 1 < selected_.size()) && cursor.Next(field);) {
    if (!Selected(++number)) continue;
    const std::size_t time_number = number;
    std::string_view content = FieldContent(field, scratch_);
    std::string_view raw = field.raw;
    bool lone_letter = false;
    // Split at blanks, "9:05 pm" is two fields, or more where blanks run
    // together: read them as one time.
    if (settings_.syntax.delimiter == ' ') {
      FieldCursor ahead = cursor;
      Field next;
      std::size_t skipped = 1;
      while (ahead.Next(next) && next.raw.empty() && !next.quoted) ++skipped;
      std::string next_scratch;
      const std::string_view word = FieldContent(next, next_scratch);  // empty when no field is left
      const After after = word.empty() ? After::kStays : WordAfter(content, word);
      if (after != After::kStays) {
        joined_.assign(content).append(" ").append(word);
        content = joined_;
      }
      if (after == After::kJoins) {
        raw = std::string_view(field.raw.data(), std::size_t(next.raw.data() + next.raw.size() - field.raw.data()));
        cursor = ahead;
        number += skipped;
      }
      lone_letter = after == After::kRefuses;
    }
    std::string_view before(written, std::size_t(raw.data() - written));
    if (before.size() > kInPlace) {
      output_.Append(before);
      before = {};
    }
    written = raw.data() + raw.size();
    char* const out = Put(output_.Reserve(before.size() + TimeText::kCapacity + 2), before);
    if (lone_letter) {
      output_.Commit(RefuseField(out, field, content, raw, time_number, record.line, ambrelon::Unreadable::kLoneLetter));
      continue;
    }
    const MemoResult converted = ConvertField(out, field, content, raw, time_number, record.line);
    output_.Commit(converted.end);
    if (splits_at_each_blank_ && RanTogether(record.text, field, converted, time_number)) {
      diagnostics_.BlanksRanTogether();
    }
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
    if (selected_[n] == kRequired) missing.append(missing.empty() ? "" : ", ").append(std::to_string(n));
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
  if (profile_ != nullptr || settings_.syntax.delimiter == ' ' || may_hold_delimiter_ || open_from_ != 0) {
    end = before_quote();
    detail::EachLine(PaddedRun{begin, end}, each_record);
    return end;
  }
  const std::size_t chosen = std::size_t(std::count_if(selected_.begin(), selected_.end(), IsChosen));
  return chosen == 1 ? RecordsInPlace<true>(begin, end, line) : RecordsInPlace<false>(begin, end, line);
}

// Records with no more than plain converted and missing times, written
// whole. The run ends at any other, which the general way reads and
// reports, and at a record whose quotes are not simple. With one field
// chosen (kOneChosen), the field is the last of those numbered.
template <bool kOneChosen>
const char* FieldConverter::RecordsInPlace(const char* begin, const char* end, std::size_t& line) {
  const bool csv = settings_.syntax.csv;
  // What the loop uses is held in locals, which the bytes it writes cannot
  // change.
  const char delimiter = settings_.syntax.delimiter;
  const char quote = csv ? '"' : '\n';  // in CSV, a quote stops a scan too
  const unsigned char* const selected = selected_.data();
  const std::size_t numbers = selected_.size();  // the last chosen one, and 1
  ConversionMemo& memo = memo_;
  memo.RunFrom(0);
  OutputRun run(output_);
  std::size_t records = 0;  // written here
  // Every record written here held its chosen fields, converted or
  // missing: its conversions are counted from these at the end.
  const std::size_t chosen = kOneChosen ? 1 : std::size_t(std::count_if(selected, selected + numbers, IsChosen));
  std::size_t missing = 0;
  // The record of the last missing time, and the count before it: the
  // record left to the general way has its own counted back.
  const char* missing_record = nullptr;
  std::size_t missing_before = 0;
  const StopsAndCounted scan('\n', quote, delimiter);
  // The first LF or quote at or past from: a run ends in an LF.
  const auto next_stop = [&scan](const char* from) {
    std::uint32_t stops;
    for (; (stops = scan.Masks16(from).first) == 0; from += 16) {
    }
    return from + std::countr_zero(stops);
  };
  // Records are written in the run's room, each after the one before; the
  // one that would outgrow it ends the run, and the general way makes more.
  char* out = run.Room(kRecordRoom);
  // Where the text before a field and its time must end.
  const std::uintptr_t fits = std::uintptr_t(run.Limit()) - 16 - TimeText::kCapacity;
  const char* copied = begin;  // the input is written out up to here
  const char* record = begin;
  while (record < end) {
    const char* const record_copied = copied;
    // The field [from, to), written after the text not yet copied; false
    // when the record must go the general way.
    const auto convert = [&](const char* from, const char* to) {
      if (std::uintptr_t(out) + std::size_t(from - copied) > fits) return false;
      const MemoResult result = memo.ConvertPaddedOnce(
          CopyInSteps(out, copied, from), std::string_view(from, std::size_t(to - from)), records * chosen);
      if (result.status != ConvertStatus::kConverted) [[unlikely]] {
        if (result.status == ConvertStatus::kUnreadable) return false;
        if (missing_record != record) {
          missing_record = record;
          missing_before = missing;
        }
        ++missing;
      }
      out = result.end;
      copied = to;
      return true;
    };
    // The fields in turn, each ended by a delimiter, the record's end or,
    // in CSV, its closing quote; the delimiters and stops (LFs and quotes)
    // of the 16 bytes at at are taken from masks, the delimiters up to the
    // first stop.
    const char* field = record;
    std::size_t number = 1;
    const char* at;
    std::uint32_t delimiters, stops;
    const auto load = [&](const char* from) {
      at = from;
      const ByteMasks masks = scan.Masks16(at);
      stops = masks.first;
      delimiters = stops != 0 ? masks.second & ((stops & -stops) - 1) : masks.second;
    };
    load(record);
    const char* newline;  // the record's LF; null when it goes the general way
    for (;;) {
      const char* content = field;  // the field without its quotes
      const char* field_end;        // and its end
      const char* next = nullptr;   // where the next field starts, if one does
      if (delimiters != 0) {
        field_end = at + std::countr_zero(delimiters);
        delimiters &= delimiters - 1;
        next = field_end + 1;
      } else if (stops == 0) {
        load(at + 16);
        continue;
      } else if (const char* const stop = at + std::countr_zero(stops); *stop == '\n') {
        newline = stop;
        field_end = newline - (newline[-1] == '\r');  // the byte before a run is no CR
      } else {
        // A quote, simple when it opens its field and closes it before a
        // delimiter or the record's end, with no LF or quote between.
        const char* const closing = stop == field ? next_stop(stop + 1) : stop;
        const char after = closing[1];
        if (closing == stop || *closing != '"' ||
            (after != delimiter && after != '\n' && !(after == '\r' && closing[2] == '\n'))) {
          newline = nullptr;
          break;
        }
        content = field + 1;
        field_end = closing;
        if (after == delimiter) {
          next = closing + 2;
          load(next);
        } else {
          newline = closing + 1 + (after == '\r');
        }
      }
      if (number + 1 == numbers && next != nullptr) {
        // The last chosen field: after it only the record's end is looked
        // for, unless a quote comes first. Found before the field is
        // converted, so that little is kept across the conversion.
        if (const char* const stop = next_stop(next); *stop == '\n') {
          newline = convert(content, field_end) ? stop : nullptr;
          break;
        }
      }
      if ((kOneChosen ? number + 1 == numbers : number < numbers && selected[number]) &&
          !convert(content, field_end)) {
        newline = nullptr;
        break;
      }
      if (next == nullptr) {
        // A chosen field past the record's last is missing, which the
        // general way reports.
        if (number + 1 < numbers) newline = nullptr;
        break;
      }
      field = next;
      ++number;
    }
    if (newline == nullptr) {
      // What was written of the record is dropped.
      if (missing_record == record) missing = missing_before;
      copied = record_copied;
      break;
    }
    run.Advance(out);
    ++records;
    record = newline + 1;
  }
  // And the text after the last field written.
  run.Commit();
  output_.Append(std::string_view(copied, std::size_t(record - copied)));
  line += records;
  memo.Passed(records * chosen);
  diagnostics_.Converted(records * chosen - missing);
  return record;
}

MemoResult FieldConverter::ConvertField(char* out, const Field& field, std::string_view content, std::string_view raw,
                                        std::size_t number, std::size_t line) {
  if (profile_ != nullptr) {
    profile_->Add(content, line);
    return {out, ConvertStatus::kConverted, {}};
  }
  // A quoted field's time goes after its opening quote.
  char* const text = field.quoted ? out + 1 : out;
  const auto converted = memo_.ConvertTo(text, content);
  if (converted.status == ConvertStatus::kUnreadable) {
    return {RefuseField(out, field, content, raw, number, line, converted.why), converted.status, converted.why};
  }
  if (converted.status != ConvertStatus::kMissing) diagnostics_.Converted();
  return {Written(out, field, std::string_view(text, std::size_t(converted.end - text))), converted.status, {}};
}

char* FieldConverter::RefuseField(char* out, const Field& field, std::string_view shown, std::string_view raw,
                                  std::size_t number, std::size_t line, ambrelon::Unreadable why) {
  if (profile_ != nullptr) {
    profile_->AddUnreadable(why, line);
    return out;
  }
  diagnostics_.Converted();
  Unreadable(shown, number, line, why);
  if (!settings_.keep) return Written(out, field, {});
  // The field as it came, which may be longer than the room for a time.
  output_.Commit(out);
  output_.Append(raw);
  return output_.Reserve(0);
}

char* FieldConverter::Written(char* out, const Field& field, std::string_view result) {
  // Quoted when its field was, or when it holds the delimiter ("8:00 pm"
  // split at blanks) in CSV, as it then must be.
  if (field.quoted) {
    out[0] = '"';
    out[result.size() + 1] = '"';
    return out + result.size() + 2;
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
                              Why(content, read_options_, why));
}

}  // namespace ambrelon_convert
