#include "ExportDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "ResultsCsv.h"
#include "export_fixture.h"
#include "xlsx_reader.h"

// fontconfig keeps its configuration until FcFini, which Qt never calls;
// LeakSanitizer is told so.  Unused without the sanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace ramvex {
namespace {

namespace fs = std::filesystem;

struct ExportDlgTest : test::ExportFixture {
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "export_dlg_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }

  std::vector<std::string> messages;
  std::vector<fs::path> opened;

  // The dialog as the main window sets it up, with the message box and the
  // spreadsheet application replaced.
  std::unique_ptr<TExportDlg> MakeDialog(bool ready) {
    auto dlg = std::make_unique<TExportDlg>(graphs);
    dlg->ResultsReady = [ready] { return ready; };
    dlg->Message = [this](const std::string& m) { messages.push_back(m); };
    dlg->Open = [this](const fs::path& p) {
      opened.push_back(p);
      return true;
    };
    dlg->WorkbookFolder = folder;
    return dlg;
  }

  // Saves what the user sees when RAMVEX_EXPORT_SNAPSHOTS names a folder.
  static void Snapshot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("RAMVEX_EXPORT_SNAPSHOTS")) w.grab().save(QString(dir) + "/" + name + ".png");
  }
};

TEST_F(ExportDlgTest, BeforeAnyRunEveryEntryIsDisabledAndNothingCanBeGenerated) {
  auto dlg = MakeDialog(false);
  dlg->show();
  Snapshot(*dlg, "export-before-run");
  const std::vector<TExportItem> items = dlg->Items();
  ASSERT_EQ(items.size(), 7u);
  for (const TExportItem& i : items) EXPECT_FALSE(i.Enabled || i.Checked) << i.Caption;
  EXPECT_FALSE(dlg->GenerateButton->isEnabled());
  dlg->SelectAllButton->click();
  EXPECT_EQ(CheckedCount(dlg->Items()), 0);
  EXPECT_FALSE(dlg->GenerateButton->isEnabled());
  EXPECT_EQ(dlg->windowTitle(), "Export to Excel");
}

TEST_F(ExportDlgTest, UnsetConditionFollowsTheGraphs) {
  TExportDlg dlg(graphs);
  EXPECT_EQ(CheckedCount(dlg.Items()), 0);
  ReadStagedExample();
  dlg.FormActivate();
  EXPECT_EQ(CheckedCount(dlg.Items()), 7);
}

TEST_F(ExportDlgTest, ButtonsFollowTheCheckMarksAndLeaveDisabledEntriesAlone) {
  // No p-y curves and no earth pressure: those two entries are disabled.
  ASSERT_TRUE(graphs.ReadPlotText(test::PlotText(1, 2, {}, {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}}), project));
  auto dlg = MakeDialog(true);
  dlg->show();
  std::vector<TExportItem> items = dlg->Items();
  EXPECT_EQ(items[0].Caption, "p-y Curves");
  EXPECT_FALSE(items[0].Enabled);
  EXPECT_FALSE(items[5].Enabled);
  EXPECT_EQ(CheckedCount(items), 5);
  EXPECT_TRUE(dlg->GenerateButton->isEnabled());

  dlg->UnselectAllButton->click();
  EXPECT_EQ(CheckedCount(dlg->Items()), 0);
  EXPECT_FALSE(dlg->GenerateButton->isEnabled());

  dlg->SetChecked(3, true);  // "Moment vs Depth"
  EXPECT_TRUE(dlg->GenerateButton->isEnabled());
  dlg->SetChecked(0, true);  // disabled: no effect
  EXPECT_FALSE(dlg->Items()[0].Checked);
  dlg->SetChecked(3, false);
  EXPECT_FALSE(dlg->GenerateButton->isEnabled());

  dlg->SelectAllButton->click();
  items = dlg->Items();
  EXPECT_FALSE(items[0].Checked);
  EXPECT_FALSE(items[5].Checked);
  EXPECT_EQ(CheckedCount(items), 5);
  Snapshot(*dlg, "export-two-disabled");
}

