// The design check window on the offscreen platform: a sweep of the sand
// wall that keeps the event loop turning while it runs, the table, the
// graphs and the recommended length against the command-line tool's own
// CSV, applying the length after the question, and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DesignCheckForm.h"
#include "ProgramData.h"
#include "closed_during_runs.h"
#include "golden.h"
#include "layout_checks.h"
#include "two_stage_sand.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";

class DesignForm : public test::ScratchDirTest {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "sand_generated.rv5d", scratch_.path() / "sand.rv5d");
    project.NewProject();
    project.OpenProject(scratch_.path() / "sand.rv5d");
    form = std::make_unique<TDesignCheckForm>(project);
    form->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
  }
  // Waits for the study's end, counting the timer ticks the event loop
  // delivered meanwhile.  The ticks are short: on a quiet machine three
  // runs of the sand wall end within a few tens of milliseconds.
  bool WaitForStudy(int& ticks, int timeoutMs = 60000) {
    QSignalSpy finished(form.get(), &TDesignCheckForm::StudyFinished);
    QTimer timer;
    ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    while (finished.isEmpty() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !finished.isEmpty() && finished.first().first().toBool();
  }

  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  std::unique_ptr<TDesignCheckForm> form;
};

TEST_F(DesignForm, SweepShowsTheToolsRowsAndRecommendsTheShortestLengthThatPassesEveryCheck) {
  form->SetSweep(20, 30, 5);
  form->SetJobs(2);
  form->show();
  form->RunClick();
  EXPECT_TRUE(form->Running());
  const fs::path work = form->WorkFolder().toStdString();
  int ticks = 0;
  ASSERT_TRUE(WaitForStudy(ticks)) << form->StatusText().toStdString();
  // The window kept handling events while the runs went on.
  EXPECT_GT(ticks, 3);
  EXPECT_FALSE(fs::exists(work));

  // The same study by the command-line tool, read from its CSV.
  const std::string command = "cd '" + scratch_.path().string() + "' && '" + (kBin / "ramvex-design").string() +
                              "' length --from 20 --to 30 --step 5 --csv tool.csv sand.rv5d >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(scratch_.path() / "tool.csv", std::ios::binary);
  int units = 0;
  const std::vector<TCaseResult> tool = ReadCasesCsv(in, units);
  ASSERT_EQ(form->Cases().size(), tool.size());
  const QTableWidget& table = form->Table();
  ASSERT_EQ(table.rowCount(), 3);
  for (size_t k = 0; k < tool.size(); ++k) {
    EXPECT_EQ(form->Cases()[k].TopDeflection, tool[k].TopDeflection);
    EXPECT_EQ(table.item(static_cast<int>(k), 0)->text().toStdString(), NumberText(tool[k].Length, 6));
    EXPECT_EQ(table.item(static_cast<int>(k), 2)->text().toStdString(), NumberText(tool[k].TopDeflection));
  }
  // 20 ft: 3.22 in, 25 ft: 1.269 in (6 % off), 30 ft: 1.354 in: only the
  // longest wall is within 5 % of itself.  The limit equilibrium asks for
  // 15.68 ft below the 12 ft excavation at a factor of 1.5: the 25 ft wall
  // (13 ft) fails it, the 30 ft wall (18 ft) passes.
  EXPECT_EQ(form->Recommended(), 2);
  EXPECT_TRUE(form->VerdictText().contains("Recommended length, the shortest that passes every check: 30 ft"))
      << form->VerdictText().toStdString();
  EXPECT_TRUE(form->VerdictText().contains("Critical length (top deflection within 5 % of the longest wall's): 30 ft"))
      << form->VerdictText().toStdString();
  // The table names what fails at each length, as the tool's CSV has it.
  int checks = -1;
  for (int c = 0; c < table.columnCount(); ++c) {
    if (table.horizontalHeaderItem(c)->text().startsWith("Checks")) checks = c;
  }
  ASSERT_GE(checks, 0);
  EXPECT_TRUE(table.item(0, checks)->text().contains("Embedment, limit equilibrium")) << table.item(0, checks)->text().toStdString();
  EXPECT_TRUE(table.item(1, checks)->text().startsWith("FAIL: Embedment, limit equilibrium"));
  EXPECT_EQ(table.item(2, checks)->text(), "pass");
  EXPECT_EQ(form->Cases()[1].Checks, tool[1].Checks);

  // Both graphs carry a point per length and the recommended length's line.
  const TGraphPlot& deflection = form->Graph().Deflection();
  ASSERT_EQ(deflection.CurveCount(), 2);
  EXPECT_EQ(deflection.Curve(TCurveList::Panel1, 0).PointCount(), 3);
  EXPECT_EQ(deflection.Curve(TCurveList::Panel1, 1).Points[0].X, 30);
  EXPECT_EQ(form->Graph().Moment().Curve(TCurveList::Panel1, 0).Points[1].Y,
            static_cast<long double>(tool[1].Moment.Value));

  if (const char* shot = std::getenv("RAMVEX_DESIGN_SCREENSHOT")) form->grab().save(shot);
}

