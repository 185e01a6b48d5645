// The Reliability Study window on the offscreen platform: a study of the
// sand wall run by the built tool while the event loop turns, its tables
// against the tool's own printout of the same study; its samples read back
// while the event loop turns, with Cancel and a window closed meanwhile;
// Run keeping the view where it was; Cancel, a tool that fails and one
// that is missing; and the inputs table, whose entries are
// written into the project's criteria, checked against the criteria after
// every step of long random sequences of edits, removals, defaults and
// undos.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "CorrelationsTable.h"
#include "ProgramData.h"
#include "ProjectInputs.h"
#include "ReliabilityForm.h"
#include "StudyTables.h"
#include "golden.h"
#include "layout_checks.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;
const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const fs::path kBin = fs::path(RAMVEX_BINARY_DIR) / "bin";

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

class ReliabilityFormTest : public test::ScratchDirTest {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "sand_generated.rv5d", scratch_.path() / "sand.rv5d");
    project.NewProject();
    project.OpenProject(scratch_.path() / "sand.rv5d");
    form = std::make_unique<TReliabilityForm>(project);
    form->SetToolPath(QString::fromStdString((kBin / "ramvex-design").string()));
    form->SetCriteria([this] { return criteria; }, [this](const TDesignCriteria& c) {
      criteria = c;
      ++writes;
    });
    form->SetWarn([this](const QString& text) { warnings.push_back(text.toStdString()); });
    form->SetJobs(2);
  }
  bool WaitForStudy(int timeoutMs = 120000) {
    QSignalSpy finished(form.get(), &TReliabilityForm::StudyFinished);
    QElapsedTimer clock;
    clock.start();
    while (finished.isEmpty() && clock.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return !finished.isEmpty() && finished.first().first().toBool();
  }
  QString Cell(int row, TInputColumn column) const {
    const int c = static_cast<int>(column);
    if (column == TInputColumn::Distribution) {
      return qobject_cast<QComboBox*>(form->InputsTable().cellWidget(row, c))->currentText();
    }
    return form->InputsTable().item(row, c)->text();
  }
  // The table shows exactly what the criteria (or the defaults) say.
  void ExpectTableShowsCriteria() {
    const TShownInputs shown = ShownInputs(criteria, project);
    EXPECT_EQ(form->Inputs(), shown.Inputs);
    EXPECT_EQ(form->ShowsDefaults(), shown.Defaults);
    ASSERT_EQ(form->InputsTable().rowCount(), static_cast<int>(shown.Inputs.Inputs.size()));
    for (size_t r = 0; r < shown.Inputs.Inputs.size(); ++r) {
      for (const TInputColumnInfo& c : InputColumns()) {
        ASSERT_EQ(Cell(static_cast<int>(r), c.Column).toStdString(), InputCellText(shown.Inputs.Inputs[r], c.Column))
            << "row " << r << " " << c.Title;
      }
    }
  }
  // The main window's history: an edit that changed the criteria is one
  // step, "Reliability inputs"; an undo puts the criteria of the step
  // before back and the window shows them again.
  void Record(const TDesignCriteria& before, std::vector<TDesignCriteria>& history) {
    if (criteria == before) return;
    EXPECT_EQ(DescribeCriteriaChange(DesignCriteriaText(before), DesignCriteriaText(criteria)), "Reliability inputs");
    history.push_back(criteria);
  }
  void Undo(std::vector<TDesignCriteria>& history) {
    history.pop_back();
    criteria = history.back();
    form->ShowInputs();
  }
  // The correlations table shows exactly the correlations of the inputs
  // shown.
  void ExpectCorrelationsShown() {
    const TVaryFile shown = ShownInputs(criteria, project).Inputs;
    const QTableWidget& table = form->CorrelationsTable();
    ASSERT_EQ(table.rowCount(), static_cast<int>(shown.Correlations.size()));
    for (size_t r = 0; r < shown.Correlations.size(); ++r) {
      for (const TCorrelationColumnInfo& c : CorrelationColumns()) {
        const int k = static_cast<int>(c.Column);
        const QString text = c.Column == TCorrelationColumn::Rho
                                 ? table.item(int(r), k)->text()
                                 : qobject_cast<QComboBox*>(table.cellWidget(int(r), k))->currentText();
        ASSERT_EQ(text.toStdString(), CorrelationCellText(shown, r, c.Column)) << "row " << r << " " << c.Title;
      }
    }
  }
  // The study's folder goes in the background: true once it has gone.
  static bool Gone(const fs::path& folder) {
    QElapsedTimer clock;
    clock.start();
    while (fs::exists(folder) && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !fs::exists(folder);
  }
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TDesignCriteria criteria;
  int writes = 0;
  std::vector<std::string> warnings;
  std::unique_ptr<TReliabilityForm> form;
};

// Eight samples of seed 5: the window's tables are the tool's printout of
// the same study made on the command line.
TEST_F(ReliabilityFormTest, RunsTheStudyAndShowsWhatTheToolPrints) {
  form->SetSamples(8);
  form->SetSeed(5);
  form->show();
  EXPECT_TRUE(form->ShowsDefaults());
  EXPECT_EQ(form->InputsTable().rowCount(), 3);  // unit weight, friction angle, k
  form->RunClick();
  EXPECT_TRUE(form->Running());
  const fs::path work = form->WorkFolder().toStdString();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString() << form->MessagesText().toStdString();
  EXPECT_TRUE(Gone(work));
  EXPECT_EQ(form->StatusText(), "Completed: 8 samples, 8 closed.");
  ASSERT_TRUE(form->Results());
  EXPECT_EQ(form->Results()->Plan.InputsFrom, kDefaultInputsSource);
  EXPECT_EQ(form->ResultsInput(), StudyInputText(project, criteria));

  const std::string printout = Output("'" + (kBin / "ramvex-design").string() +
                                   "' reliability --samples 8 --seed 5 -j 2 '" +
                                   (scratch_.path() / "sand.rv5d").string() + "' 2>/dev/null");
  ASSERT_NE(printout.find("Samples: 8 analysed, 8 closed"), std::string::npos) << printout;
  // Every row of the outputs table is a line of the printout, cell by cell.
  const QTableWidget& outputs = form->OutputsTable();
  ASSERT_GE(outputs.rowCount(), 4);
  for (int r = 0; r < outputs.rowCount(); ++r) {
    std::string expected;
    for (int c = 1; c < outputs.columnCount(); ++c) expected += " " + outputs.item(r, c)->text().toStdString();
    const std::string label = outputs.item(r, 0)->text().toStdString();
    const size_t at = printout.find("\n" + label + " ");
    ASSERT_NE(at, std::string::npos) << label;
    const std::string line = printout.substr(at + 1 + label.size(), printout.find('\n', at + 1) - at - 1 - label.size());
    std::string got;
    for (const std::string& w : Words(line)) got += " " + w;
    EXPECT_EQ(got, expected) << label;
  }
  // The mean top deflection by hand from the samples.
  double sum = 0;
  for (double v : form->Results()->Outputs[0].Values) sum += v;
  EXPECT_EQ(outputs.item(0, 2)->text().toStdString(), StudyNumber(sum / 8));
  const QTableWidget& checks = form->ChecksTable();
  ASSERT_GE(checks.rowCount(), 2);
  EXPECT_EQ(checks.item(0, 0)->text(), "p-y analysis closes");
  EXPECT_EQ(checks.item(0, 3)->text(), "0");
  EXPECT_EQ(checks.item(checks.rowCount() - 1, 0)->text(), kEveryCheck);
  // The graphs follow the output chosen.
  EXPECT_EQ(form->OutputChoice().count(), outputs.rowCount());
  form->OutputChoice().setCurrentIndex(2);
  EXPECT_EQ(form->ShownOutput(), 2);
  // The user's folder holds only the project.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(scratch_.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"sand.rv5d"});
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(writes, 0);
  // The CSV and the printout are the tool's.
  form->SetChooseFile([this](const QString&, const QString& proposal) {
    return QString::fromStdString((scratch_.path() / proposal.toStdString()).string());
  });
  ASSERT_TRUE(form->SavePrintoutClick());
  EXPECT_EQ(test::readTextFile(scratch_.path() / "reliability-study.txt"), printout);
  ASSERT_TRUE(form->SaveCsvClick());
  EXPECT_NE(test::readTextFile(scratch_.path() / "reliability-study.csv").find("Sample,"), std::string::npos);
}

// In a window shorter than its contents, as at the main window's default
// size, the results of a study fill their tables' rows without a control
// laid over another; the rest is scrolled to.
TEST_F(ReliabilityFormTest, AShortWindowShowsTheResultsWhole) {
  form->SetSamples(8);
  form->SetSeed(5);
  form->resize(980, 560);
  form->show();
  form->RunClick();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString() << form->MessagesText().toStdString();
  QCoreApplication::processEvents();
  EXPECT_GE(form->OutputsTable().rowCount(), TReliabilityForm::kResultRowsShown);
  for (const QTableWidget* t : {&form->OutputsTable(), &form->ChecksTable()}) {
    EXPECT_GE(test::RowsShown(*t), TReliabilityForm::kResultRowsShown);
  }
  EXPECT_GE(test::RowsShown(form->InputsTable()), TReliabilityForm::kInputRowsShown);
  EXPECT_EQ(test::OverlappingControls(form.get()), std::vector<std::string>{});
  const auto* scroll = form->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->widget()->height(), form->height());
  EXPECT_GE(scroll->widget()->height(), scroll->widget()->minimumSizeHint().height());
}

