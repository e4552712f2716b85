// Time to segment and analyse minutes of growing length. The text repeats varied, realistic lines
// (turns with and without stamps, lists, English, long paragraphs) until it reaches the size asked for.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/analyzer.hpp"
#include "bench_texts.hpp"

namespace {

void analyse(benchmark::State& state) {
  const std::string text = bench_texts::minutes(static_cast<std::size_t>(state.range(0)));
  const auto analyzer = tessaly::analysis::make_rule_analyzer();
  const auto base = tessaly::parse_iso_date("2026-03-11").value();
  std::size_t tasks = 0;
  for (auto _ : state) {
    const auto result = analyzer->analyze(text, base);
    tasks = result.tasks.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["tasks"] = static_cast<double>(tasks);
  state.counters["cp_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}

// One line of 1M code points with no line break and no sentence end: the worst shape for the segmenter.
void run_on(benchmark::State& state) {
  const std::string text = bench_texts::run_on(static_cast<std::size_t>(state.range(0)));
  const auto analyzer = tessaly::analysis::make_rule_analyzer();
  const auto base = tessaly::parse_iso_date("2026-03-11").value();
  for (auto _ : state) benchmark::DoNotOptimize(analyzer->analyze(text, base));
}

// Thousands of different speakers: name look-ups must not grow with the number of names.
void many_speakers(benchmark::State& state) {
  const std::string utf8_text = bench_texts::many_speakers(static_cast<std::size_t>(state.range(0)));
  const auto analyzer = tessaly::analysis::make_rule_analyzer();
  const auto base = tessaly::parse_iso_date("2026-03-11").value();
  for (auto _ : state) benchmark::DoNotOptimize(analyzer->analyze(utf8_text, base));
}

// Every line @mentions two people, thousands of them in all.
void mentions(benchmark::State& state) {
  const std::string text = bench_texts::mentions(static_cast<std::size_t>(state.range(0)));
  const auto analyzer = tessaly::analysis::make_rule_analyzer();
  const auto base = tessaly::parse_iso_date("2026-03-11").value();
  for (auto _ : state) benchmark::DoNotOptimize(analyzer->analyze(text, base));
}

}  // namespace

BENCHMARK(mentions)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(many_speakers)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(analyse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(run_on)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
