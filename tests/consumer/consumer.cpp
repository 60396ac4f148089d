// Uses the installed headers and library as a new user would: reads a
// time, compares and renders it, goes through std::chrono, converts on
// two threads at once with one converter, and converts a column through a
// memo of its shapes.
#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/format.h>
#include <ambrelon/time.h>
#include <ambrelon/version.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main() {
  using namespace ambrelon;
  using namespace std::chrono_literals;
  const std::optional<TimeOfDay> time = ParseTime("8:56 pm");
  if (!time || time != ParseTime("20:56")) return 1;
  if (ParseTime("8:00 pm") != ParseTime("20:00") || !(*ParseTime("8:00 am") < *ParseTime("20:00"))) return 2;
  if (time->ToDuration() != 20h + 56min || TimeOfDay::FromDuration(20h + 56min) != time) return 3;
  if (TimeOfDay::FromDuration(25h) || !TimeOfDay::FromDuration(24h)) return 4;
  const TimeText standard = FormatTime(*time, TimeFormat{Clock::k12Hour, Fields::kHourMinute, true});

  const TimeFormat military = *FormatFromAnswer("3M");
  // One converter for a column, shared by two threads.
  const TimeConverter to_military(military);
  std::string converted[2];
  std::thread other([&] { converted[1] = to_military.Convert("8:56 pm").text.str(); });
  converted[0] = to_military.Convert("12:30").text.str();
  other.join();

  ShapeMemo memo;
  for (const char* text : {"오후 8:56", "오후 9:05", "오후 9:05 x"}) {
    char out[TimeText::kCapacity];
    const ConvertToResult through = to_military.ConvertTo(out, sizeof out, text, memo);
    const Conversion alone = to_military.Convert(text);
    if (through.status != alone.status || std::string(out, through.size) != alone.text.str()) return 5;
  }

  const bool unreadable = ConvertTime("8 XYZ", military).status == ConvertStatus::kUnreadable;
  std::printf("%s %d %d %d %s %s %s %d\n", kVersion, time->hour(), time->minute(), time->Hour12(),
              std::string(standard.view()).c_str(), converted[0].c_str(), converted[1].c_str(), unreadable);
}
