// The filter's parts on their own, in memory: the field list and the
// fields it chooses, CSV's quotes against Python's csv module, the fast
// record loop against the general way on the same records, the word after
// a time in fields split at blanks, the profile's sink against a profile
// told the times by hand, and the words every face shares for an
// unreadable time.
#include <gtest/gtest.h>

#include <ambrelon/pattern.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "csv_quoting.h"
#include "diagnostics.h"
#include "field_converter.h"
#include "field_selection.h"
#include "line_converter.h"
#include "messages.h"
#include "options.h"
#include "output.h"
#include "profile.h"
#include "record_reader.h"
#include "word_after.h"

namespace ambrelon_convert {
namespace {

constexpr std::size_t kEnd = FieldChoice::kToTheEnd;

TEST(FieldList, ParsesAsCutDoes) {
  struct Case {
    std::string_view list;
    std::vector<FieldChoice> choices;
  };
  const Case cases[] = {
      {"2", {{"", 2, 2}}},
      {"2,5", {{"", 2, 2}, {"", 5, 5}}},
      {" 2 , 4-6 ", {{"", 2, 2}, {"", 4, 6}}},
      {"3-", {{"", 3, kEnd}}},
      {"-2", {{"", 1, 2}}},
      {"999999", {{"", 999999, 999999}}},
      {"4-4", {{"", 4, 4}}},
      {"Start,End", {{"Start", 0, 0}, {"End", 0, 0}}},
      {"2,Start Time", {{"", 2, 2}, {"Start Time", 0, 0}}},
      {"2a", {{"2a", 0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<FieldChoice> choices;
    EXPECT_EQ(ParseFieldList(c.list, choices), "") << c.list;
    EXPECT_EQ(choices, c.choices) << c.list;
  }
}

TEST(FieldList, RefusesWhatNumbersNoField) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0", "invalid field \"0\" in \"0\"; fields are numbered from 1"},
      {"", "invalid field \"\" in \"\"; fields are numbered from 1"},
      {"2,", "invalid field \"\" in \"2,\"; fields are numbered from 1"},
      {"2,,3", "invalid field \"\" in \"2,,3\"; fields are numbered from 1"},
      {"1234567", "invalid field \"1234567\" in \"1234567\"; fields are numbered from 1"},
      {"-", "invalid range \"-\" in \"-\"; fields are numbered from 1"},
      {"0-3", "invalid range \"0-3\" in \"0-3\"; fields are numbered from 1"},
      {"2-3-4", "invalid range \"2-3-4\" in \"2-3-4\"; fields are numbered from 1"},
      {"5-2", "decreasing range \"5-2\" in \"5-2\""},
  };
  for (const auto& [list, error] : cases) {
    std::vector<FieldChoice> choices;
    EXPECT_EQ(ParseFieldList(list, choices), error) << list;
  }
}

TEST(FieldSelection, ChoosesNumbersRangesAndNames) {
  struct Case {
    std::string_view list;
    std::vector<std::string> header;
    std::vector<std::size_t> chosen;  // among fields 1 to 9
    std::size_t fields;               // of a short record
    std::string missing;              // the required fields it lacks
  };
  const Case cases[] = {
      {"2", {}, {2}, 1, "2"},
      {"2,5", {}, {2, 5}, 3, "5"},
      {"2-4,7", {}, {2, 3, 4, 7}, 1, "2, 7"},  // a range needs its first field alone
      {"3-", {}, {3, 4, 5, 6, 7, 8, 9}, 2, "3"},
      {"5,3-", {}, {3, 4, 5, 6, 7, 8, 9}, 2, "3, 5"},
      {"-2", {}, {1, 2}, 1, ""},
      {"4-6,5", {}, {4, 5, 6}, 4, "5"},
      {"End,1", {"Start", "End"}, {1, 2}, 1, "2"},
  };
  for (const Case& c : cases) {
    std::vector<FieldChoice> choices;
    ASSERT_EQ(ParseFieldList(c.list, choices), "");
    FieldSelection selection(choices);
    EXPECT_EQ(selection.ChooseNames(choices, c.header), nullptr) << c.list;
    std::vector<std::size_t> chosen;
    for (std::size_t number = 1; number <= 9; ++number) {
      if (selection.Chosen(number)) chosen.push_back(number);
    }
    EXPECT_EQ(chosen, c.chosen) << c.list;
    EXPECT_EQ(selection.Missing(c.fields), c.missing) << c.list;
    EXPECT_FALSE(selection.Chosen(0)) << c.list;
  }
}

TEST(FieldSelection, NamesTheFirstNameAHeaderLacks) {
  std::vector<FieldChoice> choices;
  ASSERT_EQ(ParseFieldList("Start,Middle,End", choices), "");
  FieldSelection selection(choices);
  const FieldChoice* const lacking = selection.ChooseNames(choices, {"Start", "End", "start"});
  ASSERT_NE(lacking, nullptr);
  EXPECT_EQ(lacking->name, "Middle");
}

struct QuotingCase {
  char delimiter;
  std::string_view pattern;  // of the format that writes text, or empty for the formats' own
  std::string_view text;
  std::string_view minimal;  // as csv.writer writes it with QUOTE_MINIMAL
  std::string_view all;      // and with QUOTE_ALL
};
constexpr QuotingCase kQuotingCases[] = {
#include "csv_quoting_cases.inc"
};

TEST(CsvQuoting, AsPythonsCsvModuleWrites) {
  for (const QuotingCase& c : kQuotingCases) {
    const ambrelon::TimeConverter converter =
        c.pattern.empty() ? ambrelon::TimeConverter(ambrelon::TimeFormat{})
                          : ambrelon::TimeConverter(*ambrelon::ReadPattern(c.pattern).pattern);
    const CsvQuoting quoting(RecordSyntax{c.delimiter, true}, converter);
    const std::string where = std::string("'") + c.delimiter + "' " + std::string(c.text);
    char field[64] = {};
    std::memcpy(field, c.text.data(), c.text.size());
    EXPECT_EQ(std::string_view(field, std::size_t(quoting.Finish(field, false, c.text.size()) - field)), c.minimal)
        << where;
    // A quoted field's time stands after its opening quote.
    std::memcpy(field + 1, c.text.data(), c.text.size());
    EXPECT_EQ(std::string_view(field, std::size_t(quoting.Finish(field, true, c.text.size()) - field)), c.all)
        << where;
  }
}

TEST(CsvQuoting, NeverOutsideCsv) {
  const CsvQuoting quoting(RecordSyntax{' ', false}, ambrelon::TimeConverter(ambrelon::TimeFormat{}));
  EXPECT_FALSE(quoting.MayAddQuotes());
  char field[16] = "8:00 pm";
  EXPECT_EQ(quoting.Finish(field, false, 7), field + 7);
}

// Output and messages held in memory, as a piece's are.
struct HeldRun : OutputSpill {
  void Spill(OutputMemory& memory, std::size_t room) override {
    bytes.append(memory.View());
    memory.Hold(std::max<std::size_t>(room, 1 << 12));
  }
  std::string bytes;
};

// The reader's handler without runs of lines: every record goes the
// general way.
template <class Converter>
struct RecordByRecord {
  Converter& converter;
  void ByteOrderMark(std::string_view mark) { converter.ByteOrderMark(mark); }
  void WholeRecord(const Record& record) { converter.WholeRecord(record); }
  void LongRecordPiece(std::string_view piece) { converter.LongRecordPiece(piece); }
  void LongRecordEnd(const Record& end) { converter.LongRecordEnd(end); }
  void BeforeWait() { converter.BeforeWait(); }
};

struct Converted {
  std::string output;
  std::string messages;  // each with its line
  Diagnostics::Counts counts;
};

// The input through a converter of settings, given in parts of part bytes;
// by runs of lines where the converter takes them, unless one by one.
template <class Converter>
void Feed(Converter& converter, const Settings& settings, std::string_view input, std::size_t part, bool one_by_one) {
  converter.StartFile("in");
  RecordReader reader;
  RecordReader::PartsRead read(settings.fields.empty() ? RecordSyntax{'\n', false} : settings.syntax);
  RecordByRecord<Converter> general{converter};
  for (std::size_t at = 0; at <= input.size(); at += part) {
    const std::string_view piece = input.substr(at, part);
    const bool last = at + part > input.size();
    if (one_by_one) {
      reader.Take(piece, last, general, read);
    } else {
      reader.Take(piece, last, converter, read);
    }
  }
}

template <class Converter>
Converted Convert(const Settings& settings, std::string_view input, std::size_t part, bool one_by_one) {
  HeldRun spill;
  OutputMemory memory;
  memory.Hold(1 << 12);
  Output output(memory, spill);
  std::vector<HeldMessage> held;
  Diagnostics diagnostics(output, held);
  Converter converter(settings, output, diagnostics);
  Feed(converter, settings, input, part, one_by_one);
  output.Flush();
  Converted converted{spill.bytes + std::string(memory.View()), {}, diagnostics.TakeCounts()};
  for (const HeldMessage& message : held) {
    converted.messages += std::to_string(message.line) + " " + message.text + "\n";
  }
  return converted;
}

Settings CommandLineSettings(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "ambrelon-convert");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  const CommandLine line = ParseCommandLine(int(argv.size()), argv.data());
  EXPECT_FALSE(line.exit_now);
  return line.settings;
}

// Records of times, readable or not, missing, quoted, with CR LF and
// quotes that are not simple, as the fast loop must take or leave them.
std::string RandomDocument(std::mt19937& random, char delimiter) {
  static constexpr std::string_view kFields[] = {
      "8:00 pm", "20:00", "12:30:15.25", "", " ", "8:61", "x", "\"9:15 am\"", "\"9:15\"\" am\"",
      "\"a\nb\"", "\"7:00\"x", "note", "13:05 am", "2024-01-02 10:00", "\"\"", "08:15:30,25",
  };
  std::string document;
  const std::size_t records = 1 + random() % 40;
  for (std::size_t r = 0; r < records; ++r) {
    const std::size_t fields = 1 + random() % 5;
    for (std::size_t f = 0; f < fields; ++f) {
      if (f > 0) document += delimiter;
      document += kFields[random() % std::size(kFields)];
    }
    if (random() % 4 != 0 || r + 1 < records) document += random() % 5 == 0 ? "\r\n" : "\n";
  }
  return document;
}

TEST(FieldRun, WritesAndSaysWhatTheGeneralWayDoes) {
  const std::vector<std::vector<std::string>> option_sets = {
      {"--csv", "-k", "2"}, {"--csv", "-k", "1,3"}, {"--csv", "-k", "2-3", "--keep"},
      {"-k", "2"},          {"-d", ";", "-k", "1,2"}, {"--csv", "-d", ";", "-k", "3"},
  };
  std::mt19937 random(20270104);
  for (const auto& options : option_sets) {
    const Settings settings = CommandLineSettings(options);
    for (int document = 0; document < 150; ++document) {
      const std::string input = RandomDocument(random, settings.syntax.delimiter);
      const Converted general = Convert<FieldConverter>(settings, input, input.size() + 1, true);
      for (const std::size_t part : {input.size() + 1, std::size_t(7)}) {
        const Converted fast = Convert<FieldConverter>(settings, input, part, false);
        const std::string where = options[options.size() - 1] + " on " + testing::PrintToString(input);
        EXPECT_EQ(fast.output, general.output) << where;
        EXPECT_EQ(fast.messages, general.messages) << where;
        EXPECT_EQ(fast.counts.times, general.counts.times) << where;
        EXPECT_EQ(fast.counts.unreadable, general.counts.unreadable) << where;
        EXPECT_EQ(fast.counts.without_field, general.counts.without_field) << where;
      }
    }
  }
}

TEST(LineRun, WritesAndSaysWhatTheGeneralWayDoes) {
  const Settings settings = CommandLineSettings({});
  std::mt19937 random(20270105);
  for (int document = 0; document < 200; ++document) {
    const std::string input = RandomDocument(random, '\t');
    const Converted general = Convert<LineConverter>(settings, input, input.size() + 1, true);
    const Converted fast = Convert<LineConverter>(settings, input, input.size() + 1, false);
    EXPECT_EQ(fast.output, general.output) << testing::PrintToString(input);
    EXPECT_EQ(fast.messages, general.messages) << testing::PrintToString(input);
    EXPECT_EQ(fast.counts.times, general.counts.times);
    EXPECT_EQ(fast.counts.unreadable, general.counts.unreadable);
  }
}

TEST(WordAfter, JoinsADayPeriodAndRefusesALoneLetter) {
  struct Case {
    std::string_view record;  // its second field a time
    ambrelon::Reading reading;
    std::string_view content, raw;
    std::size_t fields;
    bool refused;
    std::string_view next;  // the field the cursor gives next
  };
  using ambrelon::Reading;
  const Case cases[] = {
      {"bob 9:05 pm logout", Reading::kSafe, "9:05 pm", "9:05 pm", 1, false, "logout"},
      {"bob 9:05  P.M. logout", Reading::kSafe, "9:05 P.M.", "9:05  P.M.", 2, false, "logout"},
      {"bob 9:05 logout", Reading::kSafe, "9:05", "9:05", 0, false, "logout"},
      {"bob 9:05", Reading::kSafe, "9:05", "9:05", 0, false, ""},
      {"bob 9:05 ", Reading::kSafe, "9:05", "9:05", 0, false, ""},
      // A lone letter after an hour it could turn refuses the time, and
      // stays a field of its own.
      {"x 09:00:55 p", Reading::kSafe, "09:00:55 p", "09:00:55", 0, true, "p"},
      {"x 12:00 a b", Reading::kSafe, "12:00 a", "12:00", 0, true, "a"},
      {"x 21:00 p", Reading::kSafe, "21:00", "21:00", 0, false, "p"},
      {"x 0:30 a", Reading::kSafe, "0:30", "0:30", 0, false, "a"},
      // The program's own reading takes it for am or pm.
      {"x 09:00:55 p", Reading::kProgram, "09:00:55 p", "09:00:55 p", 1, false, ""},
  };
  for (const Case& c : cases) {
    FieldCursor cursor(c.record, RecordSyntax{' ', false});
    Field field;
    ASSERT_TRUE(cursor.Next(field) && cursor.Next(field)) << c.record;
    ambrelon::ReadOptions options;
    options.reading = c.reading;
    std::string joined;
    const TimeAndWord time = JoinWordAfter(cursor, field, field.raw, options, joined);
    EXPECT_EQ(time.content, c.content) << c.record;
    EXPECT_EQ(time.raw, c.raw) << c.record;
    EXPECT_EQ(time.fields, c.fields) << c.record;
    EXPECT_EQ(time.refused, c.refused) << c.record;
    Field next;
    EXPECT_EQ(cursor.Next(next) ? next.raw : "", c.next) << c.record;
  }
}

// A profile's table as it prints it.
std::string Table(const Profile& profile) {
  HeldRun spill;
  OutputMemory memory;
  Output output(memory, spill);
  profile.Print(output);
  output.Flush();
  return spill.bytes + std::string(memory.View());
}

// The table of a profiler of settings on the input, given as Convert gives
// it.
template <class Profiler>
std::string Profiled(const Settings& settings, std::string_view input, std::size_t part, bool one_by_one) {
  Output output(true);
  std::vector<HeldMessage> held;
  Diagnostics diagnostics(output, held);
  Profiler profiler(settings, output, diagnostics);
  Feed(profiler, settings, input, part, one_by_one);
  return Table(profiler.sink().profile());
}

// What a profile is told of a time: its text and line, or that it was
// refused for why.
struct Told {
  std::string_view text;
  std::size_t line;
  std::optional<ambrelon::Unreadable> refused = std::nullopt;
};

TEST(ProfileSink, CountsTheTimesTheWalkFinds) {
  struct Case {
    std::vector<std::string> options;
    std::string_view input;
    std::vector<Told> told;
  };
  using ambrelon::Unreadable;
  const Case cases[] = {
      // Lines: each is a time, its CR not part of it, the last without
      // an LF one too.
      {{}, "8:00 pm\n20:00\n\n8:61\r\n12:30:15.25\nsoon", {{"8:00 pm", 1}, {"20:00", 2}, {"", 3}, {"8:61", 4},
                                                           {"12:30:15.25", 5}, {"soon", 6}}},
      {{}, "\xEF\xBB\xBF" "8 pm\n8 pm\n", {{"8 pm", 1}, {"8 pm", 2}}},
      // Fields: the chosen ones, unquoted, a record of many lines counted
      // at its first.
      {{"--csv", "-k", "2"}, "a,\"8:00\npm\",c\nb,\"9:15\"\" am\",d\ne,10:00\n",
       {{"8:00\npm", 1}, {"9:15\" am", 3}, {"10:00", 4}}},
      {{"--csv", "-k", "1,3"}, "1:00,x,3:00\n4:00\n,,\n", {{"1:00", 1}, {"3:00", 1}, {"4:00", 2}, {"", 3}, {"", 3}}},
      {{"--csv", "-k", "2-"}, "a,1:00,2:00,3:00\nb\n", {{"1:00", 1}, {"2:00", 1}, {"3:00", 1}}},
      {{"--csv", "--header", "-k", "End"}, "Start,End\n1:00,2:00\n3:00,4:00\n", {{"2:00", 2}, {"4:00", 3}}},
      {{"-d", ";", "-k", "2"}, "a;8 pm;b\r\nc;9 pm\n", {{"8 pm", 1}, {"9 pm", 2}}},
      // Split at blanks, a day period joins its time, and a lone letter
      // after a time it could turn refuses it.
      {{"-d", "blanks", "-k", "2"}, "x 09:00:55 p\nx 9:05 pm\nx 9:05 P\nx 21:00 p\n",
       {{"", 1, Unreadable::kLoneLetter}, {"9:05 pm", 2}, {"", 3, Unreadable::kLoneLetter}, {"21:00", 4}}},
  };
  for (const Case& c : cases) {
    const Settings settings = CommandLineSettings(c.options);
    Profile expected(settings.ReadOptions());
    for (const Told& told : c.told) {
      if (told.refused) {
        expected.AddUnreadable(*told.refused, told.line);
      } else {
        expected.Add(told.text, told.line);
      }
    }
    const std::string where = testing::PrintToString(c.input);
    for (const bool one_by_one : {false, true}) {
      for (const std::size_t part : {c.input.size() + 1, std::size_t(3)}) {
        EXPECT_EQ(settings.fields.empty() ? Profiled<LineProfiler>(settings, c.input, part, one_by_one)
                                          : Profiled<FieldProfiler>(settings, c.input, part, one_by_one),
                  Table(expected))
            << where << " in parts of " << part << (one_by_one ? ", one by one" : "");
      }
    }
  }
}

// The same times profiled as lines and as a CSV file's second field.
TEST(ProfileSink, LinesAndFieldsCountAlike) {
  static constexpr std::string_view kTimes[] = {
      "8:00 pm", "20:00", "12:30:15.25", "", " ", "8:61", "x", "13:05 am", "2024-01-02 10:00", "T0830", "12 noon",
  };
  const Settings lines = CommandLineSettings({});
  const Settings fields = CommandLineSettings({"--csv", "-k", "2"});
  std::mt19937 random(20270106);
  for (int document = 0; document < 50; ++document) {
    std::string as_lines, as_records;
    for (std::size_t n = 1 + random() % 300; n > 0; --n) {
      const std::string_view time = kTimes[random() % std::size(kTimes)];
      as_lines.append(time).append("\n");
      as_records.append(std::to_string(n)).append(",").append(time).append(",note\n");
    }
    EXPECT_EQ(Profiled<LineProfiler>(lines, as_lines, as_lines.size() + 1, false),
              Profiled<FieldProfiler>(fields, as_records, as_records.size() + 1, false))
        << as_lines;
  }
}

// What a profile says below its table of forms: a line for each numeric
// date shape whose order is open.
std::string DateOrderLines(const std::string& table) {
  const std::size_t blank = table.find("\n\n");
  return blank == std::string::npos ? "" : table.substr(blank + 2);
}

// Each order a date shape allows counts the texts it would refuse, as
// lines and as a CSV file's second field, whatever the date policy and
// order chosen, a text refused for its date or its time counted too.
TEST(ProfileSink, CountsWhatEachDateOrderRefuses) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string_view> texts;
    std::string_view orders;
  };
  constexpr std::string_view kOpen[] = {"3/1/2024 8:00 PM", "13/1/2024 8:00 PM", "1/13/2024 8:00 PM",
                                        "2/13/2024 8:00 PM"};
  constexpr std::string_view kOpenOrders =
      "9/9/9999: day first refuses 0, month first refuses 0\n"
      "99/9/9999: day first refuses 0, month first refuses 1\n"
      "9/99/9999: day first refuses 2, month first refuses 0\n";
  const Case cases[] = {
      // Counted whether dates are refused, kept, or read for their meaning
      // in an order given or in none.
      {{}, {std::begin(kOpen), std::end(kOpen)}, kOpenOrders},
      {{"--date", "keep"}, {std::begin(kOpen), std::end(kOpen)}, kOpenOrders},
      {{"--date", "iso"}, {std::begin(kOpen), std::end(kOpen)}, kOpenOrders},
      {{"--date", "iso", "--date-order", "mdy"}, {std::begin(kOpen), std::end(kOpen)}, kOpenOrders},
      // A shape whose order is certain says nothing.
      {{"--date", "keep"}, {"2024-03-01 10:00", "Fri 1 Mar 2024 10:00", "20240301T1000", "8:00 pm"}, ""},
      // A year of two digits may come first.
      {{"--date", "keep"}, {"12/25/24 10:00", "03/04/05 10:00"},
       "99/99/99: day first refuses 1, month first refuses 0, year first refuses 1\n"},
      // Impossible in every order, or past the month's end in one, or
      // with a time that is none: refused for the date in each order.
      {{"--date", "keep"}, {"13/13/2024 9:00", "2/30/2024 9:00", "3/13/2024 25:00"},
       "99/99/9999: day first refuses 1, month first refuses 1\n"
       "9/99/9999: day first refuses 2, month first refuses 1\n"},
      // A date with no year is of a leap year unless --year says which.
      {{"--date", "keep"}, {"02-29 16:13:38", "24.12. 16:13:38"},
       "99-99: day first refuses 1, month first refuses 0\n99.99.: day first refuses 0, month first refuses 1\n"},
      {{"--date", "iso", "--year", "2023"}, {"02-29 16:13:38"}, "99-99: day first refuses 1, month first refuses 1\n"},
      // A log's compact date, in any order its digits allow; a date after
      // its time.
      {{"--date", "keep", "--compact"}, {"311209 203615"},
       "999999: day first refuses 0, month first refuses 1, year first refuses 0\n"},
      {{"--date", "keep"}, {"14:15 05/31/2024"}, "99/99/9999: day first refuses 1, month first refuses 0\n"},
      // A web log's bracket is no part of the date's shape.
      {{"--date", "iso"}, {"[3/1/2024 8:00 PM]", "[13/1/2024 8:00 PM]"},
       "9/9/9999: day first refuses 0, month first refuses 0\n99/9/9999: day first refuses 0, month first refuses 1\n"},
  };
  for (const Case& c : cases) {
    std::string as_lines, as_records;
    for (std::size_t n = 0; n < c.texts.size(); ++n) {
      as_lines.append(c.texts[n]).append("\n");
      as_records.append(std::to_string(n)).append(",\"").append(c.texts[n]).append("\",note\n");
    }
    std::vector<std::string> field_options = c.options;
    field_options.insert(field_options.end(), {"--csv", "-k", "2"});
    const Settings lines = CommandLineSettings(c.options);
    const Settings fields = CommandLineSettings(field_options);
    for (const std::size_t part : {as_records.size() + 1, std::size_t(3)}) {
      EXPECT_EQ(DateOrderLines(Profiled<LineProfiler>(lines, as_lines, part, false)), c.orders) << as_lines;
      EXPECT_EQ(DateOrderLines(Profiled<FieldProfiler>(fields, as_records, part, false)), c.orders) << as_records;
    }
  }
}

TEST(Messages, UnreadableTimeQuotesTheTextAndGivesTheReason) {
  const ambrelon::ReadOptions options;
  EXPECT_EQ(ambrelon::faces::UnreadableTime("20:00Z", options, ambrelon::Unreadable::kZone,
                                            ambrelon::faces::Face::kFilter),
            "unreadable time \"20:00Z\" (" +
                ambrelon::faces::Reason("20:00Z", options, ambrelon::Unreadable::kZone, ambrelon::faces::Face::kFilter) +
                ")");
  EXPECT_EQ(ambrelon::faces::UnreadableTime("a\tb", options, ambrelon::Unreadable::kNotATime,
                                            ambrelon::faces::Face::kSql),
            "unreadable time \"a\\tb\"");
  EXPECT_EQ(message::UnreadableField(3, "8:61", options, ambrelon::Unreadable::kNotATime),
            "field 3: unreadable time \"8:61\"");
}

}  // namespace
}  // namespace ambrelon_convert