TEST_F(ReliabilityFormTest, CancelStopsTheStudyAndSaysSo) {
  form->SetSamples(400);
  form->SetJobs(1);
  form->RunClick();
  ASSERT_TRUE(form->Running());
  const fs::path work = form->WorkFolder().toStdString();
  // Cancel once the runs are under way.
  QElapsedTimer clock;
  clock.start();
  while (!form->StatusText().startsWith("Running sample") && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  form->CancelClick();
  EXPECT_FALSE(WaitForStudy(30000));
  EXPECT_FALSE(form->Running());
  EXPECT_TRUE(form->StatusText().startsWith("The study was cancelled")) << form->StatusText().toStdString();
  EXPECT_FALSE(form->Results());
  EXPECT_TRUE(Gone(work));
  // And a study runs again after it.
  form->SetSamples(3);
  form->RunClick();
  EXPECT_TRUE(WaitForStudy()) << form->StatusText().toStdString();
  // A window closed during a study leaves no tool running and no folder.
  form->SetSamples(400);
  form->RunClick();
  ASSERT_TRUE(form->Running());
  const fs::path closed = form->WorkFolder().toStdString();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
  form.reset();
  EXPECT_TRUE(Gone(closed));
}

// The samples are read back beside the window, once: while a study of 400
// samples is collected, a timer of the window's thread keeps firing, the
// status says so and the progress bar counts the samples read; the results
// are the tool's printout of the same study.
TEST_F(ReliabilityFormTest, CollectingKeepsTheWindowAnswering) {
  constexpr int kSamples = 400;
  form->SetSamples(kSamples);
  form->SetSeed(3);
  form->show();
  const QProgressBar* bar = form->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  int ticks = 0;
  QStringList said;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form->Collecting()) return;
    ++ticks;
    if (said.isEmpty() || said.back() != form->StatusText()) said << form->StatusText();
  });
  std::vector<int> read;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    if (form->Collecting()) read.push_back(value);
  });
  timer.start();
  form->RunClick();
  const fs::path work = form->WorkFolder().toStdString();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString() << form->MessagesText().toStdString();
  timer.stop();
  EXPECT_TRUE(Gone(work));
  EXPECT_GE(ticks, 3);
  ASSERT_GE(read.size(), 3u);
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
  EXPECT_GT(read.front(), 0);
  EXPECT_LE(read.back(), kSamples);
  ASSERT_FALSE(said.isEmpty());
  for (const QString& s : said) EXPECT_TRUE(s.startsWith("Collecting the results")) << s.toStdString();
  EXPECT_TRUE(said.back().endsWith(QString(" of %1 samples read...").arg(kSamples))) << said.back().toStdString();
  EXPECT_FALSE(form->Collecting());
  EXPECT_EQ(form->StatusText(), QString("Completed: %1 samples, %1 closed.").arg(kSamples));
  EXPECT_EQ(form->MessagesText(), "");
  const std::string printout = Output("'" + (kBin / "ramvex-design").string() + "' reliability --samples " +
                                      std::to_string(kSamples) + " --seed 3 -j 2 '" +
                                      (scratch_.path() / "sand.rv5d").string() + "' 2>/dev/null");
  ASSERT_TRUE(form->Results());
  std::ostringstream shown;
  WriteStudyReport(shown, *form->Results());
  EXPECT_EQ(shown.str(), printout);
}

