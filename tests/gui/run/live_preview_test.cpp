// The live preview analyses the project as it stands in a process of its
// own: its results equal the engine's own report of the same data, the
// user's files are never touched, an error stop shows the engine's
// message, and a burst of edits leaves no process or folder behind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "LivePreview.h"
#include "DefinedTables.h"
#include "ProgramData.h"
#include "ReportOutcome.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kGolden = kExamples / "golden";

// Every file below a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    files[e.path().lexically_relative(folder).string()] =
        e.is_regular_file() ? test::readTextFile(e.path()) : std::string("<folder>");
  }
  return files;
}

struct LivePreview : ::testing::Test {
  int argc = 1;
  char name[8] = "preview";
  char* argv[1] = {name};
  std::unique_ptr<QCoreApplication> app;
  // The scratch folder is made last and is the current folder.
  test::ScratchDir temp;
  test::ScratchDir scratch;
  std::string oldTemp;
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};

  void SetUp() override {
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    // Every temporary folder of the preview and the runner goes here, so
    // the tests can see that none is left.
    if (const char* t = std::getenv("TMPDIR")) oldTemp = t;
    ::setenv("TMPDIR", temp.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldTemp.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", oldTemp.c_str(), 1);
    }
  }

  // The example, copied into the scratch folder and opened from there.
  void Open(const std::string& example) {
    const fs::path file = scratch.path() / example;
    fs::copy_file(kExamples / example, file, fs::copy_options::overwrite_existing);
    project.NewProject();
    project.OpenProject(file);
  }

  std::unique_ptr<TLivePreview> MakePreview() {
    auto preview = std::make_unique<TLivePreview>(project);
    preview->SetRunnerPath(RUNNER_PATH);
    return preview;
  }

  // Runs the event loop until the preview has results or a failure.
  static bool WaitSettled(TLivePreview& preview, int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
      const TPreviewStatus s = preview.State().Status;
      if ((s == TPreviewStatus::Ready || s == TPreviewStatus::Failed) && !preview.Running()) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
  }
};

TEST_F(LivePreview, ResultsEqualTheEnginesOwnRunOfTheSameProject) {
  for (const char* example : {"cantilever.rv5d", "tieback.rv5d", "three_stages.rv5d", "long_term.rv5d"}) {
    SCOPED_TRACE(example);
    Open(example);
    auto preview = MakePreview();
    preview->RunNow();
    ASSERT_TRUE(WaitSettled(*preview));
    const TPreviewState& s = preview->State();
    ASSERT_EQ(s.Status, TPreviewStatus::Ready) << s.Message;

    fs::path golden = kGolden / example;
    const TPlotFile plot = LoadPlotFile(golden.replace_extension(".rv5p"));
    const TPlotValues values = PlotValues(plot);
    const TResultsSummary expected =
        SummarizeResults(project.Title, ReadReport(golden.replace_extension(".rv5o")), values, values.Units);
    ASSERT_EQ(s.Summary.Problems.size(), expected.Problems.size());
    for (size_t k = 0; k < expected.Problems.size(); ++k) {
      const TProblemSummary& got = s.Summary.Problems[k];
      const TProblemSummary& want = expected.Problems[k];
      EXPECT_EQ(got.Name, want.Name);
      EXPECT_EQ(got.Outcome, want.Outcome);
      EXPECT_EQ(got.Moment.Value, want.Moment.Value);
      EXPECT_EQ(got.Moment.Depth, want.Moment.Depth);
      EXPECT_EQ(got.Shear.Value, want.Shear.Value);
      EXPECT_EQ(got.Deflection.Value, want.Deflection.Value);
      ASSERT_EQ(got.Nodes.size(), want.Nodes.size());
      ASSERT_EQ(got.Tiebacks.size(), want.Tiebacks.size());
      for (size_t t = 0; t < want.Tiebacks.size(); ++t) EXPECT_EQ(got.Tiebacks[t].Force, want.Tiebacks[t].Force);
    }
    EXPECT_EQ(s.Completed, 1);
    EXPECT_FALSE(preview->Running());
  }
}

