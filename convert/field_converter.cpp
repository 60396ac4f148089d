#include "field_converter.h"

#include <algorithm>
#include <cstring>

#include "field_run.h"
#include "word_after.h"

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

template <FieldSink Sink>
BasicFieldConverter<Sink>::BasicFieldConverter(const Settings& settings, Output& output, Diagnostics& diagnostics)
    : settings_(settings), output_(output), diagnostics_(diagnostics), sink_(settings, output, diagnostics, name_) {}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::StartFile(std::string name) {
  name_ = std::move(name);
  // Names mean what each file's own header says.
  selection_ = FieldSelection(settings_.fields);
  header_pending_ = settings_.header;
  skip_file_ = false;
  held_mark_ = {};
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::StartPiece(std::string name, const BasicFieldConverter& first) {
  name_ = std::move(name);
  selection_ = first.selection_;
  header_pending_ = false;
  skip_file_ = first.skip_file_;
  held_mark_ = {};
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::ByteOrderMark(std::string_view mark) {
  if (header_pending_) {
    held_mark_ = mark;
  } else {
    output_.Append(mark);
  }
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::WholeRecord(const Record& record) {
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

template <FieldSink Sink>
void BasicFieldConverter<Sink>::LongRecordPiece(std::string_view piece) {
  if (skip_file_) return;
  if (header_pending_) {
    header_pending_ = false;
    skip_file_ = true;
    diagnostics_.ReportAt(name_, 1, message::LongHeader(), kTrouble);
    return;
  }
  output_.Append(piece);
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::LongRecordEnd(const Record& end) {
  if (skip_file_) return;
  output_.Append(end.end);
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_, end.line, message::LongRecord());
}

// Names are matched as given, case and all, with the blanks around an
// unquoted name ignored; numbers need no header.
template <FieldSink Sink>
bool BasicFieldConverter<Sink>::SelectByHeader(const Record& header) {
  std::vector<std::string> names;
  FieldCursor cursor(header.text, settings_.syntax);
  for (Field field; cursor.Next(field);) {
    const std::string_view content = FieldContent(field, scratch_);
    names.emplace_back(field.quoted ? content : TrimBlanks(content));
  }
  const FieldChoice* const lacking = selection_.ChooseNames(settings_.fields, names);
  if (lacking == nullptr) return true;
  diagnostics_.ReportAt(name_, header.line, message::HeaderWithout(lacking->name, names), kTrouble);
  return false;
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::ConvertRecord(const Record& record) {
  FieldCursor cursor(record.text, settings_.syntax);
  const char* written = record.text.data();
  std::size_t number = 0;
  for (Field field; selection_.ChosenAfter(number) && cursor.Next(field);) {
    if (!selection_.Chosen(++number)) continue;
    const std::size_t time_number = number;
    // Split at blanks, "9:05 pm" is two fields, or more where blanks run
    // together: read them as one time, with the date fields around it
    // where dates are read; a mark stuck to its end stays.
    const bool at_blanks = settings_.syntax.delimiter == ' ';
    const std::size_t whole = field.raw.size();
    if (at_blanks) field = WithoutTrailingMark(field);
    // A mark ends the time: no word or year after it joins.
    const bool marked = field.raw.size() != whole;
    TimeAndWord time{FieldContent(field, scratch_), field.raw};
    if (at_blanks) {
      if (!marked) time = JoinWordAfter(cursor, field, time.content, read_options_, joined_);
      if (read_options_.dates != ambrelon::DatePolicy::kRefuse) {
        time = JoinDateAround(cursor, std::string_view(written, std::size_t(time.raw.data() - written)), time,
                              read_options_, !marked, dated_);
      }
      number += time.fields;
    }
    // Room for a quoted time after the text before it.
    char* const out =
        output_.ReserveAfter(std::string_view(written, std::size_t(time.raw.data() - written)), TimeText::kCapacity + 2);
    written = time.raw.data() + time.raw.size();
    output_.Commit(time.refused ? sink_.Refuse(out, field, time.content, time.raw, time_number, record.line,
                                              ambrelon::Unreadable::kLoneLetter)
                               : sink_.Take(out, field, time.content, time.raw, time_number, record));
  }
  const std::string_view after(written, std::size_t(record.text.data() + record.text.size() - written));
  char* const out = output_.ReserveAfter(after, record.end.size());
  // An empty end may have no data at all, which memcpy must not see.
  if (!record.end.empty()) std::memcpy(out, record.end.data(), record.end.size());
  output_.Commit(out + record.end.size());

  if (number + 1 < selection_.Numbers()) WithoutFields(number, record.line);
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::WithoutFields(std::size_t fields, std::size_t line) {
  const std::string missing = selection_.Missing(fields);
  if (!missing.empty()) diagnostics_.WithoutField(name_, line, message::WithoutFields(missing));
}

template <FieldSink Sink>
void BasicFieldConverter<Sink>::RecordOfRun(std::string_view text, bool cr, std::size_t line) {
  WholeRecord(Record{text, cr ? std::string_view("\r\n") : std::string_view("\n"), false, line});
}

template <FieldSink Sink>
const char* BasicFieldConverter<Sink>::Lines(PaddedRun run_of_lines, std::size_t& line) {
  const char* begin = run_of_lines.begin;
  const char* end = run_of_lines.end;
  if (skip_file_) {
    line += std::size_t(std::count(begin, end, '\n'));
    return end;
  }
  const bool csv = settings_.syntax.csv;
  if (header_pending_) {
    const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
    // A header with a quote may span lines.
    if (csv && std::memchr(begin, '"', std::size_t(newline - begin)) != nullptr) return begin;
    const std::string_view line_end = detail::LineEnd(begin, newline);
    RecordOfRun(std::string_view(begin, std::size_t(line_end.data() - begin)), line_end.size() == 2, line++);
    begin = newline + 1;
    if (skip_file_) {
      line += std::size_t(std::count(begin, end, '\n'));
      return end;
    }
  }
  // A sink that takes runs takes them, unless fields split at blanks may
  // join, its times may need quotes or a range runs to the last field.
  if constexpr (Sink::kTakesRuns) {
    if (settings_.syntax.delimiter != ' ' && !sink_.MayAddQuotes() && !selection_.ToTheEnd()) {
      return sink_.Run(begin, end, line, selection_);
    }
  }
  // The rest go the general way, up to the line of the first quote, which
  // may open a record of many lines.
  if (const void* const quote = csv ? std::memchr(begin, '"', std::size_t(end - begin)) : nullptr) {
    const void* const newline = memrchr(begin, '\n', std::size_t(static_cast<const char*>(quote) - begin));
    end = newline != nullptr ? static_cast<const char*>(newline) + 1 : begin;
  }
  detail::EachLine(PaddedRun{begin, end}, [&](std::string_view text, bool cr) { RecordOfRun(text, cr, line++); });
  return end;
}

char* FieldConversion::Take(char* out, const Field& field, std::string_view content, std::string_view raw,
                            std::size_t number, const Record& record) {
  if (field.unclosed) return UnclosedField(out, field, number, record);
  const MemoResult converted = ConvertField(out, field, content, raw, number, record.line);
  if (splits_at_each_blank_ && RanTogether(record.text, field, converted, number)) diagnostics_.BlanksRanTogether();
  return converted.end;
}

const char* FieldConversion::Run(const char* begin, const char* end, std::size_t& line,
                                 const FieldSelection& selection) {
  return selection.Count() == 1 ? RunInPlace<true>(begin, end, line, selection)
                                : RunInPlace<false>(begin, end, line, selection);
}

template <bool kOneChosen>
const char* FieldConversion::RunInPlace(const char* begin, const char* end, std::size_t& line,
                                        const FieldSelection& selection) {
  OutputRun out(output_);
  const FieldRunEnd run = ConvertFieldRun<kOneChosen>(begin, end, settings_.syntax, selection, memo_, out);
  out.Commit();
  output_.Append(std::string_view(run.copied, std::size_t(run.stop - run.copied)));
  line += run.records;
  diagnostics_.Converted(run.converted);
  return run.stop;
}

MemoResult FieldConversion::ConvertField(char* out, const Field& field, std::string_view content, std::string_view raw,
                                         std::size_t number, std::size_t line) {
  // A quoted field's time goes after its opening quote.
  char* const text = field.quoted ? out + 1 : out;
  const auto converted = memo_.ConvertTo(text, content);
  if (converted.status == ConvertStatus::kUnreadable) {
    return {Refuse(out, field, content, raw, number, line, converted.why), converted.status, converted.why};
  }
  if (converted.status != ConvertStatus::kMissing) diagnostics_.Converted();
  return {quoting_.Finish(out, field.quoted, std::size_t(converted.end - text)), converted.status, {}};
}

char* FieldConversion::UnclosedField(char* out, const Field& field, std::size_t number, const Record& record) {
  // Named at the line its quote opened on: what follows it is the rest of
  // the input, which is kept.
  const std::size_t opened = record.line + std::size_t(std::count(record.text.data(), field.raw.data(), '\n'));
  diagnostics_.Converted();
  diagnostics_.Unreadable(name_, opened, message::UnclosedQuote(number));
  return output_.AppendAt(out, field.raw);
}

char* FieldConversion::Refuse(char* out, const Field& field, std::string_view shown, std::string_view raw,
                              std::size_t number, std::size_t line, ambrelon::Unreadable why) {
  diagnostics_.Converted();
  Unreadable(shown, number, line, why);
  if (!settings_.keep) return quoting_.Finish(out, field.quoted, 0);
  // The field as it came, which may be longer than the room for a time.
  return output_.AppendAt(out, raw);
}

void FieldConversion::Unreadable(std::string_view content, std::size_t number, std::size_t line,
                                 ambrelon::Unreadable why) {
  diagnostics_.Unreadable(name_, line, message::UnreadableField(number, content, read_options_, why));
}

template class BasicFieldConverter<FieldConversion>;
template class BasicFieldConverter<ProfileSink>;

}  // namespace ambrelon_convert