TEST_F(DesignForm, ApplyAsksFirstAndRewritesTheProject) {
  // 26 ft leaves 14 ft below the excavation, short of the 15.68 ft the
  // limit equilibrium asks; 28 ft leaves 16 ft.
  form->SetSweep(26, 30, 2);
  form->RunClick();
  int ticks = 0;
  ASSERT_TRUE(WaitForStudy(ticks)) << form->StatusText().toStdString();
  ASSERT_EQ(form->Recommended(), 1);
  QString asked;
  form->SetAsk([&](const QString& q) {
    asked = q;
    return false;
  });
  QSignalSpy changed(form.get(), &TDesignCheckForm::ProjectChanged);
  EXPECT_FALSE(form->ApplyClick());
  EXPECT_EQ(asked.toStdString(), "Change the wall length of the project from 30 ft to 28 ft (56 increments)?");
  EXPECT_EQ(project.IncrementCount, 60);
  form->SetAsk([](const QString&) { return true; });
  EXPECT_TRUE(form->ApplyClick());
  EXPECT_EQ(project.IncrementCount, 56);
  EXPECT_EQ(tables->PileSect->Int(1, 0), 56);
  EXPECT_EQ(changed.count(), 1);
}

// A staged project with its second stage shown: the window's default sweep
// starts below the deepest excavation (15 ft, stage 2's), every case runs
// both stages, and the recommended length goes into every stage with the
// second still shown.
TEST_F(DesignForm, AStagedProjectIsSweptAndAppliedInEveryStage) {
  const fs::path data = scratch_.path() / "staged" / "wall.rv5d";
  fs::create_directories(data.parent_path());
  std::ofstream(data, std::ios::binary) << test::TwoStageSand(60);
  project.NewProject();
  project.OpenProject(data);
  project.SwitchStage(2);
  project.Modified = false;
  form = std::make_unique<TDesignCheckForm>(project);
  form->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
  form->SetJobs(2);
  form->RunClick();
  int ticks = 0;
  ASSERT_TRUE(WaitForStudy(ticks)) << form->StatusText().toStdString();
  const std::vector<TCaseResult>& cases = form->Cases();
  ASSERT_GE(cases.size(), 3u);
  // 30 ft by tenths of its length, rounded to increments: 3 ft steps from
  // one step below the excavation.
  EXPECT_EQ(cases[0].Length, 18);
  EXPECT_EQ(cases[0].Embedment, 3);
  EXPECT_EQ(cases[1].Length, 21);
  int first = -1;
  for (size_t k = 0; k < cases.size(); ++k) {
    ASSERT_EQ(cases[k].Tiebacks.size(), 1u) << k;
    EXPECT_EQ(cases[k].Tiebacks[0].Name, "Stage 2 T1");
    if (first < 0 && CaseFailures(cases[k], std::nullopt).empty()) first = static_cast<int>(k);
  }
  // The 18 ft wall falls short of the embedment by limit equilibrium.
  EXPECT_EQ(CaseFailures(cases[0], std::nullopt), (std::vector<std::string>{"Embedment, limit equilibrium"}));
  ASSERT_GT(first, 0);
  EXPECT_EQ(form->Recommended(), first);
  EXPECT_EQ(project.CurrentStage, 2);
  EXPECT_FALSE(project.Modified);

  form->SetAsk([](const QString&) { return true; });
  ASSERT_TRUE(form->ApplyClick());
  const int n = cases[static_cast<size_t>(first)].Increments;
  EXPECT_EQ(project.CurrentStage, 2);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(project.IncrementCount, n);
  project.SwitchStage(1);
  EXPECT_EQ(project.IncrementCount, n);
  EXPECT_EQ(tables->PileSect->Int(1, 0), n);
  if (const char* shot = std::getenv("RAMVEX_DESIGN_SCREENSHOT")) form->grab().save(shot);
}