// Cancel while the samples are read back stops the reading and says the
// study was cancelled, as during the runs; the study before stays shown,
// and a study runs again after it.
TEST_F(ReliabilityFormTest, CancelWhileCollectingStopsItAndSaysSo) {
  form->SetSamples(3);
  form->RunClick();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString();
  const QString before = form->OutputsTable().item(0, 2)->text();
  form->SetSamples(400);
  form->RunClick();
  const fs::path work = form->WorkFolder().toStdString();
  const QProgressBar* bar = form->findChild<QProgressBar*>();
  QElapsedTimer clock;
  clock.start();
  while (!(form->Collecting() && bar->value() > 0) && form->Running() && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ASSERT_TRUE(form->Collecting()) << form->StatusText().toStdString();
  form->CancelClick();
  EXPECT_EQ(form->StatusText(), "Cancelling...");
  EXPECT_FALSE(WaitForStudy(30000));
  EXPECT_FALSE(form->Running());
  EXPECT_FALSE(form->Collecting());
  EXPECT_TRUE(form->StatusText().startsWith("The study was cancelled")) << form->StatusText().toStdString();
  ASSERT_TRUE(form->Results());
  EXPECT_EQ(form->Results()->Samples.size(), 3u);
  EXPECT_EQ(form->OutputsTable().item(0, 2)->text(), before);
  EXPECT_TRUE(Gone(work));
  form->SetSamples(4);
  form->RunClick();
  const fs::path again = form->WorkFolder().toStdString();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString();
  EXPECT_EQ(form->Results()->Samples.size(), 4u);
  EXPECT_TRUE(Gone(again));
}

// A window closed while the samples are read back stops the reading and
// waits for it; nothing it queued reaches the window gone, and its folder
// goes.
TEST_F(ReliabilityFormTest, AWindowClosedWhileCollectingLeavesNothing) {
  form->SetSamples(400);
  form->show();
  form->RunClick();
  const fs::path work = form->WorkFolder().toStdString();
  QElapsedTimer clock;
  clock.start();
  while (!form->Collecting() && form->Running() && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ASSERT_TRUE(form->Collecting()) << form->StatusText().toStdString();
  // Some news of the samples read is queued and not yet taken.
  QThread::msleep(20);
  form->close();
  form.reset();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_TRUE(Gone(work));
}

// Run, pressed in a window that scrolls, leaves the view where it was:
// the focus goes to Cancel beside it, not down the window, and back to
// Run when the study ends.  So too when Run is reached from a field that
// the run disables.
TEST_F(ReliabilityFormTest, RunKeepsTheViewWhereItWas) {
  form->SetSamples(8);
  form->resize(980, 560);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QScrollBar* scroll = form->findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 40);
  QPushButton *run = nullptr, *cancel = nullptr;
  for (QPushButton* b : form->findChildren<QPushButton*>()) {
    if (b->text() == "&Run") run = b;
    if (b->text() == "&Cancel") cancel = b;
  }
  ASSERT_TRUE(run && cancel);
  for (int at : {0, 20}) {
    SCOPED_TRACE(at);
    scroll->setValue(at);
    QTest::mouseClick(run, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Running());
    EXPECT_EQ(scroll->value(), at);
    EXPECT_EQ(QApplication::focusWidget(), cancel);
    const fs::path work = form->WorkFolder().toStdString();
    ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), at);
    EXPECT_EQ(QApplication::focusWidget(), run);
    EXPECT_TRUE(Gone(work));
  }
  QSpinBox* samples = form->findChild<QSpinBox*>();
  samples->setFocus();
  scroll->setValue(10);
  form->RunClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(scroll->value(), 10);
  EXPECT_EQ(QApplication::focusWidget(), cancel);
  const fs::path work = form->WorkFolder().toStdString();
  ASSERT_TRUE(WaitForStudy()) << form->StatusText().toStdString();
  EXPECT_EQ(scroll->value(), 10);
  EXPECT_TRUE(Gone(work));
}