TEST_F(LivePreview, TheUsersFilesAndFolderAreNeverTouched) {
  Open("three_stages.rv5d");
  // Visit every stage so that each has its stage file beside the data file.
  for (int k = 1; k <= project.StageCount; ++k) project.SwitchStage(k);
  project.SwitchStage(2);
  const auto before = Contents(scratch.path());
  ASSERT_GE(before.size(), 4u);
  auto preview = MakePreview();
  preview->RunNow();
  ASSERT_TRUE(WaitSettled(*preview));
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Ready) << preview->State().Message;
  EXPECT_EQ(preview->State().Summary.Problems.size(), 3u);
  EXPECT_EQ(Contents(scratch.path()), before);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST_F(LivePreview, AnUnsavedChangeIsAnalysedAndTheModifiedFlagKept) {
  Open("cantilever.rv5d");
  auto preview = MakePreview();
  preview->RunNow();
  ASSERT_TRUE(WaitSettled(*preview));
  const double before = preview->State().Summary.Problems.at(0).Moment.Value;
  // A stiffer wall under the same load: the same statics, other moments.
  TGridTable& pile = *tables->PileSect;
  ASSERT_GT(pile.RowCount(), 0);
  project.Modified = true;
  pile.Column(kStiffnessEI)->SetFloat(0, pile.Float(kStiffnessEI, 0) * 4);
  preview->ProjectChanged();
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Waiting);
  ASSERT_TRUE(WaitSettled(*preview));
  ASSERT_EQ(preview->State().Status, TPreviewStatus::Ready) << preview->State().Message;
  EXPECT_NE(preview->State().Summary.Problems.at(0).Moment.Value, before);
  EXPECT_TRUE(project.Modified);
}

TEST_F(LivePreview, AnEditedProjectGivesWhatAPlainRunOfItGives) {
  Open("layered_sand_clay_rock.rv5d");
  auto preview = MakePreview();
  TGridTable& pile = *tables->PileSect;
  pile.Column(kStiffnessEI)->SetFloat(0, pile.Float(kStiffnessEI, 0) * 0.7L);
  project.FreeHeight *= 1.1L;
  preview->ProjectChanged();
  ASSERT_TRUE(WaitSettled(*preview));
  ASSERT_EQ(preview->State().Status, TPreviewStatus::Ready) << preview->State().Message;

  // The same project saved under another name and analysed by the runner.
  const fs::path folder = scratch.path() / "plain";
  fs::create_directory(folder);
  const fs::path data = folder / "edited.rv5d";
  std::ofstream(data, std::ios::binary) << project.AnalysisText();
  const int status = QProcess::execute(RUNNER_PATH, {QString::fromStdString(data.string())});
  ASSERT_TRUE(status == 0 || status == 1) << status;
  fs::path report = data, plot = data;
  const TPlotValues values = PlotValues(LoadPlotFile(plot.replace_extension(".rv5p")));
  const TResultsSummary plain =
      SummarizeResults(project.Title, ReadReport(report.replace_extension(".rv5o")), values, values.Units);
  const TResultsSummary& shown = preview->State().Summary;
  ASSERT_EQ(shown.Problems.size(), plain.Problems.size());
  for (size_t k = 0; k < plain.Problems.size(); ++k) {
    EXPECT_EQ(shown.Problems[k].Outcome, plain.Problems[k].Outcome);
    EXPECT_EQ(shown.Problems[k].Moment.Value, plain.Problems[k].Moment.Value);
    EXPECT_EQ(shown.Problems[k].Moment.Depth, plain.Problems[k].Moment.Depth);
    EXPECT_EQ(shown.Problems[k].Shear.Value, plain.Problems[k].Shear.Value);
    EXPECT_EQ(shown.Problems[k].Deflection.Value, plain.Problems[k].Deflection.Value);
    EXPECT_EQ(shown.Problems[k].TopDeflection, plain.Problems[k].TopDeflection);
    ASSERT_EQ(shown.Problems[k].Nodes.size(), plain.Problems[k].Nodes.size());
  }
}

