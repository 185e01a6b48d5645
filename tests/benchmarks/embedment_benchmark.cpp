// The embedment check by limit equilibrium on the bundled sand wall, as a
// reliability study judges every sample with it: the whole analysis (the
// balance depth, the required embedment, the largest moment and the factor
// the provided embedment achieves) by each method, in microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "DefinedTables.h"
#include "LimitEquilibrium.h"
#include "ProgramData.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSand = fs::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d";

ramvex::TLEWall SandWall() {
  const auto tables = ramvex::CreateProjectTables();
  ramvex::TProgramData project(*tables);
  project.OpenProject(kSand);
  return ramvex::LEWallOf(project);
}

// range(0): 0 fixed earth support with the toe force, 1 the reversing net
// pressure, 2 the pressure reversing at the point of rotation, 3 free earth
// support with an anchor a fifth of the way down the retained height.
void BM_AnalyseEmbedment(benchmark::State& state) {
  ramvex::TLEWall wall = SandWall();
  ramvex::TLEOptions options;
  options.PressureReversal = state.range(0) == 1;
  options.PivotReversal = state.range(0) == 2;
  if (state.range(0) == 3) {
    wall.Anchors = {wall.Excavation / 5};
    wall.Length = wall.Excavation + 0.8 * (wall.Length - wall.Excavation);
  }
  for (auto _ : state) {
    const ramvex::TLEResult r = ramvex::AnalyseEmbedment(wall, options);
    if (!r.AchievedFactor) state.SkipWithError("no achieved factor");
    benchmark::DoNotOptimize(r.AchievedFactor);
  }
}
BENCHMARK(BM_AnalyseEmbedment)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