TEST_F(ReliabilityFormTest, TheToolsErrorIsShownInFull) {
  const fs::path tool = scratch_.path() / "failing-tool";
  SaveTextFile(tool, "#!/bin/sh\necho '[1/8] sample 1' >&2\necho 'ramvex-design: layer 3 friction angle: the project "
                     "has 1 layer' >&2\necho 'second line of the message' >&2\nexit 2\n");
  fs::permissions(tool, fs::perms::owner_all);
  form->SetToolPath(QString::fromStdString(tool.string()));
  form->RunClick();
  EXPECT_FALSE(WaitForStudy(30000));
  EXPECT_EQ(form->StatusText(), "The study failed (exit status 2). The design program's messages:");
  EXPECT_EQ(form->MessagesText(),
            "ramvex-design: layer 3 friction angle: the project has 1 layer\nsecond line of the message");

  form->SetToolPath(QString::fromStdString((scratch_.path() / "no-such-tool").string()));
  form->RunClick();
  EXPECT_FALSE(WaitForStudy(10000));
  EXPECT_TRUE(form->StatusText().startsWith("The design program cannot be started")) << form->StatusText().toStdString();
  EXPECT_FALSE(form->Running());
}

TEST_F(ReliabilityFormTest, EntriesAreWrittenIntoTheCriteriaAndWrongOnesRefused) {
  ExpectTableShowsCriteria();
  EXPECT_EQ(Cell(1, TInputColumn::Input), "layer 1 friction angle");
  EXPECT_EQ(Cell(1, TInputColumn::Mean), "32");
  // A wrong entry: refused, said, nothing written.
  EXPECT_FALSE(form->EditCell(1, TInputColumn::Mean, "95"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "The Mean of layer 1 friction angle must be between 0 and 90, not 95.");
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Cell(1, TInputColumn::Mean), "32");
  // A good one through the table as a user types it: the whole set is the
  // project's from then on.
  QTableWidget& table = const_cast<QTableWidget&>(form->InputsTable());
  table.item(1, static_cast<int>(TInputColumn::Cov))->setText("0.08");
  EXPECT_EQ(writes, 0) << "taken once the editor has let go";
  QCoreApplication::processEvents();
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(form->ShowsDefaults());
  ASSERT_TRUE(HasCriteriaInputs(criteria));
  TVaryFile expected = DefaultInputs(project);
  expected.Inputs[1].Distribution.Cov = 0.08;
  EXPECT_EQ(CriteriaInputs(criteria), expected);
  ExpectTableShowsCriteria();
  // The distribution's combo.
  auto* combo = qobject_cast<QComboBox*>(table.cellWidget(0, static_cast<int>(TInputColumn::Distribution)));
  combo->setCurrentText("uniform");
  emit combo->activated(combo->currentIndex());
  EXPECT_EQ(CriteriaInputs(criteria).Inputs[0].Distribution.Kind, TDistributionKind::Uniform);
  ExpectTableShowsCriteria();
  // Defaults: the vary lines go, every other line stays.
  criteria.OtherLines.insert(criteria.OtherLines.begin(), "factor DA2 tan phi = 1.1");
  form->DefaultsClick();
  EXPECT_EQ(criteria.OtherLines, std::vector<std::string>{"factor DA2 tan phi = 1.1"});
  EXPECT_TRUE(form->ShowsDefaults());
  ExpectTableShowsCriteria();
}