TEST_F(ExportDlgTest, GenerateWritesThePickedGraphsInListOrderAndReportsWhereTheFileIs) {
  ReadStagedExample();
  auto dlg = MakeDialog(true);
  dlg->show();
  Snapshot(*dlg, "export-staged");
  dlg->UnselectAllButton->click();
  dlg->SetChecked(5, true);  // "Earth Pressure Distribution"
  dlg->SetChecked(1, true);  // "Deflection vs Depth"
  dlg->GenerateButton->click();

  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(messages[0].rfind(kExportCompleted, 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find(opened[0].string()), std::string::npos) << messages[0];
  const test::Xlsx book(opened[0]);
  // A job of three stages: its envelope goes with the graphs.
  EXPECT_EQ(book.Names(), (std::vector<std::string>{"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2", "Envelope"}));
  EXPECT_EQ(book.Sheet("Page_1").Cell("A1").Text, "Deflection vs Depth");
  EXPECT_EQ(book.Sheet("Page_2").Cell("A1").Text, "Earth Pressure Distribution");
  if (const char* dir = std::getenv("RAMVEX_EXPORT_SNAPSHOTS")) fs::copy_file(opened[0], fs::path(dir) / "staged.xlsx", fs::copy_options::overwrite_existing);

  // Shown again after the results went away: the marks follow the commands.
  dlg->hide();
  dlg->ResultsReady = [] { return false; };
  dlg->show();
  EXPECT_EQ(CheckedCount(dlg->Items()), 0);
  EXPECT_FALSE(dlg->GenerateButton->isEnabled());
}

TEST_F(ExportDlgTest, AWorkbookThatCannotBeWrittenIsAMessageNotACrash) {
  ReadStagedExample();
  auto dlg = MakeDialog(true);
  dlg->WorkbookFolder = folder / "gone";
  dlg->show();
  const TExportOutcome out = dlg->Generate();
  EXPECT_TRUE(out.File.empty());
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("The workbook could not be created in the folder", 0), 0u) << messages[0];
}

// The desktop's spreadsheet program, not replaced: a search path without
// an opener, then one whose opener finds nothing for workbooks.  Either way
// the user learns which file, which command and which setting.
TEST_F(ExportDlgTest, AWorkbookThatNothingOpensIsExplained) {
  ReadStagedExample();
  auto dlg = MakeDialog(true);
  dlg->Open = nullptr;
  const QByteArray path = qgetenv("PATH");
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  qputenv("PATH", QByteArray::fromStdString(bin.string()));
  const TExportOutcome first = dlg->Generate();
  qputenv("PATH", path);
  EXPECT_FALSE(first.Opened);
  ASSERT_EQ(messages.size(), 1u);
  const std::string& m = messages[0];
  EXPECT_NE(m.find("No spreadsheet application could open it"), std::string::npos) << m;
  EXPECT_NE(m.find("The spreadsheet program could not show the workbook.\n\nFile: " + first.File.string() +
                   "\nCommand tried: xdg-open " + first.File.string() + "\nThe program could not be started"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("xdg-mime default PROGRAM.desktop application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
            std::string::npos)
      << m;

  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nexit 3\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  qputenv("PATH", QByteArray::fromStdString(bin.string()));
  const TExportOutcome second = dlg->Generate();
  qputenv("PATH", path);
  // The opener started; its answer comes later, as a message of its own.
  EXPECT_TRUE(second.Opened);
  ASSERT_EQ(messages.size(), 2u);
  for (int i = 0; i < 500 && messages.size() < 3; ++i) QTest::qWait(20);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].rfind("The spreadsheet program could not show the workbook.\n\nFile: " + second.File.string(), 0),
            0u)
      << messages[2];
  EXPECT_NE(messages[2].find("xdg-open ended with exit status 3"), std::string::npos) << messages[2];
}

