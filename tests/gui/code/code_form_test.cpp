// The Design to Code window on the offscreen platform: the combinations of
// an approach run by the built tool while the event loop turns, the table
// as the tool's CSV gives it, the verdict of the project's criteria, the
// printout with the factors, Cancel, and the user's folder left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CodeDesignForm.h"
#include "PartialFactors.h"
#include "closed_during_runs.h"
#include "ProgramData.h"
#include "golden.h"
#include "layout_checks.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;
const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";

class CodeForm : public test::ScratchDirTest {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "sand_generated.rv5d", scratch_.path() / "sand.rv5d");
    project.NewProject();
    project.OpenProject(scratch_.path() / "sand.rv5d");
    form = std::make_unique<TCodeDesignForm>(project);
    form->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
    form->SetCriteria([this] { return criteria; });
    form->SetJobs(2);
  }
  bool WaitForRuns(int timeoutMs = 60000) {
    QSignalSpy finished(form.get(), &TCodeDesignForm::StudyFinished);
    QElapsedTimer clock;
    clock.start();
    while (finished.isEmpty() && clock.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return !finished.isEmpty() && finished.first().first().toBool();
  }
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TDesignCriteria criteria;
  std::unique_ptr<TCodeDesignForm> form;
};

TEST_F(CodeForm, RunsTheApproachAndShowsTheCombinationsAndTheVerdict) {
  // 45 kN-m: DA1 passes (351 and 363 in-kips against 398), LRFD Strength I
  // fails (380 against 0.9 x 398).
  criteria.PassiveFactor = 1.0;
  criteria.MomentCapacity = 45;
  form->SetApproach("DA1");
  form->show();
  form->RunClick();
  EXPECT_TRUE(form->Running());
  const fs::path work = form->WorkFolder().toStdString();
  ASSERT_TRUE(WaitForRuns()) << form->StatusText().toStdString();
  EXPECT_FALSE(fs::exists(work));
  ASSERT_EQ(form->Table().rowCount(), 2);
  EXPECT_EQ(form->Table().item(0, 0)->text(), "DA1-1");
  EXPECT_EQ(form->Table().item(1, 0)->text(), "DA1-2");
  EXPECT_EQ(form->Table().item(0, 7)->text(), "pass");
  EXPECT_EQ(form->VerdictText(), "Verdict: every situation passes every check made.");
  EXPECT_TRUE(form->PrintoutText().contains("gamma_phi' = 1.25 (EN 1997-1 Table A.4, set M2)"));
  EXPECT_EQ(form->StatusText(), "Completed: 2 combinations.");

  form->SetApproach("LRFD");
  form->RunClick();
  ASSERT_TRUE(WaitForRuns()) << form->StatusText().toStdString();
  ASSERT_EQ(form->Table().rowCount(), 2);
  EXPECT_EQ(form->Table().item(0, 0)->text(), "Strength I");
  EXPECT_EQ(form->Table().item(0, 7)->text(), "FAIL");
  EXPECT_TRUE(form->VerdictText().startsWith("Verdict: FAIL"));
  EXPECT_TRUE(form->PrintoutText().contains("Bending moment: FAIL, governed by Strength I"));
  // The user's folder holds only the project.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(scratch_.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"sand.rv5d"});
  EXPECT_FALSE(project.Modified);
}

TEST_F(CodeForm, CancelStopsTheRunsAndRemovesTheirFolder) {
  form->SetApproach("all");
  form->SetJobs(1);
  form->RunClick();
  const fs::path work = form->WorkFolder().toStdString();
  form->CancelClick();
  EXPECT_FALSE(WaitForRuns());
  EXPECT_FALSE(form->Running());
  EXPECT_EQ(form->StatusText(), "Cancelled.");
  EXPECT_FALSE(fs::exists(work));
}

// A window closed during the runs, as the main window's Exit does: the
// tool is stopped before its folder goes, so nothing is left behind.
TEST_F(CodeForm, AWindowClosedDuringTheRunsLeavesNoFolder) {
  test::ExpectNoFolderAfterClosingDuringRuns<TCodeDesignForm>(
      form,
      [](TCodeDesignForm& f) {
        f.SetApproach("all");
        f.SetJobs(1);
        f.RunClick();
      },
      [this] {
        auto f = std::make_unique<TCodeDesignForm>(project);
        f->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
        f->SetCriteria([this] { return criteria; });
        return f;
      });
}

TEST_F(CodeForm, AMissingToolIsNamedWithWhatToDo) {
  form->SetToolPath(QString::fromStdString((scratch_.path() / "no-such-tool").string()));
  form->RunClick();
  EXPECT_FALSE(WaitForRuns(10000));
  EXPECT_TRUE(form->StatusText().startsWith("The design program cannot be started")) << form->StatusText().toStdString();
  EXPECT_FALSE(form->Running());
}