// An entry leaves the columns where they were: the next click of a user
// lands in the cell they saw.
TEST_F(ReliabilityFormTest, AnEntryDoesNotMoveTheColumns) {
  form->show();
  const QTableWidget& table = form->InputsTable();
  std::vector<int> before;
  for (int c = 0; c < table.columnCount(); ++c) before.push_back(table.columnViewportPosition(c));
  ASSERT_TRUE(form->EditCell(0, TInputColumn::Mean, "120"));
  ASSERT_TRUE(form->EditCell(2, TInputColumn::Max, "1234567.125"));
  for (int c = 0; c < table.columnCount(); ++c) EXPECT_EQ(table.columnViewportPosition(c), before[size_t(c)]) << c;
}

// Paste: a row of cells copied from a spreadsheet goes into the cells from
// the current one on, each an entry, as one step; a refused one refuses the
// whole paste.
TEST_F(ReliabilityFormTest, PasteTakesTheCellsFromTheCurrentOne) {
  form->show();
  QTableWidget& table = const_cast<QTableWidget&>(form->InputsTable());
  table.setCurrentCell(1, static_cast<int>(TInputColumn::Mean));
  QGuiApplication::clipboard()->setText("33\t0.08\t25\t40\n");
  table.setFocus();
  QTest::keySequence(&table, QKeySequence::Paste);
  EXPECT_EQ(CriteriaInputs(criteria).Inputs.at(1),
            ParseVaryFile("layer 1 friction angle = normal mean 33 cov 0.08 min 25 max 40\n").Inputs[0]);
  ExpectTableShowsCriteria();
  EXPECT_EQ(writes, 1) << "one step for the four cells";
  // A refused cell: the paste is refused whole, the first fault named.
  table.setCurrentCell(1, static_cast<int>(TInputColumn::Cov));
  EXPECT_FALSE(form->PasteCells("0.09\t50\t41"));
  EXPECT_EQ(CriteriaInputs(criteria).Inputs.at(1).Distribution.Cov, 0.08);
  EXPECT_EQ(CriteriaInputs(criteria).Inputs.at(1).Distribution.Min, 25);
  EXPECT_EQ(writes, 1);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(),
            "The Min of layer 1 friction angle must be below the Max, 40, not 50. Nothing was pasted.");
  ExpectTableShowsCriteria();
  EXPECT_FALSE(form->PasteCells(""));
}

