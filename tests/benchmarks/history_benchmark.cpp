// One step of the undo history for an ordinary edit (the free height of
// the three-stage example; the step takes every table and the other
// stages' files), with
// the design criteria as a part of the state beside the project and
// without: the goal is no difference beyond the noise, the criteria being a
// few lines of text against every table.  A step of the criteria alone is
// measured too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DefinedTables.h"
#include "CriteriaHistory.h"
#include "ProgramData.h"
#include "ProjectHistory.h"

namespace {

namespace fs = std::filesystem;
using namespace ramvex;

struct TProject {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData data{*tables};
  fs::path dir;
  TProject() {
    dir = fs::temp_directory_path() / ("ramvex-history-benchmark-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "three_stages.rv5d", dir / "three_stages.rv5d",
                  fs::copy_options::overwrite_existing);
    data.NewProject();
    data.OpenProject(dir / "three_stages.rv5d");
  }
  ~TProject() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::vector<TProjectPart> CriteriaParts(TDesignCriteria& criteria) { return {DesignCriteriaPart(criteria)}; }

void Edit(TProject& p, benchmark::State& state, bool withCriteria) {
  TDesignCriteria criteria;
  criteria.TiebackBasis = TTiebackCapacity::Tendon;
  criteria.TendonStrength = 1860000;
  TProjectHistory history(p.data, 50, withCriteria ? CriteriaParts(criteria) : std::vector<TProjectPart>{});
  int k = 0;
  for (auto _ : state) {
    p.data.FreeHeight = 100 + (++k % 7);
    benchmark::DoNotOptimize(history.Record());
  }
}

void BM_RecordEdit(benchmark::State& state) {
  TProject p;
  Edit(p, state, false);
}
BENCHMARK(BM_RecordEdit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RecordEditWithCriteria(benchmark::State& state) {
  TProject p;
  Edit(p, state, true);
}
BENCHMARK(BM_RecordEditWithCriteria)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RecordCriteriaChange(benchmark::State& state) {
  TProject p;
  TDesignCriteria criteria;
  TProjectHistory history(p.data, 50, CriteriaParts(criteria));
  int k = 0;
  for (auto _ : state) {
    criteria.TendonStrength = 1000000 + (++k % 7) * 1000;
    benchmark::DoNotOptimize(history.Record());
  }
}
BENCHMARK(BM_RecordCriteriaChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
