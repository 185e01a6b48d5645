// The complete program without a user: a project opened through the main
// window, the real engine run from its Run Analysis command, and every
// result window opened from its command.  The numbers the graphs hold are
// checked against the engine's own report of the same run.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableWidget>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisRun.h"
#include "CalcReport.h"
#include "ExportDlg.h"
#include "ExportWorkbook.h"
#include "PileSide.h"
#include "PlotCommands.h"
#include "OutsidePrograms.h"
#include "PlotForm.h"
#include "ProgramResults.h"
#include "ProjectInputs.h"
#include "OverviewForm.h"
#include "SteelSection.h"
#include "SummaryForm.h"
#include "View3dUnit1.h"
#include "layout_checks.h"
#include "main_test_support.h"

// Painting text loads the font configuration, which the font library keeps
// until the process ends; the leak checker is told so and nothing more.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace ramvex::testing {
namespace {

using C = TCommand;

// One row of the report's results table ("STA I X DEFL. SLOPE MOMENT SHEAR
// NET REACT/STA EI"), in the report's units (inches, pounds).
struct TReportRow {
  double Depth = 0, Deflection = 0, Moment = 0, Shear = 0;
};

// Every results table of the report, in the order of the problems.
std::vector<std::vector<TReportRow>> ReportTables(const QString& path) {
  std::ifstream in(path.toStdString());
  std::vector<std::vector<TReportRow>> tables;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.find("STA I") != std::string::npos && line.find("DEFL.") != std::string::npos) {
      tables.emplace_back();
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    std::istringstream fields(line);
    int station = 0;
    double v[7];
    if (fields >> station >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6]) {
      tables.back().push_back({v[0], v[1], v[3], v[4]});
    } else if (!tables.back().empty()) {
      inTable = false;
    }
  }
  return tables;
}

// The report prints three significant digits.
bool Near(double shown, double printed) { return std::abs(shown - printed) <= 0.006 * std::abs(printed) + 1e-9; }

// Names and sizes of the files of a folder, not descending.
std::map<QString, qint64> Listing(const QString& folder) {
  std::map<QString, qint64> files;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) files[f.fileName()] = f.size();
  return files;
}

class ProgramTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    form->Warn = [this](const QString& text) { warnings << text; };
    results = std::make_unique<TProgramResults>(*form);
    results->ChooseReportFile = [this](const QString& proposal) {
      reportProposals << proposal;
      return reportPath;
    };
  }

  void TearDown() override {
    results.reset();
    MainFormTest::TearDown();
  }

  // Opens a copy of an example from the temporary folder and runs it.
  void OpenAndRun(const QString& example) {
    openPath = Example(example);
    Trigger(C::FileOpen);
    ASSERT_EQ(QString::fromStdString(form->Data().DataFileName), openPath);
    messages.clear();
    Trigger(C::CompRun);
  }

  QMdiSubWindow* Active() const { return form->MdiArea()->activeSubWindow(); }
  // Computation, Calculation Report... into calc.pdf, as pdftotext reads
  // it; empty without pdftotext.
  QString ReportText() {
    reportPath = Path(QStringLiteral("calc.pdf"));
    answers = {QMessageBox::No};
    Trigger(C::CompCalcReport);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {reportPath, QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
  }
  bool InMenuBar(QMenu* menu) const { return menu != nullptr && form->menuBar()->actions().contains(menu->menuAction()); }

  std::unique_ptr<TProgramResults> results;
  QStringList warnings, reportProposals;
  QString reportPath;
};