// Random pastes of one or two rows into random cells, and undos: each
// paste is one step of the history or, refused, none, and the inputs are
// always those of a model that takes the cells one by one and drops them
// all at the first refused.
TEST_F(ReliabilityFormTest, APasteIsOneStepOrNoneAgainstAModel) {
  const std::vector<std::string> entries = {"", "0", "-3", "0.05", "0.3", "1", "18", "25", "32", "40", "95",
                                            "120", "abc", "normal", "lognormal", "uniform"};
  QTableWidget& table = const_cast<QTableWidget&>(form->InputsTable());
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed * 104729u);
    criteria = {};
    form->ShowInputs();
    std::vector<TDesignCriteria> history = {criteria};
    TVaryFile model = form->Inputs();
    int accepted = 0, refused = 0;
    for (int step = 0; step < 120; ++step) {
      const int rows = table.rowCount();
      if (rng() % 5 == 0 && history.size() > 1) {
        Undo(history);
        model = ShownInputs(criteria, project).Inputs;
      } else {
        const int row = static_cast<int>(rng() % static_cast<unsigned>(rows));
        const int first = static_cast<int>(rng() % 6);
        const int lines = 1 + static_cast<int>(rng() % 2);
        const int cells = 1 + static_cast<int>(rng() % 4);
        std::string text;
        std::vector<std::vector<std::string>> pasted;
        for (int l = 0; l < lines; ++l) {
          pasted.emplace_back();
          for (int c = 0; c < cells; ++c) {
            pasted.back().push_back(entries[rng() % entries.size()]);
            text += (c ? "\t" : "") + pasted.back().back();
          }
          text += "\n";
        }
        // The model: every cell an entry, in order, on a copy.
        TVaryFile expected = model;
        bool fits = row + lines <= rows && first + cells <= 6;
        for (int l = 0; fits && l < lines; ++l) {
          for (int c = 0; fits && c < cells; ++c) {
            if (first + c == 0) continue;
            fits = EditInputCell(expected.Inputs[size_t(row + l)], static_cast<TInputColumn>(first + c),
                                 pasted[size_t(l)][size_t(c)])
                       .empty();
          }
        }
        const TDesignCriteria before = criteria;
        const int writesBefore = writes;
        const size_t warned = warnings.size();
        table.setCurrentCell(row, first);
        EXPECT_EQ(form->PasteCells(QString::fromStdString(text)), fits)
            << text << " at " << row << ", " << first << " current " << table.currentRow() << ", " << table.currentColumn();
        if (fits) {
          ++accepted;
          EXPECT_EQ(warnings.size(), warned);
          EXPECT_LE(writes - writesBefore, 1);
          model = expected;
          Record(before, history);
        } else {
          ++refused;
          EXPECT_EQ(writes, writesBefore);
          EXPECT_TRUE(criteria == before);
          ASSERT_EQ(warnings.size(), warned + 1);
          EXPECT_TRUE(warnings.back().ends_with("Nothing was pasted.")) << warnings.back();
        }
      }
      ASSERT_EQ(form->Inputs(), model) << "step " << step;
      ExpectTableShowsCriteria();
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(accepted, 5);
    EXPECT_GT(refused, 5);
  }
}