// The "Envelope" sheet against the job's results CSV as the runner writes
// it: at every node the largest and the least deflection, moment and shear
// over the stages, each with the stage that gives it.
TEST_F(ExportDlgTest, TheEnvelopeSheetHoldsTheLargestAndLeastOfTheResultsCsvWithTheirProblems) {
  ReadStagedExample();
  std::ostringstream csv;
  WriteResultsCsv(csv, SummarizeRun(project, graphs, test::kExamples / "golden" / "three_stages.rv5o"));
  // Problem, depth, deflection, slope, moment, shear, reaction.
  struct TExtremes {
    double Value[6];
    std::string Of[6];
    bool Set = false;
  };
  std::vector<std::string> depths, problems;
  std::map<std::string, TExtremes> byDepth;
  std::istringstream in(csv.str());
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> c;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) c.push_back(cell);
    ASSERT_EQ(c.size(), 7u) << line;
    if (problems.empty() || problems.back() != c[0]) problems.push_back(c[0]);
    if (!byDepth.count(c[1])) depths.push_back(c[1]);
    TExtremes& e = byDepth[c[1]];
    const double values[3] = {std::stod(c[2]), std::stod(c[4]), std::stod(c[5])};
    for (int q = 0; q < 3; ++q) {
      // Largest at 2q, least at 2q + 1; the first problem keeps a tie.
      if (!e.Set || values[q] > e.Value[2 * q]) e.Value[2 * q] = values[q], e.Of[2 * q] = c[0];
      if (!e.Set || values[q] < e.Value[2 * q + 1]) e.Value[2 * q + 1] = values[q], e.Of[2 * q + 1] = c[0];
    }
    e.Set = true;
  }
  ASSERT_EQ(problems.size(), 3u);
  ASSERT_EQ(depths.size(), 61u);

  auto dlg = MakeDialog(true);
  dlg->UnselectAllButton->click();
  dlg->SetChecked(1, true);
  dlg->GenerateButton->click();
  ASSERT_EQ(opened.size(), 1u);
  const test::Xlsx book(opened[0]);
  const test::XlsxSheet& sheet = book.Sheet("Envelope");
  EXPECT_EQ(sheet.Cell("A" + std::to_string(kEnvelopeNodeHeadRow)).Text, "Depth (ft)");
  EXPECT_EQ(sheet.Cell("B" + std::to_string(kEnvelopeNodeHeadRow)).Text, "Largest deflection (in)");
  EXPECT_EQ(sheet.Cell("M" + std::to_string(kEnvelopeNodeHeadRow)).Text, "Problem");
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
  for (size_t k = 0; k < depths.size(); ++k) {
    const std::string row = std::to_string(kEnvelopeFirstNodeRow + static_cast<int>(k));
    SCOPED_TRACE("row " + row);
    EXPECT_TRUE(near(sheet.Cell("A" + row).Value(), std::stod(depths[k])));
    const TExtremes& e = byDepth[depths[k]];
    for (int v = 0; v < 6; ++v) {
      const std::string value = ExcelColumn(2 + 2 * v) + row, of = ExcelColumn(3 + 2 * v) + row;
      ASSERT_TRUE(sheet.Cell(value).Number) << value;
      EXPECT_TRUE(near(sheet.Cell(value).Value(), e.Value[v])) << value << ": " << sheet.Cell(value).Text << " vs "
                                                               << e.Value[v];
      // The CSV names a stage "Stage 2", the graphs' legends "Stage: 2".
      const size_t at = std::find(problems.begin(), problems.end(), e.Of[v]) - problems.begin();
      EXPECT_EQ(sheet.Cell(of).Text, "Stage: " + std::to_string(at + 1)) << of;
    }
  }
  EXPECT_FALSE(sheet.Has("A" + std::to_string(kEnvelopeFirstNodeRow + 61)));
  // The governing values, and the index sheet's link to the sheet.
  EXPECT_EQ(sheet.Cell("A" + std::to_string(kEnvelopeGoverningRow + 1)).Text, "Deflection");
  EXPECT_EQ(book.Sheet("Legend").Cell("D4").Text, "Envelope");
}

TEST_F(ExportDlgTest, AJobOfOneProblemHasNoEnvelopeSheet) {
  const fs::path copy = folder / "cantilever.rv5d";
  fs::copy_file(test::kExamples / "cantilever.rv5d", copy, fs::copy_options::overwrite_existing);
  project.OpenProject(copy);
  ASSERT_TRUE(graphs.ReadPlotFile(test::kExamples / "golden" / "cantilever.rv5p", project));
  auto dlg = MakeDialog(true);
  dlg->UnselectAllButton->click();
  dlg->SetChecked(1, true);
  dlg->GenerateButton->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(test::Xlsx(opened[0]).Names(), (std::vector<std::string>{"Legend", "Page_1", "Plot_1"}));
}

}  // namespace
}  // namespace ramvex
