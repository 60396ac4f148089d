// Uses the installed headers and library as a new user would: reads a
// time, renders it, and converts on two threads at once.
#include <ambrelon/convert.h>
#include <ambrelon/format.h>
#include <ambrelon/time.h>

#include <cstdio>
#include <string>
#include <thread>

int main() {
  using namespace ambrelon;
  const std::optional<TimeOfDay> time = ParseTime("8:56 pm");
  if (!time) return 1;
  const TimeText standard = FormatTime(*time, FormatFromCode(6, Clock::k12Hour));

  std::string military[2];
  std::thread other([&] { military[1] = ConvertTime("8:56 pm", FormatFromAnswer("3M")).text.str(); });
  military[0] = ConvertTime("12:30", FormatFromAnswer("3M")).text.str();
  other.join();

  const bool unreadable = ConvertTime("8 XYZ", FormatFromAnswer("3M")).status == ConvertStatus::kUnreadable;
  std::printf("%d %d %d %d %s %s %s %d\n", time->hour, time->minute, time->second, time->Hour24(),
              std::string(standard.view()).c_str(), military[0].c_str(), military[1].c_str(), unreadable);
}
