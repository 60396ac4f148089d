// How fast one time converts, against the C library's strptime + strftime
// round trip on the same times. Read the ratio off one run:
//   build/native/bench/core_bench
#include <ambrelon/convert.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <string_view>

#include "support/float_env.h"
#include "support/number.h"
#include "timefmt/time_line.h"
#include "timefmt/time_parser.h"

namespace {

constexpr std::string_view kSamples[] = {"00:00:00", "8:00 pm", "8:56 am", "12 pm", "3p"};

// strptime formats that read the same five samples.
constexpr const char* kSampleFormats[] = {"%H:%M:%S", "%I:%M %p", "%I:%M %p", "%I %p", "%I%p"};

void ConvertSamples(benchmark::State& state, std::int32_t mode) {
  ambrelon::gMilitaryMode = mode;
  ambrelon::gFormatCode = 3;
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      std::string time_text(sample);
      std::string line = ambrelon::FormatTimeLine(time_text);
      benchmark::DoNotOptimize(line);
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

// The library's text-to-text call, as a user of it converts a time.
void ConvertEach(benchmark::State& state, ambrelon::Reading reading) {
  const ambrelon::TimeFormat format = ambrelon::FormatFromAnswer("3M");
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      benchmark::DoNotOptimize(ambrelon::ConvertTime(sample, format, reading));
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

void BM_ConvertTime(benchmark::State& state) { ConvertEach(state, ambrelon::Reading::kSafe); }
void BM_ConvertTime_Exact(benchmark::State& state) { ConvertEach(state, ambrelon::Reading::kExact); }

void BM_FormatTimeLine_Military(benchmark::State& state) { ConvertSamples(state, -1); }
void BM_FormatTimeLine_Standard(benchmark::State& state) { ConvertSamples(state, 0); }

void BM_StrptimeStrftime(benchmark::State& state) {
  char out[32];
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      std::tm time = {};
      const char* end = strptime(kSamples[i].data(), kSampleFormats[i], &time);
      benchmark::DoNotOptimize(end);
      const std::size_t length = std::strftime(out, sizeof out, "%H:%M:%S", &time);
      benchmark::DoNotOptimize(length);
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

void BM_TextToNumber(benchmark::State& state) {
  constexpr const char* kAnswers[] = {"3", "3M", "7", "2.5", "  12", "&H3", "1e0", ""};
  for (auto _ : state) {
    for (const char* answer : kAnswers) {
      benchmark::DoNotOptimize(ambrelon::RoundToLong(ambrelon::TextToNumber(answer)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 8);
}

void BM_ParseTimeText(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view sample : kSamples) {
      std::string time_text(sample);
      std::int32_t hour, minute, second, offset;
      benchmark::DoNotOptimize(ambrelon::ParseTimeText(time_text, ":", hour, minute, second, offset));
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

BENCHMARK(BM_ConvertTime);
BENCHMARK(BM_ConvertTime_Exact);
BENCHMARK(BM_StrptimeStrftime);
BENCHMARK(BM_FormatTimeLine_Military);
BENCHMARK(BM_ParseTimeText);
BENCHMARK(BM_FormatTimeLine_Standard);
BENCHMARK(BM_TextToNumber);

}  // namespace

int main(int argc, char** argv) {
  ambrelon::LoadFloatingPointSettings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
