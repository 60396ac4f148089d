// The library from many threads at once, and under floating-point settings
// other than its own: results must not change. Run under ThreadSanitizer by
// the tsan preset.
#include <gtest/gtest.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>

#include <string>
#include <thread>
#include <vector>

#include "float_env.h"

namespace ambrelon {
namespace {

std::vector<std::string> Texts() {
  std::vector<std::string> texts = {
      "",         " 8:00 pm", "8:00 P.M.",     "8 XYZ",       "12:30", "3p",           "0:15 am",
      "13:05 pm", "8.30",     "0000000008:30", "99999999999", "noon",  "8:00\u202Fpm", "1:2:3:4",
      "8::",      "PM",       "24:00"};
  for (int minute = 0; minute < 24 * 60; ++minute) {
    const int hour = minute / 60;
    const std::string mm = (minute % 60 < 10 ? ":0" : ":") + std::to_string(minute % 60);
    texts.push_back(std::to_string(hour) + mm);
    texts.push_back(std::to_string(hour % 12 + 1) + mm + (hour < 12 ? " am" : " pm"));
  }
  return texts;
}

// Every text in every format and both readings, with the formats decoded
// from answers, as one long string of results.
std::string ConvertAll(const std::vector<std::string>& texts) {
  std::string all;
  for (const char* answer : {"1", "2M", "3", "3M", "5", "6m", "7", "7M", "2.5", "2.5000000000000001m", "M"}) {
    const TimeFormat format = FormatFromAnswer(answer).value_or(TimeFormat{});
    for (const std::string& text : texts) {
      for (Reading reading : {Reading::kProgram, Reading::kSafe}) {
        const Conversion converted = ConvertTime(text, format, {reading});
        all.append(converted.text.view()).push_back(char('0' + int(converted.status)));
      }
    }
  }
  return all;
}

#if defined(__i386__) || defined(__x86_64__)
// 53-bit precision, rounding upward, all exceptions masked: what another
// runtime may leave a caller with.
constexpr std::uint16_t kForeignControlWord = 0x1A3F;

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }
#endif

TEST(Threads, EightThreadsGetOneThreadsResults) {
  const std::vector<std::string> texts = Texts();
  const std::string expected = ConvertAll(texts);
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&texts, &results, i] {
#if defined(__i386__) || defined(__x86_64__)
      if (i % 2 != 0) LoadControlWord(kForeignControlWord);
#endif
      results[i] = ConvertAll(texts);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_TRUE(results[i] == expected) << "thread " << i;
}

#if defined(__i386__) || defined(__x86_64__)
TEST(FloatingPointState, CallersSettingsNeitherMatterNorChange) {
  const std::vector<std::string> texts = Texts();
  const std::string expected = ConvertAll(texts);
  LoadControlWord(kForeignControlWord);
  const std::uint16_t before = detail::ReadControlWord();
  const std::string under_foreign = ConvertAll(texts);
  // Ties go to even and the 17th digit counts, whatever the caller's mode.
  const std::optional<TimeFormat> tie = FormatFromAnswer("2.5");
  const std::optional<TimeFormat> above_tie = FormatFromAnswer("2.5000000000000001");
  const std::uint16_t after = detail::ReadControlWord();
  detail::LoadFloatingPointSettings();

  EXPECT_TRUE(under_foreign == expected);
  EXPECT_EQ(tie->fields, Fields::kHourMinute);
  EXPECT_EQ(above_tie->fields, Fields::kHourMinuteSecond);
  EXPECT_EQ(after, before);
}
#endif

}  // namespace
}  // namespace ambrelon
