// The draw with the real clock, the composition of both judgments, and the
// judgments on standard output, each timed on one core.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/console.h"
#include "frontends/headless/headless_front_end.h"
#include "programs/command_line/print_mode.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {
namespace {

// The clock read alone: what every draw pays for.
void BM_LocalTimeOfDay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LocalTimeOfDay());
}
BENCHMARK(BM_LocalTimeOfDay);

void BM_RandomIndexWithTheRealClock(benchmark::State& state) {
  RandomState random;
  for (auto _ : state) benchmark::DoNotOptimize(RandomIndex(random, LocalTimeOfDay(), 27));
}
BENCHMARK(BM_RandomIndexWithTheRealClock);

// ComposeNarrative and ComposeSynthetic into the models, without a console,
// drawing with the real clock as the program does.
void BM_ComposeBothJudgments(benchmark::State& state) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RandomState random_state;
  TimeSourceRandom random(random_state);
  const StudentRecord student{"Mario", "Rossi", "m", "storia"};
  Composer composer;
  SyntheticVariables synthetic;
  for (auto _ : state) {
    ComposeNarrativeText(composer, lists, student, random);
    ComposeSyntheticText(composer, synthetic, lists, student, random);
    benchmark::DoNotOptimize(composer);
  }
  state.counters["judgments/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeBothJudgments);

// The same with the display steps: the panels cleared and written on the
// text screen of a headless console, as keys 1 and 2 do.
void BM_ComposeBothJudgmentsOnTheScreen(benchmark::State& state) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  HeadlessFrontEnd front_end;
  front_end.SetClock(LocalTimeOfDay);
  Console console(front_end);
  console.SetTextScreen();
  RandomState random_state;
  ClockRandom random(random_state, console);
  const StudentRecord student{"Mario", "Rossi", "m", "storia"};
  Composer composer;
  SyntheticVariables synthetic;
  for (auto _ : state) {
    ComposeNarrative(console, composer, lists, student, random);
    ComposeSynthetic(console, composer, synthetic, lists, student, random);
    benchmark::DoNotOptimize(console.Text().At(4, 3));
  }
  state.counters["judgments/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeBothJudgmentsOnTheScreen);

// A stream that takes everything and keeps nothing.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// giudizio --print --count 100000: both judgments of 100,000 rounds.
void BM_PrintCount100000(benchmark::State& state) {
  std::vector<std::string> arguments = {"giudizio",  "--print", "--first-name", "Mario",   "--surname",
                                        "Rossi",     "--sex",   "m",            "--subject", "storia",
                                        "--count",   "100000"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  Discard discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  for (auto _ : state) {
    if (RunPrintMode(static_cast<int>(arguments.size()), argv.data(), out, err) != 0) state.SkipWithError("failed");
  }
  state.counters["judgments/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 200000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintCount100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace giudizio

BENCHMARK_MAIN();