TEST_F(ProgramTest, RunFillsTheGraphsWithTheEngineResultsAndLeavesNoFileBehind) {
  const QString bin = QCoreApplication::applicationDirPath();
  const auto binBefore = Listing(bin);
  OpenAndRun(QStringLiteral("three_stages.rv5d"));

  EXPECT_EQ(messages, QStringList{QString::fromLatin1(kCompletedMessage)});
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  EXPECT_TRUE(form->ResultsAvailable);
  for (C c : {C::Comppy, C::CompDef, C::CompMom, C::CompShear, C::CompSoil, C::DefMomShear, C::CompLD, C::CompCombine,
              C::ExportExcel, C::CompLayers, C::CompSummary, C::CompCalcReport, C::CompOutput}) {
    EXPECT_TRUE(form->Action(c)->isEnabled()) << static_cast<int>(c);
  }

  // One deflection and one moment curve per stage, each the report's table
  // with depths in feet and moments in inch-kips.
  const auto tables = ReportTables(Path(QStringLiteral("three_stages.rv5o")));
  ASSERT_EQ(tables.size(), 3u);
  TResultGraphs& g = results->Graphs();
  ASSERT_EQ(g.pltDef.CurveCount(), 3);
  ASSERT_EQ(g.pltMom.CurveCount(), 3);
  for (int k = 0; k < 3; ++k) {
    const auto& rows = tables[static_cast<size_t>(k)];
    const auto& def = g.pltDef.Curve(TCurveList::Panel1, k).Points;
    const auto& mom = g.pltMom.Curve(TCurveList::Panel1, k).Points;
    ASSERT_GE(def.size(), rows.size()) << "stage " << k + 1;
    ASSERT_GE(mom.size(), rows.size()) << "stage " << k + 1;
    ASSERT_GT(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(Near(static_cast<double>(def[i].X), rows[i].Deflection)) << k << " " << i;
      EXPECT_TRUE(Near(static_cast<double>(def[i].Y), rows[i].Depth / 12)) << k << " " << i;
      EXPECT_TRUE(Near(static_cast<double>(mom[i].X), rows[i].Moment / 1000)) << k << " " << i;
    }
  }

  // The engine's names file lives and dies in the run's own folder.
  for (const QString& place : {folder.path(), QDir::currentPath(), bin}) {
    EXPECT_FALSE(QFileInfo::exists(place + QStringLiteral("/names.dat"))) << place.toStdString();
  }
  EXPECT_EQ(Listing(bin), binBefore);
}

// The project overview is not a result window: a run leaves it open.
TEST_F(ProgramTest, TheOverviewStaysAfterARun) {
  OpenAndRun(QStringLiteral("cantilever.rv5d"));
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
  form->Overview()->parentWidget()->close();
  QCoreApplication::processEvents();
  ASSERT_EQ(form->Overview(), nullptr);
  Trigger(C::CompRun);
  EXPECT_EQ(form->Overview(), nullptr);
}

// The overview shows the verdict of the last run: worked out again when the
// criteria change (and when undo brings them back), out of date as soon as
// the project changes after the run and current again when undo returns to
// the project that was run; a new project has no results.
TEST_F(ProgramTest, TheOverviewShowsTheVerdictOfTheLastRun) {
  OpenAndRun(QStringLiteral("tieback.rv5d"));
  ASSERT_NE(form->Overview(), nullptr);
  auto verdict = [&] { return form->Overview()->Overview().Verdict; };
  auto check = [&](const QString& name) -> TOverviewCheck {
    for (const TOverviewCheck& c : verdict().Checks)
      if (c.Name == name) return c;
    return {};
  };
  ASSERT_EQ(verdict().Results, TRunResultsState::Current);
  EXPECT_TRUE(verdict().Pass());
  EXPECT_EQ(check("Tieback T1").State, TCheckState::NotChecked);

  // A tendon of 1.5 in^2 at 25 ksi x 0.6 = 22.5 kips, below the 23.14 kips
  // axial force.
  TDesignCriteria weak;
  weak.TiebackBasis = TTiebackCapacity::Tendon;
  weak.TendonStrength = 25 * kKPaPerKsi;
  form->SetDesignCriteria(weak);
  EXPECT_EQ(verdict().Results, TRunResultsState::Current);
  EXPECT_EQ(check("Tieback T1").State, TCheckState::Fail);
  EXPECT_NEAR(check("Tieback T1").Utilisation, 23.14 / 22.5, 0.001);
  EXPECT_TRUE(VerdictHeading(verdict()).contains("FAILS")) << VerdictHeading(verdict()).toStdString();
  EXPECT_TRUE(form->windowTitle().endsWith(" *"));
  Trigger(C::EditUndo);
  EXPECT_EQ(form->DesignCriteria(), TDesignCriteria{});
  EXPECT_EQ(check("Tieback T1").State, TCheckState::NotChecked);
  EXPECT_FALSE(form->windowTitle().endsWith(" *"));
  Trigger(C::EditRedo);
  EXPECT_EQ(check("Tieback T1").State, TCheckState::Fail);

  // An edit of the project: the results are of the project before it.
  form->Data().FreeHeight += 1;
  form->NoteProjectChange();
  EXPECT_EQ(verdict().Results, TRunResultsState::OutOfDate);
  EXPECT_EQ(check("Tieback T1").State, TCheckState::Fail);  // as the run left it
  Trigger(C::EditUndo);
  EXPECT_EQ(verdict().Results, TRunResultsState::Current);

  // Opened again: the plot data are newer than the data file.
  answers.push_back(QMessageBox::No);
  Trigger(C::FileNew);
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_EQ(verdict().Results, TRunResultsState::None);
  openPath = Path(QStringLiteral("tieback.rv5d"));
  Trigger(C::FileOpen);
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_EQ(verdict().Results, TRunResultsState::Current);
}

