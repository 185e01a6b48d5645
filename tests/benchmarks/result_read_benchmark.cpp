// Reading a run's results back as the reliability study's collector does
// for every sample: the plot data (LoadPlotFile), the report's outcome
// (ReadReport, which the runner also does once per run) and the sample's
// data file (ReadProject), on the bundled sand wall, in microseconds per
// file.  The Parse variants take the text already in memory, so that the
// reading of the file can be told from the parsing.  The three-stage job
// gives a larger report and plot file of three blocks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "DefinedTables.h"
#include "PlotFile.h"
#include "ProgramData.h"
#include "ReportOutcome.h"

namespace {

namespace fs = std::filesystem;
using namespace ramvex;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kGolden = kExamples / "golden";

std::string TextOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each benchmark stops with an error when its file does not read as the
// engine's, so that a broken reader is not timed as a fast one.
void BM_LoadPlotFile(benchmark::State& state, const char* name) {
  const fs::path path = kGolden / (std::string(name) + ".rv5p");
  for (auto _ : state) {
    TPlotFile plot = LoadPlotFile(path);
    if (!plot.Complete) state.SkipWithError(("plot file not read: " + plot.Error).c_str());
    benchmark::DoNotOptimize(plot);
  }
}
BENCHMARK_CAPTURE(BM_LoadPlotFile, sand, "sand_generated")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPlotFile, three_stages, "three_stages")->Unit(benchmark::kMicrosecond);

void BM_ParsePlotFile(benchmark::State& state, const char* name) {
  const std::string text = TextOf(kGolden / (std::string(name) + ".rv5p"));
  for (auto _ : state) {
    TPlotFile plot = ParsePlotFile(text);
    if (!plot.Complete) state.SkipWithError(("plot file not read: " + plot.Error).c_str());
    benchmark::DoNotOptimize(plot);
  }
}
BENCHMARK_CAPTURE(BM_ParsePlotFile, sand, "sand_generated")->Unit(benchmark::kMicrosecond);

void BM_ReadReport(benchmark::State& state, const char* name) {
  const fs::path path = kGolden / (std::string(name) + ".rv5o");
  for (auto _ : state) {
    TReportOutcome report = ReadReport(path);
    if (!report.AllClosed()) state.SkipWithError("report not read as closed");
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK_CAPTURE(BM_ReadReport, sand, "sand_generated")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadReport, three_stages, "three_stages")->Unit(benchmark::kMicrosecond);

void BM_ParseReport(benchmark::State& state, const char* name) {
  const std::string text = TextOf(kGolden / (std::string(name) + ".rv5o"));
  for (auto _ : state) {
    TReportOutcome report = ParseReport(text);
    if (!report.AllClosed()) state.SkipWithError("report not read as closed");
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK_CAPTURE(BM_ParseReport, sand, "sand_generated")->Unit(benchmark::kMicrosecond);

// The collector reads each sample's data file into a project it keeps.
void BM_ReadProject(benchmark::State& state) {
  const fs::path path = kExamples / "sand_generated.rv5d";
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project(*tables);
  const int version = TProgramData::VersionOf(path);
  for (auto _ : state) {
    project.NewProject();
    project.ReadProject(path, version);
    benchmark::DoNotOptimize(project.FreeHeight);
  }
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
