// Time from a committed edit to the redrawn live preview, for the
// five-stage job (300 increments per stage) and the layered example: the
// project is written to the preview's folder, analysed by the runner in a
// process of its own, its files are read into the summary and the panels
// are laid out and painted.  Goal: under 100 ms at the median.
//
// The counter longest_stall_ms is the longest time the event loop was kept
// from running by the preview's own work (writing the project, starting the
// process, reading its results): a timer ticking every millisecond sees
// its gaps.  Goal: under 16 ms.  On a loaded machine the gaps include the
// time the system gave to other processes; busiest_ms is the preview's own
// longest piece of work in the window's thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DefinedTables.h"
#include "LivePreview.h"
#include "PreviewDrawing.h"
#include "ProgramData.h"
#include "five_stage_job.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the project file, removed at the end.
struct TScratch {
  fs::path Dir;
  TScratch() {
    std::string pattern = (fs::temp_directory_path() / "ramvex-preview-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) Dir = pattern;
  }
  ~TScratch() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
};

std::string FiveStages() {
  std::string text;
  for (int k = 1; k <= 5; ++k) text += ramvex::bench::FiveStageJobStage(k, 5, 10.0 + 10.0 * k);
  return text;
}

void PreviewAfterEdit(benchmark::State& state, const std::string& text) {
  TScratch scratch;
  const fs::path file = scratch.Dir / "job.rv5d";
  std::ofstream(file, std::ios::binary) << text;
  auto tables = ramvex::CreateProjectTables();
  ramvex::TProgramData project(*tables);
  project.OpenProject(file);
  ramvex::TLivePreview preview(project);
  preview.SetRunnerPath(RUNNER_PATH);
  preview.SetDelay(0);

  // The gaps between the ticks of a 1 ms timer: the event loop's stalls.
  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = 0, longestStall = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestStall = std::max(longestStall, now - lastTick - 1);
    lastTick = now;
  });
  ticker.start();

  ramvex::TGridTable& pile = *tables->PileSect;
  const long double ei = pile.Float(ramvex::kStiffnessEI, 0);
  QImage image(480, 640, QImage::Format_ARGB32);
  int edit = 0;
  qint64 busiest = 0;
  bool failed = false;
  for (auto _ : state) {
    pile.Column(ramvex::kStiffnessEI)->SetFloat(0, ei * (1 + 0.01L * (++edit % 7)));
    const int done = preview.State().Completed;
    lastTick = clock.elapsed();
    preview.ProjectChanged();
    while (preview.State().Completed == done && preview.State().Status != ramvex::TPreviewStatus::Failed) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    if (preview.State().Status == ramvex::TPreviewStatus::Failed) {
      failed = true;
      break;
    }
    busiest = std::max(busiest, preview.State().Busy);
    image.fill(Qt::white);
    QPainter painter(&image);
    const ramvex::TDepthScale scale{0, 40, 10};
    ramvex::DrawPreview(painter, ramvex::LayoutPreview(preview.State(), 0, QRectF(0, 0, 480, 640), scale));
  }
  ticker.stop();
  if (failed) state.SkipWithError(preview.State().Message.c_str());
  state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
  state.counters["busiest_ms"] = static_cast<double>(busiest);
}

void BM_PreviewFiveStageJob(benchmark::State& state) { PreviewAfterEdit(state, FiveStages()); }
BENCHMARK(BM_PreviewFiveStageJob)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PreviewLayeredExample(benchmark::State& state) {
  std::ifstream in(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "layered_sand_clay_rock.rv5d", std::ios::binary);
  PreviewAfterEdit(state, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}
BENCHMARK(BM_PreviewLayeredExample)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