// A save after a run that changes nothing keeps the results current when
// the project is opened again; a new project has no results to show.
TEST_F(ProgramTest, ASaveThatChangesNothingKeepsTheResultsOfTheRun) {
  OpenAndRun(QStringLiteral("tieback.rv5d"));
  ASSERT_TRUE(form->ResultsAvailable);
  Trigger(C::FileSave);
  answers.push_back(QMessageBox::No);
  Trigger(C::FileNew);
  EXPECT_FALSE(form->ResultsAvailable);
  for (C c : {C::CompDef, C::CompMom, C::CompSummary, C::CompCalcReport, C::ExportExcel}) {
    EXPECT_FALSE(form->Action(c)->isEnabled()) << static_cast<int>(c);
  }
  openPath = Path(QStringLiteral("tieback.rv5d"));
  Trigger(C::FileOpen);
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_EQ(form->Overview()->Overview().Verdict.Results, TRunResultsState::Current);

  // A save of a change makes them the results of the project before it.
  // The file system stamps times in ticks of a few milliseconds: a save in
  // the tick of the run would carry the same time as its plot data, as of
  // the run, so the save waits for the next tick.
  const std::filesystem::path data = Path(QStringLiteral("tieback.rv5d")).toStdString();
  std::filesystem::path plot = data;
  plot.replace_extension(".rv5p");
  const std::filesystem::path probe = data.parent_path() / "clock.probe";
  for (int k = 0; k < 1000; ++k) {
    std::ofstream(probe) << k;
    if (std::filesystem::last_write_time(probe) > std::filesystem::last_write_time(plot)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::filesystem::remove(probe);
  form->Data().FreeHeight += 1;
  form->NoteProjectChange();
  Trigger(C::FileSave);
  answers.push_back(QMessageBox::No);
  Trigger(C::FileNew);
  Trigger(C::FileOpen);
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_EQ(form->Overview()->Overview().Verdict.Results, TRunResultsState::OutOfDate);
}

// Beside the p-y results, the summary window gives the embedment safety by
// limit equilibrium of the same project and the mobilised resistance of
// every problem; visiting the stages to read them leaves the project as it
// was.
TEST_F(ProgramTest, TheSummaryGivesTheEmbedmentSafetyBesideThePYResults) {
  OpenAndRun(QStringLiteral("layered_sand_clay_rock.rv5d"));
  const std::string before = form->Data().AnalysisText();
  const bool modified = form->IsModified();
  Trigger(C::CompSummary);
  ASSERT_NE(results->Summary(), nullptr);
  const QString text = results->Summary()->Embedment()->toPlainText();
  EXPECT_FALSE(results->Summary()->Embedment()->isHidden());
  EXPECT_TRUE(text.startsWith("Embedment safety by limit equilibrium")) << text.toStdString();
  EXPECT_TRUE(text.contains("fixed earth support")) << text.toStdString();
  EXPECT_TRUE(text.contains("Mobilised soil resistance")) << text.toStdString();
  EXPECT_EQ(form->Data().AnalysisText(), before);
  EXPECT_EQ(form->IsModified(), modified);

  // The design checks stand first, with the verdict.
  QTableWidget* checks = results->Summary()->VerdictGrid();
  ASSERT_FALSE(checks->isHidden());
  ASSERT_EQ(checks->rowCount(), 5);
  EXPECT_EQ(checks->item(0, 0)->text(), "p-y analysis closes");
  EXPECT_EQ(checks->item(3, 4)->text(), "not checked");
  // A moment capacity below the largest moment fails the wall.
  TDesignCriteria criteria;
  criteria.MomentCapacity = 1;  // kN-m per metre
  form->SetDesignCriteria(criteria);
  Trigger(C::CompSummary);
  EXPECT_EQ(checks->item(3, 4)->text(), "FAIL");
  EXPECT_EQ(results->Summary()->VerdictLine()->text(), "Verdict: the wall FAILS a check.");
}

// A second run refills the graphs that open windows draw: the windows go
// first, and the new results are whole.
TEST_F(ProgramTest, RunAgainWithResultWindowsOpen) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));
  Trigger(C::DefMomShear);
  Trigger(C::View3D);
  Trigger(C::CompSummary);
  Trigger(C::CompLayers);
  // The four result windows and the project overview.
  ASSERT_EQ(form->MdiArea()->subWindowList().size(), 5);
  messages.clear();
  Trigger(C::CompRun);
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, QStringList{QString::fromLatin1(kCompletedMessage)});
  // The result windows went; the overview, which shows the project, stays.
  ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
  EXPECT_NE(form->Overview(), nullptr);
  EXPECT_EQ(results->PlotMenuShown(), nullptr);
  EXPECT_FALSE(form->Action(C::Show3DViewMenu)->isVisible());
  EXPECT_EQ(results->Graphs().pltDef.CurveCount(), 3);
  EXPECT_TRUE(form->Action(C::DefMomShear)->isEnabled());
}