TEST_F(DesignForm, CancelStopsTheRunsAndRemovesTheFolder) {
  form->SetSweep(20, 150, 0.5);
  form->SetJobs(2);
  form->RunClick();
  const fs::path work = form->WorkFolder().toStdString();
  // Cancel once the tool has made its own folder and started cases.
  QElapsedTimer clock;
  clock.start();
  auto started = [&] {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(work, ec)) {
      if (e.path().filename() == "run.err") return true;
    }
    return false;
  };
  while (!started() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(started());
  QSignalSpy finished(form.get(), &TDesignCheckForm::StudyFinished);
  form->CancelClick();
  while (finished.isEmpty() && clock.elapsed() < 40000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_EQ(form->StatusText().toStdString(), "Cancelled.");
  EXPECT_FALSE(form->Running());
  EXPECT_FALSE(fs::exists(work));
  // No process still works in the study's folder.
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream cmd(entry.path() / "cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
    for (char& ch : line) {
      if (ch == '\0') ch = ' ';
    }
    EXPECT_EQ(line.find(work.string()), std::string::npos) << entry.path() << ": " << line;
  }
}

// A window closed during a study, as the main window's Exit does: the
// tool is stopped before its folder goes, so nothing is left behind.
TEST_F(DesignForm, AWindowClosedDuringAStudyLeavesNoFolder) {
  test::ExpectNoFolderAfterClosingDuringRuns<TDesignCheckForm>(
      form,
      [](TDesignCheckForm& f) {
        f.SetSweep(20, 40, 1);
        f.SetJobs(1);
        f.RunClick();
      },
      [this] {
        auto f = std::make_unique<TDesignCheckForm>(project);
        f->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
        return f;
      });
}

TEST_F(DesignForm, AMissingProgramIsReportedNotRun) {
  form->SetToolPath(QString::fromStdString((scratch_.path() / "no-such-program").string()));
  form->SetStudy(TDesignCheckForm::kMesh);
  form->RunClick();
  int ticks = 0;
  EXPECT_FALSE(WaitForStudy(ticks, 10000));
  EXPECT_TRUE(form->StatusText().startsWith("The design program cannot be started")) << form->StatusText().toStdString();
  EXPECT_FALSE(form->Running());
}

// Run, clicked in the window shown small enough to scroll, leaves the view
// where it was while the sweep runs and after it.
TEST_F(DesignForm, RunKeepsTheViewWhereItWas) {
  form->SetSweep(20, 30, 5);
  form->SetJobs(2);
  form->resize(700, 400);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QPushButton *run = test::ButtonOf(*form, "&Run"), *cancel = test::ButtonOf(*form, "Cancel");
  ASSERT_TRUE(run && cancel);
  int ticks = 0;
  test::ExpectRunKeepsTheView(*form, *run, *cancel, [&] { return WaitForStudy(ticks); });
}

}  // namespace
}  // namespace ramvex

int main(int argc, char** argv) {
  // Qt takes the locale from the environment when it starts; the program's
  // numbers do not depend on it, but the process keeps the one it had.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  // The window is never shown on a screen; listing the tests at build time
  // has no display either.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, locale.c_str());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
