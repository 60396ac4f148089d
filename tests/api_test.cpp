// The library's typed interface: what it reads, how formats are chosen, and
// the typed outcome of a conversion. The program's routines are adapters
// over it; their own tables hold the rendering byte for byte.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>

#include <string>
#include <vector>

#include "timefmt/time_parser.h"

namespace ambrelon {
namespace {

using namespace std::string_literals;
constexpr Designator kNo = Designator::kNone, kAm = Designator::kAm, kPm = Designator::kPm;

// Checks the exact reading twice: against a table written by hand, then against ParseTimeText over
// generated texts, so that the two cannot drift apart unnoticed.
TEST(ParseTime, ExactReadingIsTheProgramsParser) {
  struct Case {
    std::string text;
    std::optional<TimeOfDay> time;
  };
  // The empty text reads as midnight, an unknown word after the number is ignored, and a leading
  // blank loses the whole time, designator included. "0:15 am" comes back with hour 12. The row
  // with the NUL needs its s suffix: from a plain literal the string would end there and hold just
  // "8".
  const Case cases[] = {
      {"00:00:00", TimeOfDay{0, 0, 0, kNo}}, {"8:00 pm", TimeOfDay{8, 0, 0, kPm}},
      {"0:15 am", TimeOfDay{12, 15, 0, kAm}}, {"3p", TimeOfDay{3, 0, 0, kPm}},
      {"", TimeOfDay{0, 0, 0, kNo}},          {"8 XYZ", TimeOfDay{8, 0, 0, kNo}},
      {" 8:00 pm", TimeOfDay{0, 0, 0, kNo}},  {"12:30", TimeOfDay{12, 30, 0, kNo}},
      {"13:05 pm", std::nullopt},             {"8.30", std::nullopt},
      {"1:2:3:4", std::nullopt},              {"8\0:00"s, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTime(c.text, Reading::kExact), c.time) << '"' << c.text << '"';

  // Every hour and minute in the common forms, and some odd texts, read
  // exactly as the program's routine reads them.
  std::vector<std::string> texts = {"8:00\tpm", "0000000008:30", "99999999999", "8::", ":5", "a", "pa",
                                    "8 a.m.", "&H8", "1e1", "12 AM", "8:00 pmx", "8:00PM"};
  for (int hour = 0; hour < 24; ++hour) {
    for (int minute = 0; minute < 60; ++minute) {
      const std::string hm = std::to_string(hour) + ":" + std::to_string(minute);
      // Five forms for each pair make 24 * 60 * 5 = 7200 texts. Minutes are not padded, so five
      // past eight appears as "8:5", and hours such as 13 with a pm tail bring in times that must
      // be rejected.
      for (const char* tail : {"", " pm", "am", " P", ":59"}) texts.push_back(hm + tail);
    }
  }
  for (const std::string& text : texts) {
    // ParseTimeText changes its argument, so it works on a copy; ParseTime and the failure
    // messages need the text as it was.
    std::string program_text = text;
    std::int32_t hour = 0, minute = 0, second = 0, offset = 0;
    const bool valid = ParseTimeText(program_text, ":", hour, minute, second, offset) == kTrue;
    const std::optional<TimeOfDay> time = ParseTime(text, Reading::kExact);
    // ASSERT stops the test here, because with the two in disagreement the code below could
    // dereference an empty optional.
    ASSERT_EQ(time.has_value(), valid) << text;
    if (valid) {
      // The routine tells only PM from the rest. When the offset is 0, the expected value borrows
      // the designator of time itself, so AM and none are not told apart here.
      EXPECT_EQ(*time, (TimeOfDay{hour, minute, second, offset != 0 ? kPm : time->designator})) << text;
      // Closes the gap left by the borrowed designator: a kPm reading with offset 0 would pass the
      // line above but fails here.
      EXPECT_EQ(time->designator == kPm, offset == 12) << text;
    }
  }
}

TEST(ParseTime, SeparatorIsAParameter) {
  EXPECT_EQ(ParseTime("8.30", Reading::kExact, "."), (TimeOfDay{8, 30, 0, kNo}));
  // The given separator replaces the colon instead of joining it.
  EXPECT_EQ(ParseTime("8:30", Reading::kExact, "."), std::nullopt);
  EXPECT_EQ(ParseTime("8.30 pm", Reading::kSafe, "."), (TimeOfDay{8, 30, 0, kPm}));
  // Multi-character separators match as a whole.
  EXPECT_EQ(ParseTime("8::30", Reading::kExact, "::"), (TimeOfDay{8, 30, 0, kNo}));
}

// The safe reading next to the exact one for the same text.
TEST(ParseTime, SafeReadingMendsSilentMisreads) {
  struct Case {
    std::string text;
    // The safe result stands before the exact one. Both have the same type, so swapped values in a
    // row would still compile.
    std::optional<TimeOfDay> safe, exact;
  };
  const std::optional<TimeOfDay> none;
  // The safe reading differs in both directions. It accepts surrounding blanks, dotted
  // designators, noon and midnight, yet refuses unknown words, a missing hour and empty texts,
  // which the exact reading turns into some time. It also supplies the afternoon: "13:05" becomes
  // 1:05 with kPm, and a bare "12:30" gets kPm, while "0:30" and "13:05 am" stay as written.
  const Case cases[] = {
      {" 8:00 pm", TimeOfDay{8, 0, 0, kPm}, TimeOfDay{0, 0, 0, kNo}},
      {"\t8:00 pm \t", TimeOfDay{8, 0, 0, kPm}, none},
      {"8:00 P.M.", TimeOfDay{8, 0, 0, kPm}, TimeOfDay{8, 0, 0, kNo}},
      {"8:00 pm.", TimeOfDay{8, 0, 0, kPm}, TimeOfDay{8, 0, 0, kNo}},
      {"8:00a.m.", TimeOfDay{8, 0, 0, kAm}, TimeOfDay{8, 0, 0, kNo}},
      {"8:00 a.m", TimeOfDay{8, 0, 0, kAm}, TimeOfDay{8, 0, 0, kNo}},
      {"8 p.", TimeOfDay{8, 0, 0, kPm}, TimeOfDay{8, 0, 0, kNo}},
      {"8 XYZ", none, TimeOfDay{8, 0, 0, kNo}},
      {"8:00 pm UTC", none, TimeOfDay{8, 0, 0, kNo}},
      {"8:00 pm pm", none, TimeOfDay{8, 0, 0, kNo}},
      {"8:00 p.m.m", none, TimeOfDay{8, 0, 0, kNo}},
      {"12:30", TimeOfDay{12, 30, 0, kPm}, TimeOfDay{12, 30, 0, kNo}},
      {"12", TimeOfDay{12, 0, 0, kPm}, TimeOfDay{12, 0, 0, kNo}},
      {"13:05", TimeOfDay{1, 5, 0, kPm}, TimeOfDay{13, 5, 0, kNo}},
      {"23:59:59", TimeOfDay{11, 59, 59, kPm}, TimeOfDay{23, 59, 59, kNo}},
      {"12:30 am", TimeOfDay{12, 30, 0, kAm}, TimeOfDay{12, 30, 0, kAm}},
      {"0:30", TimeOfDay{0, 30, 0, kNo}, TimeOfDay{0, 30, 0, kNo}},
      {"13:05 am", TimeOfDay{13, 5, 0, kAm}, TimeOfDay{13, 5, 0, kAm}},
      {"", none, TimeOfDay{0, 0, 0, kNo}},
      {"   ", none, TimeOfDay{0, 0, 0, kNo}},
      {"PM", none, TimeOfDay{0, 0, 0, kPm}},
      {"A", none, TimeOfDay{12, 0, 0, kAm}},
      {":30", none, TimeOfDay{0, 30, 0, kNo}},
      {"8:00\u202FPM", TimeOfDay{8, 0, 0, kPm}, none},
      {"\u00A08:00\u2009pm\u2007", TimeOfDay{8, 0, 0, kPm}, none},
      {"8:00\xE2\x80pm", none, none},  // a cut-off space is no blank
      {"noon", TimeOfDay{12, 0, 0, kPm}, none},
      {"MIDNIGHT", TimeOfDay{12, 0, 0, kAm}, none},
      {"12 Noon", TimeOfDay{12, 0, 0, kPm}, TimeOfDay{12, 0, 0, kNo}},
      {"12 midnight", TimeOfDay{12, 0, 0, kAm}, TimeOfDay{12, 0, 0, kNo}},
      {"11 noon", none, TimeOfDay{11, 0, 0, kNo}},
      {"13:05 pm", none, none},
      {"24:00", none, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTime(c.text, Reading::kSafe), c.safe) << '"' << c.text << '"';
    EXPECT_EQ(ParseTime(c.text, Reading::kExact), c.exact) << '"' << c.text << '"';
  }
  // The text has to be one on which the readings differ, here 8 pm against 8 without a designator;
  // otherwise a changed default would go unnoticed.
  EXPECT_EQ(ParseTime("8:00 pm."), ParseTime("8:00 pm.", Reading::kSafe)) << "safe is the default";
}

// A 12 without a designator counts as hour 0, just like 12 am, and kPm adds 12 to every hour here
// but 12 itself. That is why a bare "12:30" needs the kPm of the safe reading to come out as
// 12:30; the exact reading renders it as 00:30.
TEST(TimeOfDay, Hour24FollowsTheRenderers) {
  EXPECT_EQ((TimeOfDay{12, 0, 0, kNo}.Hour24()), 0);
  EXPECT_EQ((TimeOfDay{12, 0, 0, kAm}.Hour24()), 0);
  EXPECT_EQ((TimeOfDay{12, 0, 0, kPm}.Hour24()), 12);
  EXPECT_EQ((TimeOfDay{0, 0, 0, kPm}.Hour24()), 12);
  EXPECT_EQ((TimeOfDay{8, 0, 0, kPm}.Hour24()), 20);
  EXPECT_EQ((TimeOfDay{13, 0, 0, kAm}.Hour24()), 13);
}

TEST(TimeFormat, FromCodesAndAnswers) {
  constexpr Clock k12 = Clock::k12Hour, k24 = Clock::k24Hour;
  // Being a static_assert, this also requires FormatFromCode and the comparison of formats to work
  // at compile time.
  static_assert(FormatFromCode(7, k24) == TimeFormat{k24, 3, true});
  struct Case {
    std::string answer;
    TimeFormat format;
  };
  // Ties round to even: "2.5" gives code 2, while "3.5" gives code 4, which has no fields.
  // "2.5000000000000001" must give 3, so the number needs more precision than a double, in which
  // it would collapse to 2.5 and round to 2. Codes outside 0 to 7 still map to a format, as "8",
  // "12M" and "-1m" show.
  const Case cases[] = {
      {"3", {k12, 3, false}},        {"3M", {k24, 3, false}},    {"m3", {k24, 3, false}},
      {"3 m", {k24, 3, false}},      {"mmm3", {k24, 3, false}},  {"7", {k12, 3, true}},
      {"2m", {k24, 2, false}},       {"1", {k12, 1, false}},     {"5M", {k24, 1, true}},
      {"6", {k12, 2, true}},         {"", {k12, 0, false}},      {"M", {k24, 0, false}},
      {"x", {k12, 0, false}},        {"2.5", {k12, 2, false}},   {"3.5", {k12, 0, true}},
      {"-1m", {k24, 0, true}},       {"8", {k12, 3, false}},     {"12M", {k24, 3, true}},
      {"&H3", {k12, 3, false}},      {"  6m", {k24, 2, true}},   {"2.5000000000000001", {k12, 3, false}},
      {"99999999999", {k12, 0, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFromAnswer(c.answer), c.format) << '"' << c.answer << '"';
}

TEST(FormatTime, RendersValidTimesOnly) {
  const TimeFormat hms24 = FormatFromAnswer("3M"), h12 = FormatFromAnswer("5");
  EXPECT_EQ(FormatTime({8, 0, 0, kPm}, hms24).view(), "20:00:00");
  EXPECT_EQ(FormatTime({12, 59, 59, kPm}, FormatFromCode(3, Clock::k12Hour)).view(), "12:59:59 pm");
  EXPECT_EQ(FormatTime({0, 0, 0, kNo}, h12).view(), "12 am");
  // With no fields the 12-hour clock still writes the designator and the blank before it; the
  // 24-hour clock has nothing left to write.
  EXPECT_EQ(FormatTime({8, 0, 0, kPm}, FormatFromCode(0, Clock::k12Hour)).view(), " pm");
  EXPECT_TRUE(FormatTime({8, 0, 0, kPm}, FormatFromCode(0, Clock::k24Hour)).empty());
  // Times no reading gives are refused rather than written past the text.
  for (const TimeOfDay& invalid : {TimeOfDay{1000, 0, 0, kNo}, TimeOfDay{-1, 0, 0, kNo}, TimeOfDay{8, 60, 0, kNo},
                                   TimeOfDay{8, 0, -5, kNo}, TimeOfDay{13, 0, 0, kPm},
                                   TimeOfDay{8, 0, 0, Designator(7)}}) {
    // Hour 13 is refused only because of its kPm; with kAm it is a time that both readings can
    // return.
    EXPECT_TRUE(FormatTime(invalid, hms24).empty()) << invalid.hour << ':' << invalid.minute;
  }
  // Field counts outside 0 to 3 act as the nearest one.
  EXPECT_EQ(FormatTime({8, 5, 9, kNo}, TimeFormat{Clock::k24Hour, 9, false}).view(), "08:05:09");
  EXPECT_EQ(FormatTime({8, 5, 9, kNo}, TimeFormat{Clock::k24Hour, -3, false}).view(), "");
}

TEST(ConvertTime, OutcomeIsTyped) {
  const TimeFormat hms24 = FormatFromAnswer("3M");
  struct Case {
    std::string text;
    TimeFormat format;
    Reading reading;
    ConvertStatus status;
    std::string text_out;
  };
  // "25:00" with the fieldless "M" is kUnreadable, not kNoField, so an unreadable time outranks an
  // empty format. Answer "4" is kNoField even on the 12-hour clock, where FormatTime alone would
  // still write " pm". Blank text is kMissing for the safe reading, but the empty text is midnight
  // for the exact one.
  const Case cases[] = {
      {"8:00 pm", hms24, Reading::kSafe, ConvertStatus::kConverted, "20:00:00"},
      {"12:30", hms24, Reading::kSafe, ConvertStatus::kConverted, "12:30:00"},
      {"12:30", hms24, Reading::kExact, ConvertStatus::kConverted, "00:30:00"},
      {"8 XYZ", hms24, Reading::kSafe, ConvertStatus::kUnreadable, ""},
      {"25:00", hms24, Reading::kExact, ConvertStatus::kUnreadable, ""},
      {" \t", hms24, Reading::kSafe, ConvertStatus::kMissing, ""},
      {"", hms24, Reading::kExact, ConvertStatus::kConverted, "00:00:00"},
      {"8:00 pm", FormatFromAnswer("M"), Reading::kSafe, ConvertStatus::kNoField, ""},
      {"8:00 pm", FormatFromAnswer("4"), Reading::kExact, ConvertStatus::kNoField, ""},
      {"25:00", FormatFromAnswer("M"), Reading::kSafe, ConvertStatus::kUnreadable, ""},
  };
  for (const Case& c : cases) {
    const Conversion converted = ConvertTime(c.text, c.format, c.reading);
    EXPECT_EQ(converted.status, c.status) << '"' << c.text << '"';
    EXPECT_EQ(converted.text.view(), c.text_out) << '"' << c.text << '"';
    // A Conversion is true for kConverted alone, so callers can test it without looking at the
    // status.
    EXPECT_EQ(bool(converted), c.status == ConvertStatus::kConverted) << '"' << c.text << '"';
  }
  // The separator must reach the reader through ConvertTime as well; with the default colon this
  // text would not split into hour and minute.
  EXPECT_EQ(ConvertTime("8.30 pm", hms24, Reading::kSafe, ".").text.view(), "20:30:00");
}

}  // namespace
}  // namespace ambrelon