// Correlations: added, edited in their cells as a user does, refused when
// they cannot hold together, taken out with their input (and said so),
// each edit one step of the history.
TEST_F(ReliabilityFormTest, CorrelationsAreEditedAndWrittenIntoTheCriteria) {
  form->show();
  const std::vector<std::string> names = form->Inputs().Names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(form->CorrelationsTable().rowCount(), 0);
  std::vector<TDesignCriteria> history = {criteria};
  auto stepped = [&] {
    EXPECT_EQ(DescribeCriteriaChange(DesignCriteriaText(history.back()), DesignCriteriaText(criteria)),
              "Reliability inputs");
    EXPECT_EQ(writes, static_cast<int>(history.size()));
    history.push_back(criteria);
    ExpectTableShowsCriteria();
    ExpectCorrelationsShown();
  };
  ASSERT_TRUE(form->AddCorrelationClick());
  EXPECT_EQ(CriteriaInputs(criteria).Correlations, (std::vector<TInputCorrelation>{{0, 1, 0}}));
  EXPECT_EQ(CriteriaInputs(criteria).Inputs, DefaultInputs(project).Inputs);
  stepped();
  // Rho typed into its cell, taken once the editor lets go.
  QTableWidget& table = const_cast<QTableWidget&>(form->CorrelationsTable());
  table.item(0, static_cast<int>(TCorrelationColumn::Rho))->setText("0.7");
  QCoreApplication::processEvents();
  EXPECT_EQ(CriteriaInputs(criteria).Correlations, (std::vector<TInputCorrelation>{{0, 1, 0.7}}));
  stepped();
  // Input B picked from its list.
  auto* combo = qobject_cast<QComboBox*>(table.cellWidget(0, static_cast<int>(TCorrelationColumn::Second)));
  ASSERT_EQ(combo->count(), 3);
  combo->setCurrentText(QString::fromStdString(names[2]));
  emit combo->activated(combo->currentIndex());
  EXPECT_EQ(CriteriaInputs(criteria).Correlations, (std::vector<TInputCorrelation>{{0, 2, 0.7}}));
  stepped();
  ASSERT_TRUE(form->AddCorrelationClick());
  stepped();
  ASSERT_TRUE(form->EditCorrelation(1, TCorrelationColumn::Rho, "0.5"));
  stepped();
  ASSERT_TRUE(form->AddCorrelationClick());
  stepped();
  EXPECT_EQ(CriteriaInputs(criteria).Correlations,
            (std::vector<TInputCorrelation>{{0, 2, 0.7}, {0, 1, 0.5}, {1, 2, 0}}));
  // 0.7, 0.5 and -0.9 cannot hold together: refused with the core's words.
  EXPECT_FALSE(form->EditCorrelation(2, TCorrelationColumn::Rho, "-0.9"));
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "The correlation of " + names[1] + " and " + names[2] +
                                 " cannot be -0.9: the correlations are not consistent (the matrix is not positive "
                                 "definite): the correlation of " + names[1] + " and " + names[2] +
                                 " (-0.9) cannot hold together with the others; lower it or the correlations it "
                                 "meets; with the others as they are it must lie between -0.2159 and 0.9645.");
  EXPECT_EQ(names, (std::vector<std::string>{"layer 1 unit weight", "layer 1 friction angle", "layer 1 k"}));
  EXPECT_EQ(form->StatusText().toStdString(), warnings.back());
  EXPECT_FALSE(form->EditCorrelation(2, TCorrelationColumn::Rho, "1.5"));
  EXPECT_EQ(warnings.back(), "The Rho of the correlation of " + names[1] + " and " + names[2] +
                                 " must be between -1 and 1, not 1.5.");
  EXPECT_FALSE(form->EditCorrelation(2, TCorrelationColumn::First, QString::fromStdString(names[2])));
  EXPECT_EQ(writes, static_cast<int>(history.size()) - 1);
  ExpectCorrelationsShown();
  // Removing the first input takes its two correlations, and says so.
  const_cast<QTableWidget&>(form->InputsTable()).setCurrentCell(0, 0);
  form->RemoveClick();
  EXPECT_EQ(form->StatusText().toStdString(),
            "Removed " + names[0] + " and its correlations with " + names[2] + " and " + names[1] + ".");
  EXPECT_EQ(CriteriaInputs(criteria).Correlations, (std::vector<TInputCorrelation>{{0, 1, 0}}));
  stepped();
  table.setCurrentCell(0, 0);
  ASSERT_TRUE(form->RemoveCorrelationClick());
  EXPECT_EQ(form->StatusText().toStdString(), "Removed the correlation of " + names[1] + " and " + names[2] + ".");
  stepped();
  EXPECT_FALSE(form->RemoveCorrelationClick());
  // Undo every step, as the main window's history does.
  while (history.size() > 1) {
    Undo(history);
    ExpectTableShowsCriteria();
    ExpectCorrelationsShown();
  }
  EXPECT_TRUE(form->ShowsDefaults());
  EXPECT_EQ(form->CorrelationsTable().rowCount(), 0);
}

// Random correlation edits, input removals and undos: the tables are the
// criteria's after every step, and every step is "Reliability inputs".
TEST_F(ReliabilityFormTest, RandomCorrelationEditsKeepTheTablesAndTheCriteriaTogether) {
  const std::vector<std::string> rhos = {"0", "0.3", "-0.5", "0.7", "0.95", "-0.95", "1", "-1", "1.5", "abc", ""};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed * 6151u);
    criteria = {};
    form->ShowInputs();
    std::vector<TDesignCriteria> history = {criteria};
    for (int step = 0; step < 120; ++step) {
      const unsigned action = rng() % 10;
      const int rows = form->CorrelationsTable().rowCount();
      const TDesignCriteria before = criteria;
      const std::vector<std::string> names = form->Inputs().Names();
      if (action < 2) {
        form->AddCorrelationClick();
      } else if (action < 5 && rows > 0) {
        form->EditCorrelation(static_cast<int>(rng() % unsigned(rows)), TCorrelationColumn::Rho,
                              QString::fromStdString(rhos[rng() % rhos.size()]));
      } else if (action < 6 && rows > 0) {
        form->EditCorrelation(static_cast<int>(rng() % unsigned(rows)),
                              rng() % 2 ? TCorrelationColumn::First : TCorrelationColumn::Second,
                              QString::fromStdString(names[rng() % names.size()]));
      } else if (action < 7 && rows > 0) {
        const_cast<QTableWidget&>(form->CorrelationsTable()).setCurrentCell(static_cast<int>(rng() % unsigned(rows)), 2);
        form->RemoveCorrelationClick();
      } else if (action < 8 && names.size() > 2 && rng() % 3 == 0) {
        const_cast<QTableWidget&>(form->InputsTable()).setCurrentCell(static_cast<int>(rng() % names.size()), 0);
        form->RemoveClick();
      } else if (action >= 8 && history.size() > 1) {
        Undo(history);
      }
      if (action < 8) Record(before, history);
      ASSERT_NO_THROW(CriteriaInputs(criteria));
      ExpectTableShowsCriteria();
      ExpectCorrelationsShown();
      if (HasFatalFailure()) return;
    }
  }
}