TEST_F(ProgramTest, GraphWindowBringsItsPlotMenuWhileActive) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));
  Trigger(C::CompDef);
  ASSERT_NE(Active(), nullptr);
  auto* plot = qobject_cast<TPlotForm*>(Active()->widget());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(&plot->Graph(), &results->Graphs().pltDef);
  QMenu* menu = PlotCommandsOf(plot)->Menu();
  EXPECT_EQ(menu->title(), QStringLiteral("&Plot"));
  EXPECT_TRUE(InMenuBar(menu));
  // Where a merged child menu goes: just before Window.
  const QList<QAction*> bar = form->menuBar()->actions();
  EXPECT_EQ(bar.indexOf(menu->menuAction()) + 1, bar.indexOf(form->Menu(QStringLiteral("&Window"))->menuAction()));

  // Another window takes the menu away; the graph window brings it back.
  Trigger(C::CompLayers);
  ASSERT_NE(results->SideView(), nullptr);
  EXPECT_FALSE(InMenuBar(menu));
  form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(plot->parentWidget()));
  EXPECT_TRUE(InMenuBar(menu));

  // A second graph's window replaces the first one's menu: one Plot menu.
  Trigger(C::CompMom);
  QMenu* moment = PlotCommandsOf(Active()->widget())->Menu();
  EXPECT_TRUE(InMenuBar(moment));
  EXPECT_FALSE(InMenuBar(menu));

  // Closing the graph windows leaves no Plot menu behind.
  form->CloseChildWindows();
  QCoreApplication::processEvents();
  EXPECT_EQ(results->PlotMenuShown(), nullptr);
  for (QAction* a : form->menuBar()->actions()) EXPECT_NE(a->text(), QStringLiteral("&Plot"));
}

