// How fast one time converts, against the C library's strptime + strftime
// round trip on the same times. Read the ratio off one run:
//   build/native/bench/core_bench
// With --each-line=one-call or --each-line=converter it converts each line
// of its standard input instead, by ConvertTime or by one TimeConverter's
// ConvertTo, and writes the results, or with --each-line=copy writes the
// lines as they are: for counting a call's instructions with callgrind,
// less those of the loop around it (bench/instructions.sh).
//   build/native/bench/core_bench --each-line=one-call < times.txt
#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "float_env.h"
#include "number.h"
#include "time_line.h"
#include "time_parser.h"

namespace {

// The literals behind these views end in a null byte, which BM_StrptimeStrftime needs because it
// passes data() to strptime as a C string. The order has to match kSampleFormats, entry by entry.
constexpr std::string_view kSamples[] = {"00:00:00", "8:00 pm", "8:56 am", "12 pm", "3p"};

// strptime formats that read the same five samples.
constexpr const char* kSampleFormats[] = {"%H:%M:%S", "%I:%M %p", "%I:%M %p", "%I %p", "%I%p"};

// The settings are globals, so they are stored before timing starts; the callers pass -1 for
// military and 0 for standard. Building the string from its view happens inside the loop and
// counts in the measured time.
void ConvertSamples(benchmark::State& state, std::int32_t mode) {
  ambrelon::program::gMilitaryMode = mode;
  ambrelon::program::gFormatCode = 3;
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      std::string time_text(sample);
      std::string line = ambrelon::program::FormatTimeLine(time_text);
      benchmark::DoNotOptimize(line);
    }
  }
  // An item is one converted time, not one pass: 1000 iterations report 5000 items. The 5 has to
  // follow the length of kSamples.
  state.SetItemsProcessed(state.iterations() * 5);
}

// The library's text-to-text call, as a user of it converts a time.
void ConvertEach(benchmark::State& state, ambrelon::Reading reading) {
  const ambrelon::TimeFormat format = *ambrelon::FormatFromAnswer("3M");
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      benchmark::DoNotOptimize(ambrelon::ConvertTime(sample, format, {reading}));
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

// The same through one converter made before, as a column is converted.
void BM_TimeConverter_Convert(benchmark::State& state) {
  const ambrelon::TimeConverter converter(*ambrelon::FormatFromAnswer("3M"));
  for (auto _ : state) {
    for (std::string_view sample : kSamples) benchmark::DoNotOptimize(converter.Convert(sample));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

void BM_ConvertTime(benchmark::State& state) { ConvertEach(state, ambrelon::Reading::kSafe); }
void BM_ConvertTime_Program(benchmark::State& state) { ConvertEach(state, ambrelon::Reading::kProgram); }

void BM_FormatTimeLine_Military(benchmark::State& state) { ConvertSamples(state, -1); }
void BM_FormatTimeLine_Standard(benchmark::State& state) { ConvertSamples(state, 0); }

void BM_StrptimeStrftime(benchmark::State& state) {
  char out[32];
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      // Cleared for each sample, because strptime stores the fields its format names and leaves
      // the others alone: after "12 pm" read with "%I %p", the minutes and seconds are still these
      // zeros when strftime prints 12:00:00.
      std::tm time = {};
      const char* end = strptime(kSamples[i].data(), kSampleFormats[i], &time);
      benchmark::DoNotOptimize(end);
      const std::size_t length = std::strftime(out, sizeof out, "%H:%M:%S", &time);
      benchmark::DoNotOptimize(length);
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

// Numbers that need the extended arithmetic: fractions, long mantissas,
// large and small exponents.
constexpr const char* kNumbers[] = {
    "2.5", "3.7", "0.005", "2.5000000000000001", "1e300", "6.02e23", "123456789012345678999", "1e-4000"};

// The reader is a template argument, so both number benchmarks share this loop and name their
// reader at compile time instead of through a runtime pointer.
template <long double (*Read)(std::string_view, std::int32_t)>
void ReadNumbers(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* number : kNumbers) benchmark::DoNotOptimize(Read(number, 1));
  }
  // One item per entry of kNumbers, which holds eight.
  state.SetItemsProcessed(state.iterations() * 8);
}

void BM_TextToNumber(benchmark::State& state) { ReadNumbers<ambrelon::detail::TextToNumber>(state); }
#if AMBRELON_SOFTWARE_EXTENDED
void BM_TextToNumber_Software(benchmark::State& state) { ReadNumbers<ambrelon::detail::TextToNumberInSoftware>(state); }
BENCHMARK(BM_TextToNumber_Software);
#endif

void BM_ParseTimeText(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      std::string time_text(sample);
      std::int32_t hour, minute, second, offset;
      benchmark::DoNotOptimize(ambrelon::program::ParseTimeText(time_text, ":", hour, minute, second, offset));
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

BENCHMARK(BM_ConvertTime);
BENCHMARK(BM_TimeConverter_Convert);
BENCHMARK(BM_ConvertTime_Program);
BENCHMARK(BM_StrptimeStrftime);
BENCHMARK(BM_FormatTimeLine_Military);
BENCHMARK(BM_ParseTimeText);
BENCHMARK(BM_FormatTimeLine_Standard);
BENCHMARK(BM_TextToNumber);

// Each line of the input converted to HH:MM:SS on the 24-hour clock, its
// result or an empty line written out; or the line itself.
enum class Call { kOneCall, kConverter, kCopy };

int ConvertLines(Call call) {
  std::string input;
  char chunk[1 << 16];
  for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) input.append(chunk, read);
  const ambrelon::TimeFormat format = *ambrelon::FormatFromAnswer("3M");
  const ambrelon::TimeConverter converter(format);
  std::string output;
  output.reserve(input.size() * 2);
  char line[ambrelon::TimeText::kCapacity];
  for (std::size_t at = 0; at < input.size();) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string_view text(input.data() + at, end - at);
    if (call == Call::kOneCall) {
      const ambrelon::Conversion converted = ambrelon::ConvertTime(text, format);
      output.append(converted.text.view());
    } else if (call == Call::kCopy) {
      output.append(text);
    } else {
      const ambrelon::ConvertToResult converted = converter.ConvertTo(line, sizeof line, text);
      if (converted.status == ambrelon::ConvertStatus::kConverted) output.append(line, converted.size);
    }
    output.push_back('\n');
    at = end + 1;
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ambrelon::detail::LoadFloatingPointSettings();
  for (const auto& [name, call] : {std::pair{"--each-line=one-call", Call::kOneCall},
                                   std::pair{"--each-line=converter", Call::kConverter},
                                   std::pair{"--each-line=copy", Call::kCopy}}) {
    if (argc == 2 && std::string_view(argv[1]) == name) return ConvertLines(call);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