// Vary lines written by hand that do not read: said with their line, the
// defaults shown, and the next entry writes good lines in their place.
TEST_F(ReliabilityFormTest, InputsThatDoNotReadAreNamedAndReplaced) {
  criteria.OtherLines = {"factor DA2 tan phi = 1.1", "vary surcharge = uniform 20 10"};
  const std::string text = DesignCriteriaText(criteria);
  const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  form->ShowInputs();
  EXPECT_TRUE(form->ShowsDefaults());
  EXPECT_TRUE(form->SourceText().startsWith("The inputs of the criteria file do not read (line " +
                                            QString::number(line) + ": "))
      << form->SourceText().toStdString();
  ASSERT_TRUE(form->EditCell(0, TInputColumn::Cov, "0.06"));
  EXPECT_EQ(criteria.OtherLines.front(), "factor DA2 tan phi = 1.1");
  TVaryFile expected = DefaultInputs(project);
  expected.Inputs[0].Distribution.Cov = 0.06;
  EXPECT_EQ(CriteriaInputs(criteria), expected);
  ExpectTableShowsCriteria();
}

// Random edits, removals, defaults and undos (the criteria put back as the
// main window's history does, then shown again): after every step the table
// is the criteria's, and every undo step is "Reliability inputs".
TEST_F(ReliabilityFormTest, RandomSequencesKeepTheTableAndTheCriteriaTogether) {
  const std::vector<std::string> entries = {"", "0", "-3", "0.05", "0.3", "1", "18", "32", "45", "95", "120",
                                            "1e12", "abc", "normal", "lognormal", "uniform"};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed * 7919u);
    criteria = {};
    form->ShowInputs();
    std::vector<TDesignCriteria> history = {criteria};
    for (int step = 0; step < 150; ++step) {
      const unsigned action = rng() % 10;
      const int rows = form->InputsTable().rowCount();
      const TDesignCriteria before = criteria;
      if (action < 6 && rows > 0) {
        const int row = static_cast<int>(rng() % static_cast<unsigned>(rows));
        const auto column = static_cast<TInputColumn>(1 + rng() % 5);
        form->EditCell(row, column, QString::fromStdString(entries[rng() % entries.size()]));
      } else if (action == 6 && rows > 1) {
        const_cast<QTableWidget&>(form->InputsTable()).setCurrentCell(static_cast<int>(rng() % unsigned(rows)), 0);
        form->RemoveClick();
      } else if (action == 7) {
        form->DefaultsClick();
      } else if (history.size() > 1) {
        Undo(history);
      }
      if (action < 8) Record(before, history);
      ASSERT_NO_THROW(CriteriaInputs(criteria));
      ExpectTableShowsCriteria();
      if (HasFatalFailure()) return;
    }
  }
}

// A project whose earth pressure and p-y curves are tables has no soil to
// vary: the window says so, and Add Input offers the wall's EI, written
// into the criteria as one step of the history.
TEST_F(ReliabilityFormTest, AnInputIsAddedFromTheMenuAndWrittenIntoTheCriteria) {
  fs::copy_file(kExamples / "tieback.rv5d", scratch_.path() / "tieback.rv5d");
  project.NewProject();
  project.OpenProject(scratch_.path() / "tieback.rv5d");
  form->ShowInputs();
  EXPECT_EQ(form->InputsTable().rowCount(), 0);
  EXPECT_TRUE(form->SourceText().contains("Add Input")) << form->SourceText().toStdString();
  std::vector<TDesignCriteria> history{criteria};
  EXPECT_FALSE(form->AddInputClick(1));  // only one offer
  EXPECT_EQ(writes, 0);
  ASSERT_TRUE(form->AddInputClick(0));
  Record(history.front(), history);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(form->StatusText(), "Added wall EI.");
  EXPECT_EQ(VaryFileText(ShownInputs(criteria, project).Inputs), "wall EI = normal mean 5336000000 cov 0.05 min 0\n");
  ExpectTableShowsCriteria();
  EXPECT_FALSE(form->AddInputClick(0));  // nothing left to add
  Undo(history);
  EXPECT_EQ(form->InputsTable().rowCount(), 0);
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
