// The embedment sweep's parallel runs against the same runs one after
// another: 40 lengths of the bundled sand wall (20 ft to 59 ft, 40 to 118
// increments), by `ramvex-design -j 2` and by 40 ramvex-run processes
// started in turn on the project saved at each length.  The goal on two
// cores is a speed-up of 1.8 (parallel efficiency 90 %).  Peak memory is the
// largest resident set of any process the benchmark started.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fstream>

#include "DesignCheck.h"
#include "ProgramData.h"
#include "five_stage_job.h"
#include "process_run.h"
#include "sand_sweep.h"

namespace {

namespace fs = std::filesystem;
using ramvex::bench::RunAndWait;
using ramvex::bench::Scratch;

const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";
const fs::path kSand = ramvex::bench::kSandWall;
constexpr int kLengths = ramvex::bench::kSweepLengths;

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_process_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SweepParallel(benchmark::State& state) {
  const fs::path folder = Scratch("ramvex-design-bench-sweep");
  const std::vector<std::string> args = {(kBin / "ramvex-design").string(), "length", "--from", "20", "--to", "59",
                                         "--step", "1", "-j", std::to_string(state.range(0)), kSand.string()};
  for (auto _ : state) {
    if (RunAndWait(args, folder) != 0) state.SkipWithError("ramvex-design failed");
  }
  ReportPeakMemory(state);
  fs::remove_all(folder);
}
BENCHMARK(BM_SweepParallel)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SingleRunsInTurn(benchmark::State& state) {
  const fs::path folder = Scratch("ramvex-design-bench-single");
  // The project saved at each length, as the sweep saves it.
  std::vector<fs::path> files;
  {
    auto tables = ramvex::CreateProjectTables();
    ramvex::TProgramData project(*tables);
    for (int k = 0; k < kLengths; ++k) {
      const std::string text = ramvex::bench::SandWallCase(project, k);
      const fs::path dir = folder / ("case-" + std::to_string(k));
      fs::create_directories(dir);
      files.push_back(dir / "sand_generated.rv5d");
      ramvex::SaveTextFile(files.back(), text);
    }
  }
  const std::string runner = (kBin / "ramvex-run").string();
  for (auto _ : state) {
    for (const fs::path& f : files) {
      if (RunAndWait({runner, "-o", f.parent_path().string(), f.string()}, folder) != 0) {
        state.SkipWithError("ramvex-run failed");
      }
    }
  }
  ReportPeakMemory(state);
  fs::remove_all(folder);
}
BENCHMARK(BM_SingleRunsInTurn)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Design to a code: every combination of every approach (seven analyses)
// of the five-stage job by `ramvex-design code --approach all -j 2`.  The
// goal on two cores is under 2 s.
void BM_DesignToCodeFiveStages(benchmark::State& state) {
  const fs::path folder = Scratch("ramvex-design-bench-code");
  const fs::path data = folder / "job.rv5d";
  {
    std::ofstream out(data, std::ios::binary);
    for (int k = 1; k <= 5; ++k) out << ramvex::bench::FiveStageJobStage(k, 5, 96.0 + 24.0 * k);
  }
  const std::vector<std::string> args = {(kBin / "ramvex-design").string(), "code", "--approach", "all", "-j",
                                         std::to_string(state.range(0)), data.string()};
  for (auto _ : state) {
    const int status = RunAndWait(args, folder);
    // 0 or 8: the study was made; the verdict is not what is measured.
    if (status != 0 && status != 8) state.SkipWithError("ramvex-design code failed");
  }
  ReportPeakMemory(state);
  fs::remove_all(folder);
}
BENCHMARK(BM_DesignToCodeFiveStages)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
