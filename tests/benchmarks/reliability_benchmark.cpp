// The reliability study's throughput on the bundled sand wall: 100 samples
// of its default inputs by `ramvex-design reliability -j 2`, in analyses a
// second, against the engine's own run of the same wall through the entry
// point (no process, no judging), and against 100 separate ramvex-run
// processes one after another.  What a sample costs beyond the engine run is
// the study's overhead: writing the sample, starting the runner, reading
// back and judging its results.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "process_run.h"
#include "ramvex_entry.h"

namespace {

namespace fs = std::filesystem;
using ramvex::bench::RunAndWait;
using ramvex::bench::Scratch;

const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";
const fs::path kSand = fs::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d";
constexpr int kSamples = 100;

void Rate(benchmark::State& state, int analyses) {
  state.counters["analyses_per_s"] =
      benchmark::Counter(static_cast<double>(analyses) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_ReliabilityStudy(benchmark::State& state) {
  const fs::path folder = Scratch("ramvex-reliability-bench-study");
  const std::vector<std::string> args = {(kBin / "ramvex-design").string(), "reliability", "--samples",
                                         std::to_string(kSamples), "--seed", "1", "-j",
                                         std::to_string(state.range(0)), kSand.string()};
  for (auto _ : state) {
    if (RunAndWait(args, folder) != 0) state.SkipWithError("ramvex-design reliability failed");
  }
  Rate(state, kSamples);
  fs::remove_all(folder);
}
BENCHMARK(BM_ReliabilityStudy)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same wall analysed by separate ramvex-run processes in turn: what a
// sample costs without the study's own writing, reading and judging.
void BM_RunnerProcessesInTurn(benchmark::State& state) {
  const fs::path folder = Scratch("ramvex-reliability-bench-runs");
  fs::copy_file(kSand, folder / "sand_generated.rv5d");
  const std::vector<std::string> args = {(kBin / "ramvex-run").string(), "-o", (folder / "out").string(),
                                         (folder / "sand_generated.rv5d").string()};
  for (auto _ : state) {
    for (int k = 0; k < kSamples; ++k) {
      if (RunAndWait(args, folder) != 0) state.SkipWithError("ramvex-run failed");
    }
  }
  Rate(state, kSamples);
  fs::remove_all(folder);
}
BENCHMARK(BM_RunnerProcessesInTurn)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine alone: one run of the sand wall through the entry point.
void BM_EngineRun(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "ramvex-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const fs::path dir = pattern;
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  fs::copy_file(kSand, dir / "sand.rv5d");
  std::ofstream("names.dat") << "2015.5.13\nsand.rv5d\nsand.rv5o\nsand.rv5p\nsand.rv5r\n";
  // The engine's progress lines would bury the table.
  std::fflush(stderr);
  const int console = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  for (auto _ : state) benchmark::DoNotOptimize(IRAMVEX(13));
  std::fflush(stderr);
  dup2(console, 2);
  close(null);
  close(console);
  Rate(state, 1);
  fs::current_path(previous);
  fs::remove_all(dir);
}
BENCHMARK(BM_EngineRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