TEST_F(ProgramTest, ResultWindowsOpenFromTheirCommands) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));

  // Soil profile: one window, brought back by the command.
  Trigger(C::ToolViewSoilProfile);
  TDlgSideView* side = results->SideView();
  ASSERT_NE(side, nullptr);
  Trigger(C::CompLayers);
  EXPECT_EQ(results->SideView(), side);
  EXPECT_EQ(Active()->widget(), side);

  // Export: every graph to a workbook in the temporary folder, the
  // spreadsheet opener replaced.
  std::vector<std::filesystem::path> opened;
  TExportOutcome exported;
  results->RunExportDialog = [&](TExportDlg& dlg) {
    dlg.Open = [&](const std::filesystem::path& f) {
      opened.push_back(f);
      return true;
    };
    dlg.Message = [](const std::string&) {};
    dlg.WorkbookFolder = folder.path().toStdString();
    dlg.FormActivate();
    for (int i = 0; i < static_cast<int>(dlg.Items().size()); ++i) dlg.SetChecked(i, true);
    exported = dlg.Generate();
  };
  Trigger(C::ExportExcel);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(opened[0]));
  EXPECT_EQ(opened[0], exported.File);

  // Summary: one row per stage.
  Trigger(C::CompSummary);
  ASSERT_NE(results->Summary(), nullptr);
  EXPECT_EQ(Active()->widget(), results->Summary());
  EXPECT_EQ(results->Summary()->ProblemGrid()->rowCount(), 3);

  // Design check: one window, for the project in the tables.
  Trigger(C::CompDesignCheck);
  ASSERT_NE(results->DesignCheck(), nullptr);
  EXPECT_EQ(Active()->widget(), results->DesignCheck());
  TDesignCheckForm* design = results->DesignCheck();
  Trigger(C::CompDesignCheck);
  EXPECT_EQ(results->DesignCheck(), design);

  // Calculation report: proposed beside the project, written, offered.
  reportPath = Path(QStringLiteral("calc.pdf"));
  answers = {QMessageBox::Yes};
  Trigger(C::CompCalcReport);
  EXPECT_EQ(reportProposals, QStringList{Path(QStringLiteral("three_stages.pdf"))});
  ASSERT_TRUE(QFileInfo::exists(reportPath));
  ASSERT_EQ(urls.size(), 1);
  EXPECT_EQ(urls[0], QUrl::fromLocalFile(reportPath));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {reportPath, QStringLiteral("-")});
  if (text.waitForFinished(20000) && text.exitCode() == 0) {
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("Calculation Report")));
    EXPECT_TRUE(content.contains(QStringLiteral("three_stages.rv5d")));
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The design to a code joins the calculation report while the project is
// the one it ran, and leaves it after an edit.
TEST_F(ProgramTest, TheDesignToACodeJoinsTheReportOfTheProjectItRan) {
  OpenAndRun(QStringLiteral("sand_generated.rv5d"));
  Trigger(C::CompDesignCode);
  ASSERT_NE(results->DesignCode(), nullptr);
  EXPECT_EQ(Active()->widget(), results->DesignCode());
  TCodeDesignForm* code = results->DesignCode();
  code->SetToolPath(QCoreApplication::applicationDirPath() + QStringLiteral("/ramvex-design"));
  code->SetApproach(QStringLiteral("DA3"));
  QSignalSpy finished(code, &TCodeDesignForm::StudyFinished);
  code->RunClick();
  ASSERT_TRUE(finished.wait(60000));
  ASSERT_TRUE(finished.first().first().toBool()) << code->StatusText().toStdString();
  QString content = ReportText();
  if (content.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_TRUE(content.contains(QLatin1String(kCodeSection)));
  EXPECT_TRUE(content.contains(QStringLiteral("gamma_phi' = 1.25")));
  // An edit: the chapter no longer describes the project.
  form->Data().SurfacePressure += 1;
  content = ReportText();
  EXPECT_FALSE(content.contains(QLatin1String(kCodeSection)));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// At the main window's default size the study and design windows open
// whole inside its area and every part of them stays usable: no control
// lies over another, each table shows its rows, and the contents keep
// their least size, scrolled to where the window is shorter.
TEST_F(ProgramTest, TheStudyAndDesignWindowsAreUsableAtTheDefaultSize) {
  form->show();
  auto settle = [] {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  };
  settle();
  ASSERT_EQ(form->size(), QSize(1000, 720));
  openPath = Example(QStringLiteral("trapezoid_tieback.rv5d"));
  Trigger(C::FileOpen);
  for (C c : {C::CompReliability, C::CompDesignCheck, C::CompDesignCode}) {
    Trigger(c);
    settle();
  }
  ASSERT_TRUE(results->Reliability() && results->DesignCheck() && results->DesignCode());
  const QSize area = form->MdiArea()->viewport()->size();
  struct TWindow {
    QWidget* Form;
    std::vector<std::pair<const QTableView*, int>> Tables;
  };
  const TReliabilityForm& study = *results->Reliability();
  const TCodeDesignForm& code = *results->DesignCode();
  const TWindow windows[] = {
      {results->Reliability(),
       {{&study.InputsTable(), TReliabilityForm::kInputRowsShown},
        {&study.CorrelationsTable(), TReliabilityForm::kCorrelationRowsShown},
        {&study.OutputsTable(), TReliabilityForm::kResultRowsShown},
        {&study.ChecksTable(), TReliabilityForm::kResultRowsShown}}},
      {results->DesignCheck(), {{&results->DesignCheck()->Table(), TDesignCheckForm::kCaseRowsShown}}},
      {results->DesignCode(),
       {{&code.FactorTable(), TCodeDesignForm::kFactorRowsShown}, {&code.Table(), TCodeDesignForm::kResultRowsShown}}},
  };
  for (const TWindow& w : windows) {
    SCOPED_TRACE(w.Form->windowTitle().toStdString());
    auto* sub = qobject_cast<QMdiSubWindow*>(w.Form->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry()));
    // The contents are taller than the area here: they scroll, at their
    // least size.
    if (auto* scroll = w.Form->findChild<QScrollArea*>()) {
      const QWidget* contents = scroll->widget();
      EXPECT_GE(contents->height(), contents->minimumSizeHint().height());
      EXPECT_GE(contents->width(), contents->minimumSizeHint().width());
    } else {
      ADD_FAILURE() << "the contents do not scroll";
    }
    EXPECT_EQ(test::OverlappingControls(w.Form), std::vector<std::string>{});
    for (const auto& [table, rows] : w.Tables) EXPECT_GE(test::RowsShown(*table), rows) << table->objectName().toStdString();
  }
}

// The reliability study: its window edits the project's inputs as steps
// of the undo history, and its chapter joins the calculation report while
// the project and its inputs are what it ran.
TEST_F(ProgramTest, TheReliabilityStudyEditsUndoablyAndJoinsTheReport) {
  OpenAndRun(QStringLiteral("sand_generated.rv5d"));
  Trigger(C::CompReliability);
  ASSERT_NE(results->Reliability(), nullptr);
  EXPECT_EQ(Active()->widget(), results->Reliability());
  TReliabilityForm* study = results->Reliability();
  EXPECT_TRUE(study->ShowsDefaults());
  // An entry is written into the criteria, a step of its own.
  ASSERT_TRUE(study->EditCell(1, TInputColumn::Cov, QStringLiteral("0.08")));
  EXPECT_FALSE(study->ShowsDefaults());
  EXPECT_EQ(CriteriaInputs(form->DesignCriteria()).Inputs.at(1).Distribution.Cov, 0.08);
  EXPECT_TRUE(form->Data().Modified);
  EXPECT_EQ(form->Action(C::EditUndo)->text(), QStringLiteral("&Undo Reliability inputs"));
  Trigger(C::EditUndo);
  EXPECT_FALSE(HasCriteriaInputs(form->DesignCriteria()));
  EXPECT_TRUE(study->ShowsDefaults()) << "the table follows the undo";
  Trigger(C::EditRedo);
  EXPECT_FALSE(study->ShowsDefaults());
  EXPECT_EQ(study->Inputs().Inputs.at(1).Distribution.Cov, 0.08);

  study->SetToolPath(QCoreApplication::applicationDirPath() + QStringLiteral("/ramvex-design"));
  study->SetSamples(8);
  study->SetJobs(2);
  QSignalSpy finished(study, &TReliabilityForm::StudyFinished);
  study->RunClick();
  ASSERT_TRUE(finished.wait(120000));
  ASSERT_TRUE(finished.first().first().toBool()) << study->StatusText().toStdString();
  EXPECT_EQ(study->Results()->Plan.InputsFrom, kProjectInputsSource);
  QString content = ReportText();
  if (content.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_TRUE(content.contains(QLatin1String(kReliabilitySection)));
  EXPECT_TRUE(content.contains(QStringLiteral("Histogram of")));
  // Another entry: the chapter no longer describes the project.
  ASSERT_TRUE(study->EditCell(1, TInputColumn::Cov, QStringLiteral("0.09")));
  content = ReportText();
  EXPECT_FALSE(content.contains(QLatin1String(kReliabilitySection)));
  // Undone, it is the project the study ran again.
  Trigger(C::EditUndo);
  content = ReportText();
  EXPECT_TRUE(content.contains(QLatin1String(kReliabilitySection)));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ProgramTest, CalcReportThatCannotBeWrittenIsReportedAndCancelWritesNothing) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));
  reportPath.clear();
  Trigger(C::CompCalcReport);
  EXPECT_TRUE(warnings.isEmpty());
  EXPECT_TRUE(questions.isEmpty());

  reportPath = Path(QStringLiteral("no such folder/calc.pdf"));
  Trigger(C::CompCalcReport);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The calculation report could not be written")));
  EXPECT_TRUE(urls.isEmpty());
}