TEST_F(LivePreview, AnErrorStopShowsTheEnginesMessage) {
  Open("cantilever.rv5d");
  project.IncrementCount = 301;
  auto preview = MakePreview();
  preview->RunNow();
  ASSERT_TRUE(WaitSettled(*preview));
  const TPreviewState& s = preview->State();
  ASSERT_EQ(s.Status, TPreviewStatus::Ready) << s.Message;
  ASSERT_EQ(s.Summary.Problems.size(), 1u);
  EXPECT_EQ(s.Summary.Problems[0].Outcome, TOutcome::ErrorStop);
  EXPECT_NE(s.Summary.Problems[0].Message.find("NUMBER OF INCREMENTS MUST BE 1 TO 300, NOT 301"), std::string::npos)
      << s.Summary.Problems[0].Message;
}

TEST_F(LivePreview, ABurstOfEditsLeavesNoProcessOrFolderBehind) {
  Open("tieback.rv5d");
  auto preview = MakePreview();
  preview->SetDelay(5);
  TGridTable& pile = *tables->PileSect;
  const long double ei = pile.Float(kStiffnessEI, 0);
  for (int k = 0; k < 200; ++k) {
    pile.Column(kStiffnessEI)->SetFloat(0, ei * (1 + 0.001L * k));
    preview->ProjectChanged();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  ASSERT_TRUE(WaitSettled(*preview));
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Ready) << preview->State().Message;
  EXPECT_FALSE(preview->Running());
  EXPECT_TRUE(preview->WorkFolder().isEmpty());
  EXPECT_TRUE(fs::is_empty(temp.path()));

  // The results are those of the last edit.
  const double shown = preview->State().Summary.Problems.at(0).Moment.Value;
  preview->RunNow();
  const int runs = preview->State().Completed;
  ASSERT_TRUE(WaitSettled(*preview));
  EXPECT_EQ(preview->State().Completed, runs + 1);
  EXPECT_EQ(preview->State().Summary.Problems.at(0).Moment.Value, shown);
}

TEST_F(LivePreview, AMissingRunnerIsNamedAndNothingIsLeft) {
  Open("cantilever.rv5d");
  auto preview = MakePreview();
  preview->SetRunnerPath(QString::fromStdString((scratch.path() / "no-such-runner").string()));
  preview->RunNow();
  ASSERT_TRUE(WaitSettled(*preview));
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Failed);
  EXPECT_NE(preview->State().Message.find("no-such-runner"), std::string::npos) << preview->State().Message;
  EXPECT_NE(preview->State().Message.find("Options menu"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST_F(LivePreview, SwitchedOffItRunsNothing) {
  Open("cantilever.rv5d");
  auto preview = MakePreview();
  preview->SetEnabled(false);
  preview->ProjectChanged();
  preview->RunNow();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Off);
  EXPECT_FALSE(preview->Running());
  preview->SetEnabled(true);
  ASSERT_TRUE(WaitSettled(*preview));
  EXPECT_EQ(preview->State().Status, TPreviewStatus::Ready);
}

TEST_F(LivePreview, AStageWithoutDataIsNamed) {
  Open("cantilever.rv5d");
  project.ChangeStageCount(3);
  auto preview = MakePreview();
  preview->RunNow();
  ASSERT_TRUE(WaitSettled(*preview));
  // Either every stage has a file (the count change wrote them) and the
  // run has three problems, or the stage without data is named.
  const TPreviewState& s = preview->State();
  if (s.Status == TPreviewStatus::Failed) {
    EXPECT_NE(s.Message.find("Stage "), std::string::npos) << s.Message;
  } else {
    EXPECT_EQ(s.Summary.Problems.size(), 3u);
  }
}

}  // namespace
}  // namespace ramvex
