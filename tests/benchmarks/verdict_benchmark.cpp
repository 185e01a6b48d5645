// What the design checks add to a run and to a sweep.
//
// The five-stage job (300 increments per stage, the heaviest job a user can
// build) is run once by the engine; VerdictFiveStages then times the
// verdict on it: the envelope of its problems, the limit equilibrium of its
// last stage (with the stage switches that reach it) and the checks against
// the design criteria.  Goal: under 10 ms, against EngineRunFiveStages.
//
// JudgeSweep times the judging of the 40 cases of the sand wall's sweep
// (20 ft to 59 ft) as ramvex-design does it after the runs: each case's plot
// file and report read into its summary (/0, the judging the sweep always
// did), and also its project opened at that length and the verdict made
// (/1).  The difference per case, times 40, is what the checks add to the
// sweep; the sweep itself is BM_SweepParallel of design_benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DesignCheck.h"
#include "DesignCriteria.h"
#include "PlotFile.h"
#include "ProgramData.h"
#include "ResultsSummary.h"
#include "Verdict.h"
#include "five_stage_job.h"
#include "sand_sweep.h"
#include "ramvex_entry.h"

using ramvex::bench::FiveStageJobStage;

namespace {

namespace fs = std::filesystem;

const fs::path kSand = ramvex::bench::kSandWall;
constexpr int kLengths = ramvex::bench::kSweepLengths;

// A scratch folder, current while it lives (the engine works in the
// current directory); removed at the end.
class TScratch {
 public:
  TScratch() {
    std::string pattern = (fs::temp_directory_path() / "ramvex-verdict-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    previous_ = fs::current_path();
  }
  ~TScratch() {
    if (dir_.empty()) return;
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(dir_, ec);
  }
  bool Ok() const { return !dir_.empty(); }
  const fs::path& Path() const { return dir_; }
  const fs::path& Previous() const { return previous_; }

 private:
  fs::path dir_, previous_;
};

// Runs the engine on `data` in `folder`, leaving job.rv5o and job.rv5p.
void RunEngine(const fs::path& folder, const std::string& data) {
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  std::ofstream("job.rv5d", std::ios::binary) << data;
  std::ofstream("names.dat") << "2015.5.13\njob.rv5d\njob.rv5o\njob.rv5p\njob.rv5r\n";
  IRAMVEX(13);
  fs::current_path(previous);
}

std::string FiveStages() {
  std::string text;
  for (int k = 1; k <= 5; ++k) text += FiveStageJobStage(k, 5, 96.0 + 24.0 * k);
  return text;
}

void EngineRunFiveStages(benchmark::State& state) {
  TScratch scratch;
  if (!scratch.Ok()) return state.SkipWithError("no scratch folder");
  const std::string data = FiveStages();
  for (auto _ : state) RunEngine(scratch.Path(), data);
}
BENCHMARK(EngineRunFiveStages)->Unit(benchmark::kMillisecond);

void VerdictFiveStages(benchmark::State& state) {
  TScratch scratch;
  if (!scratch.Ok()) return state.SkipWithError("no scratch folder");
  RunEngine(scratch.Path(), FiveStages());
  auto tables = ramvex::CreateProjectTables();
  ramvex::TProgramData project(*tables);
  project.OpenProject(scratch.Path() / "job.rv5d");
  const ramvex::TPlotFile plot = ramvex::LoadPlotFile(scratch.Path() / "job.rv5p");
  const ramvex::TResultsSummary summary = ramvex::SummarizeRun(project, plot, scratch.Path() / "job.rv5o");
  ramvex::TDesignCriteria criteria;
  criteria.DeflectionKind = ramvex::TDeflectionLimit::ExcavationRatio;
  criteria.Deflection = 200;
  criteria.MomentCapacity = 500;
  criteria.TiebackCapacity = 400;
  size_t checks = 0;
  for (auto _ : state) {
    const ramvex::TVerdict v = ramvex::ProjectVerdict(project, summary, plot, criteria);
    checks = v.Checks.size();
    benchmark::DoNotOptimize(checks);
  }
  state.counters["problems"] = static_cast<double>(summary.Problems.size());
  state.counters["checks"] = static_cast<double>(checks);
}
BENCHMARK(VerdictFiveStages)->Unit(benchmark::kMillisecond);

// The sand wall saved and run at each length of the sweep, as the tool
// saves and runs it, once for the whole benchmark.
struct TSweepCases {
  TScratch Scratch;
  std::vector<fs::path> Folders;
  TSweepCases() {
    if (!Scratch.Ok()) return;
    auto tables = ramvex::CreateProjectTables();
    ramvex::TProgramData project(*tables);
    for (int k = 0; k < kLengths; ++k) {
      const fs::path folder = Scratch.Path() / ("case-" + std::to_string(k));
      RunEngine(folder, ramvex::bench::SandWallCase(project, k));
      Folders.push_back(folder);
    }
  }
};

void JudgeSweep(benchmark::State& state) {
  static TSweepCases sweep;
  if (sweep.Folders.size() != kLengths) return state.SkipWithError("the cases could not be run");
  const bool verdict = state.range(0) != 0;
  auto tables = ramvex::CreateProjectTables();
  ramvex::TProgramData project(*tables);
  project.NewProject();
  project.ReadProject(kSand, ramvex::kVersion2015);
  auto caseTables = ramvex::CreateProjectTables();
  ramvex::TProgramData caseProject(*caseTables);
  const ramvex::TDesignCriteria criteria;
  int recommended = -1;
  for (auto _ : state) {
    std::vector<ramvex::TCaseResult> cases;
    for (const fs::path& folder : sweep.Folders) {
      const ramvex::TPlotFile plot = ramvex::LoadPlotFile(folder / "job.rv5p");
      const ramvex::TResultsSummary summary = ramvex::SummarizeRun(project, plot, folder / "job.rv5o");
      ramvex::TCaseResult c = ramvex::CaseFromSummary(summary);
      if (verdict) {
        caseProject.NewProject();
        caseProject.OpenProject(folder / "job.rv5d");
        ramvex::SetCaseChecks(c, ramvex::ProjectVerdict(caseProject, summary, plot, criteria));
      }
      cases.push_back(std::move(c));
    }
    recommended = ramvex::JudgeSweep(cases, 0.05, std::nullopt).Shortest;
  }
  state.counters["cases"] = kLengths;
  state.counters["recommended_ft"] = recommended >= 0 ? 20 + recommended : -1;
}
BENCHMARK(JudgeSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