// "Open it now? Yes" and no program shows the report: the user is told
// which file, which command and which setting.
TEST_F(ProgramTest, CalcReportThatNothingShowsIsExplained) {
  OpenAndRun(QStringLiteral("cantilever.rv5d"));
  form->OpenUrl = [this](const QUrl& url) {
    urls << url;
    return TStartResult(TStartResult::NotHandled, QStringLiteral("xdg-open ended with exit status 3"));
  };
  reportPath = Path(QStringLiteral("calc.pdf"));
  answers = {QMessageBox::Yes};
  messages.clear();
  Trigger(C::CompCalcReport);
  ASSERT_TRUE(QFileInfo::exists(reportPath));
  ASSERT_EQ(urls.size(), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "The PDF viewer could not show the file.\n\nFile: " + reportPath +
                             "\nCommand tried: xdg-open " + reportPath +
                             "\nNothing on this system opened the file (xdg-open ended with exit status 3)."
                             "\nThe desktop opens files of this kind (application/pdf) with the program set for "
                             "them; the desktop's default applications, or the command \"xdg-mime default "
                             "PROGRAM.desktop application/pdf\", change it.");
}

TEST_F(ProgramTest, ThreeDimensionalViewFollowsItsMenuAndToolbar) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));
  EXPECT_FALSE(form->Action(C::Show3DViewMenu)->isVisible());
  Trigger(C::View3D);
  TDlgBlock* view = results->View3D();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(form->Action(C::Show3DViewMenu)->isVisible());
  EXPECT_TRUE(form->Action(C::Show3DDeformedShape)->isEnabled());
  EXPECT_TRUE(form->Action(C::Show3DWall)->isChecked());

  // The deformed shape is the first stage's deflection, as the graph holds it.
  const auto nodes = view->DeflectionSource();
  const auto& def = results->Graphs().pltDef.Curve(TCurveList::Panel1, 0).Points;
  ASSERT_EQ(nodes.size(), def.size());
  EXPECT_EQ(nodes[5].Deflection, static_cast<double>(def[5].X));
  EXPECT_EQ(nodes[5].Depth, static_cast<double>(def[5].Y));

  Trigger(C::Show3DWall);
  EXPECT_FALSE(view->Options().RetainingWall);
  EXPECT_FALSE(form->Action(C::Show3DWall)->isChecked());
  Trigger(C::Tool3DPan);
  EXPECT_TRUE(form->Action(C::Tool3DPan)->isChecked());
  Trigger(C::Show3DDeformedShape);
  EXPECT_NE(view->DeformedShapeDialog(), nullptr);

  // A second command brings the same window back.
  Trigger(C::View3D);
  EXPECT_EQ(results->View3D(), view);

  qobject_cast<QMdiSubWindow*>(view->parentWidget())->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->Action(C::Show3DViewMenu)->isVisible());
  EXPECT_FALSE(form->Action(C::Tool3DPan)->isVisible());
}