// The factor table: a situation's twelve factors with their recommended
// values and clauses; a value typed in goes to the criteria, one refused
// stays out with its message, Recommended Values resets the situation, and
// the next run prints the value used.
TEST_F(CodeForm, TheFactorsOfASituationAreEditedIntoTheCriteria) {
  int edits = 0;
  form->SetCriteriaEditor([&](const TDesignCriteria& c) {
    criteria = c;
    ++edits;
  });
  criteria.OtherLines = {"a later name = 7 units"};
  form->SetSituation("DA1-2");
  form->show();
  const QTableWidget& t = form->FactorTable();
  ASSERT_EQ(t.rowCount(), 12);
  const int phi = static_cast<int>(TFactor::TanFriction);
  EXPECT_EQ(t.item(phi, 0)->text(), "gamma_phi' (tangent of the friction angle)");
  EXPECT_EQ(t.item(phi, 1)->text(), "1.25");
  EXPECT_EQ(t.item(phi, 2)->text(), "1.25");
  EXPECT_EQ(t.item(phi, 3)->text(), "EN 1997-1 Table A.4, set M2");
  EXPECT_TRUE(t.item(phi, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(t.item(phi, 2)->flags() & Qt::ItemIsEditable);

  // Typed into the cell as a user would: the table's own signal.
  const_cast<QTableWidget&>(t).item(phi, 1)->setText("1.4");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(criteria.OtherLines, (std::vector<std::string>{"a later name = 7 units", "factor DA1-2 tan phi = 1.4"}));
  EXPECT_EQ(t.item(phi, 1)->text(), "1.4");
  EXPECT_TRUE(t.item(phi, 1)->font().bold());
  EXPECT_EQ(form->FactorMessage(), "");

  const_cast<QTableWidget&>(t).item(phi, 1)->setText("0.8");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(form->FactorMessage(),
            "DA1-2: gamma_phi' (tangent of the friction angle) must be 1 or more, not 0.8.");
  EXPECT_EQ(t.item(phi, 1)->text(), "1.4");

  // The next run prints the value used.
  form->SetApproach("DA1");
  form->RunClick();
  ASSERT_TRUE(WaitForRuns()) << form->StatusText().toStdString();
  EXPECT_TRUE(form->PrintoutText().contains("gamma_phi' = 1.4 (EN 1997-1 Table A.4, set M2)"));
  EXPECT_FALSE(form->PrintoutText().contains("gamma_phi' = 1.25"));

  // Another situation shows its own; the reset is of the one shown.
  form->SetSituation("Strength I");
  EXPECT_EQ(t.item(static_cast<int>(TFactor::EarthResistance), 0)->text(), "phi (earth resistance)");
  form->RecommendedClick();
  EXPECT_EQ(edits, 1);
  form->SetSituation("DA1-2");
  form->RecommendedClick();
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(criteria.OtherLines, std::vector<std::string>{"a later name = 7 units"});
  EXPECT_EQ(t.item(phi, 1)->text(), "1.25");
  EXPECT_FALSE(t.item(phi, 1)->font().bold());

  // An undo elsewhere: the table follows the criteria when told.
  criteria.OtherLines.push_back("factor DA1-2 tan phi = 1.5");
  form->RefreshFactors();
  EXPECT_EQ(t.item(phi, 1)->text(), "1.5");
}

// The main window refreshes the table after every change of the project;
// an entry being typed into a cell meanwhile stays as typed.
TEST_F(CodeForm, ARefreshLeavesAnEntryBeingTyped) {
  form->SetCriteriaEditor([&](const TDesignCriteria& c) { criteria = c; });
  form->SetSituation("DA1-2");
  form->show();
  auto& t = const_cast<QTableWidget&>(form->FactorTable());
  const int phi = static_cast<int>(TFactor::TanFriction);
  t.setCurrentCell(phi, 1);
  t.editItem(t.item(phi, 1));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!editor) editor = t.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "1.35");
  form->RefreshFactors();
  form->RefreshFactors();
  EXPECT_EQ(editor->text(), "1.35");
  // Leaving the cell takes the entry.
  t.setCurrentCell(phi + 1, 1);
  EXPECT_EQ(t.item(phi, 1)->text(), "1.35");
  EXPECT_EQ(criteria.OtherLines, std::vector<std::string>{"factor DA1-2 tan phi = 1.35"});
}

TEST_F(CodeForm, WithoutAnEditorTheFactorsAreShownOnly) {
  criteria.OtherLines = {"factor DA3 cohesion = 1.6"};
  form->SetCriteria([this] { return criteria; });
  form->SetSituation("DA3");
  const QTableWidget& t = form->FactorTable();
  EXPECT_EQ(t.item(static_cast<int>(TFactor::Cohesion), 1)->text(), "1.6");
  EXPECT_FALSE(t.item(static_cast<int>(TFactor::Cohesion), 1)->flags() & Qt::ItemIsEditable);
}

TEST(CodeFormRules, TheVerdictLineIsTheLastOfThePrintout) {
  EXPECT_EQ(VerdictLine("a\nVerdict: FAIL; x\nb\n"), "Verdict: FAIL; x");
  EXPECT_EQ(VerdictLine("no verdict\n"), "");
  // Every approach the window offers is one the tool takes.
  for (const TApproachChoice& c : ApproachChoices()) EXPECT_FALSE(std::string(c.Key).empty());
  EXPECT_EQ(ApproachChoices().size(), 5u);
}

// Run, clicked in the window shown small enough to scroll, leaves the view
// where it was while the situations run and after them.
TEST_F(CodeForm, RunKeepsTheViewWhereItWas) {
  form->resize(700, 400);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QPushButton *run = test::ButtonOf(*form, "Run"), *cancel = test::ButtonOf(*form, "Cancel");
  ASSERT_TRUE(run && cancel);
  test::ExpectRunKeepsTheView(*form, *run, *cancel, [&] { return WaitForRuns(); });
}

}  // namespace
}  // namespace ramvex

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, locale.c_str());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