// Opening a project reads the plot file beside it without a word of its
// own; a file that cannot be read leaves the result commands off, also
// without a word.
TEST_F(ProgramTest, OpeningReadsThePlotFileSilently) {
  struct Case {
    const char* name;
    bool brokenPlot;
    bool results;
  };
  for (const Case c : {Case{"intact", false, true}, Case{"broken", true, false}}) {
    SCOPED_TRACE(c.name);
    const QString plot = Path(QStringLiteral("tieback.rv5p"));
    QFile::remove(plot);
    if (c.brokenPlot) {
      QFile f(plot);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("1\n2\nnot a number\n");
    } else {
      ASSERT_TRUE(QFile::copy(QStringLiteral(RAMVEX_SOURCE_DIR "/examples/golden/tieback.rv5p"), plot));
    }
    openPath = Example(QStringLiteral("tieback.rv5d"));
    messages.clear();
    Trigger(C::FileOpen);
    // Only the usual word that the project was read.
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Data file:")));
    EXPECT_EQ(form->ResultsAvailable, c.results);
    EXPECT_EQ(form->Action(C::CompDef)->isEnabled(), c.results);
    EXPECT_EQ(form->Action(C::CompSummary)->isEnabled(), c.results);
  }
}

// What the user set through the Plot menu belongs to the project: a run of
// the same project keeps it, another project (opened or new) starts from the
// settings a new program has.
TEST_F(ProgramTest, GraphSettingsStayForARunAndGoWithTheProject) {
  OpenAndRun(QStringLiteral("three_stages.rv5d"));
  Trigger(C::CompDef);
  ASSERT_NE(Active(), nullptr);
  TPlotCommands* commands = PlotCommandsOf(Active()->widget());
  ASSERT_NE(commands, nullptr);
  TGraphPlot& def = results->Graphs().pltDef;
  ASSERT_EQ(def.CurveCount(), 3);
  def.UserTitle = "Wall of the first project";
  def.TitleOnTop = true;
  commands->TitleChanged();
  commands->ShowLegendClick();
  commands->ShowLayersClick();
  commands->ShowWallClick();
  commands->MarkersClick(0);
  commands->FontSizeClick(14);
  commands->LineWidthClick(3);
  commands->ApplyActiveCurves({true, false, true});
  def.Curve(TCurveList::Panel1, 2).Shown = false;
  TGraphPlot& py = results->Graphs().pltPY;
  ASSERT_GT(py.CurveCount(), 0);
  py.Curve(TCurveList::Panel1, 0).Name = "Typed for the first project";

  auto expectUserSettings = [&] {
    EXPECT_EQ(def.UserTitle, "Wall of the first project");
    EXPECT_TRUE(def.TitleOnTop);
    EXPECT_FALSE(def.ShowLegend);
    EXPECT_TRUE(def.ShowLayers);
    EXPECT_TRUE(def.ShowWall);
    EXPECT_EQ(def.Markers, 0);
    EXPECT_EQ(def.SizeFont, 14);
    EXPECT_EQ(def.WidthLine, 3);
    EXPECT_FALSE(def.Curve(TCurveList::Panel1, 1).Included);
    EXPECT_FALSE(def.Curve(TCurveList::Panel1, 2).Shown);
    EXPECT_EQ(py.Curve(TCurveList::Panel1, 0).Name, "Typed for the first project");
  };
  auto expectDesignedSettings = [&](const char* when) {
    SCOPED_TRACE(when);
    for (TGraphPlot* g : results->Graphs().All()) {
      SCOPED_TRACE(g->Caption);
      EXPECT_EQ(g->UserTitle, "");
      EXPECT_FALSE(g->TitleOnTop);
      EXPECT_TRUE(g->ShowLegend);
      EXPECT_FALSE(g->ShowLayers);
      EXPECT_FALSE(g->ShowWall);
      EXPECT_EQ(g->Markers, 1);
      EXPECT_EQ(g->SizeFont, 10);
      EXPECT_EQ(g->WidthLine, 1);
      for (int i = 0; i < g->CurveCount(); ++i) {
        EXPECT_TRUE(g->Curve(TCurveList::Panel1, i).Included) << i;
        EXPECT_TRUE(g->Curve(TCurveList::Panel1, i).Shown) << i;
      }
    }
    for (int i = 0; i < py.CurveCount(); ++i) EXPECT_EQ(py.Curve(TCurveList::Panel1, i).Name, "") << i;
  };

  {
    SCOPED_TRACE("run again");
    Trigger(C::CompRun);
    QCoreApplication::processEvents();
    ASSERT_EQ(def.CurveCount(), 3);
    expectUserSettings();
  }

  OpenAndRun(QStringLiteral("tieback.rv5d"));
  QCoreApplication::processEvents();
  expectDesignedSettings("another project opened");

  // The same, set again and left by File New.
  def.UserTitle = "Wall of the second project";
  Trigger(C::CompDef);
  ASSERT_NE(Active(), nullptr);
  PlotCommandsOf(Active()->widget())->MarkersClick(0);
  PlotCommandsOf(Active()->widget())->ShowLegendClick();
  Trigger(C::FileNew);
  QCoreApplication::processEvents();
  expectDesignedSettings("new project");
}

}  // namespace
}  // namespace ramvex::testing

namespace ramvex::testing {
namespace {

// The utilisation graph of the chosen section: closed without a section;
// with one, the bending utilisation at every node is the moment of the
// run over the section's moment resistance, and the calculation report
// draws it.
TEST_F(ProgramTest, TheUtilisationGraphDrawsTheChosenSectionAlongTheWall) {
  OpenAndRun(QStringLiteral("soft_clay_generated.rv5d"));
  ASSERT_TRUE(form->ResultsAvailable);
  messages.clear();
  form->UpdateCommands();
  EXPECT_FALSE(form->Action(C::CompUtil)->isEnabled());

  TDesignCriteria criteria;
  criteria.WallSection = {"AZ 18-700", "S355GP"};
  form->SetDesignCriteria(criteria);
  form->UpdateCommands();
  ASSERT_TRUE(form->Action(C::CompUtil)->isEnabled());
  Trigger(C::CompUtil);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active()->windowTitle(), "Structural Utilisation vs Depth");

  const TResultGraphs& g = results->Graphs();
  ASSERT_EQ(g.pltUtil.CurveCount(), 4);
  const auto& bending = g.pltUtil.Curve(TCurveList::Panel1, 0).Points;
  const auto& moment = g.pltMom.Curve(TCurveList::Panel1, 0).Points;
  ASSERT_GT(bending.size(), 10u);
  ASSERT_EQ(bending.size(), moment.size());
  // AZ 18-700 in S355GP per metre of wall (Wa = 1 m here): W_pl f_y =
  // 2116 cm^3 x 355 MPa = 751.18 kN-m for class 1 or 2, W_el f_y = 1800 x
  // 355 = 639.0 kN-m for class 3 (EN 1993-5 cl. 5.2.2, gamma_M0 = 1).
  const double wa = static_cast<double>(form->Data().ActiveWidth);
  const TSection& az = *ShippedSections().Section("AZ 18-700");
  const TSectionResistance r =
      SectionResistance(az, ShippedSections().Grade("S355GP"), wa, kSIUnits, TStructuralFactors{});
  const double handMoment = (r.SectionClass <= 2 ? 751.18 : 639.0) * wa;
  EXPECT_NEAR(r.Moment, handMoment, 0.01);
  double largest = 0;
  for (size_t i = 0; i < bending.size(); ++i) {
    EXPECT_DOUBLE_EQ(double(bending[i].Y), double(moment[i].Y)) << i;
    EXPECT_NEAR(double(bending[i].X) * handMoment, std::abs(double(moment[i].X)), 1e-6 * handMoment) << i;
    largest = std::max(largest, double(bending[i].X));
  }
  EXPECT_GT(largest, 0);
  // The limit line stands at 1.0 from the top to the bottom of the wall.
  const auto& limit = g.pltUtil.Curve(TCurveList::Panel1, 3).Points;
  ASSERT_EQ(limit.size(), 2u);
  EXPECT_EQ(limit[0].X, 1);
  EXPECT_EQ(limit[0].Y, bending.front().Y);
  EXPECT_EQ(limit[1].Y, bending.back().Y);

  // The calculation report draws it with the problem's other graphs.
  reportPath = Path(QStringLiteral("calc.pdf"));
  answers = {QMessageBox::No};
  Trigger(C::CompCalcReport);
  ASSERT_TRUE(QFileInfo::exists(reportPath));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {reportPath, QStringLiteral("-")});
  if (text.waitForFinished(20000) && text.exitCode() == 0) {
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    // The report's graphs carry their legends, not their captions.
    EXPECT_TRUE(content.contains(QStringLiteral("\nLimit 1.0\n"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("\nInteraction\n"))) << content.toStdString();
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace ramvex::testing
