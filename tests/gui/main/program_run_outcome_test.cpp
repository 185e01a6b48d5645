// The program tells the user how a run ended: a report that could not be
// written is not "written", a run that stopped shows the engine's message
// for its problem, and the Results Summary stays open to it.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <fstream>
#include <string>

#include "AnalysisRun.h"
#include "ProgramResults.h"
#include "SummaryForm.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class ProgramOutcome : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    results = std::make_unique<TProgramResults>(*form);
    results->ChooseReportFile = [this](const QString&) { return reportPath; };
  }
  void TearDown() override {
    results.reset();
    MainFormTest::TearDown();
  }
  void OpenAndRun(const QString& example) {
    openPath = Example(example);
    Trigger(C::FileOpen);
    messages.clear();
    Trigger(C::CompRun);
  }

  std::unique_ptr<TProgramResults> results;
  QString reportPath;
};

TEST_F(ProgramOutcome, ACalcReportOnAFullDiskIsNotWritten) {
  OpenAndRun(QStringLiteral("cantilever.rv5d"));
  ASSERT_EQ(messages, QStringList{QString::fromLatin1(kCompletedMessage)});
  messages.clear();
  reportPath = QStringLiteral("/dev/full");
  answers = {QMessageBox::Yes};
  Trigger(C::CompCalcReport);
  EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("The calculation report could not be written:\n"
                                        "cannot write /dev/full: No space left on device"));
  EXPECT_TRUE(urls.isEmpty());
}

// An increment count beyond 300 typed into the data file: the engine stops
// on it.  The user reads its message with the problem's name, not "An error
// occured in running the main program.", and the Results Summary lists it.
TEST_F(ProgramOutcome, AnErrorStopIsShownAndTheSummaryListsIt) {
  openPath = Example(QStringLiteral("cantilever.rv5d"));
  {
    QFile f(openPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray data = f.readAll();
    f.close();
    // Imposed deflections out of node order: the checks before a run leave
    // their order to the engine.
    const qsizetype line2 = data.indexOf('\n') + 1;
    ASSERT_TRUE(data.mid(line2, 4) == "1\t0\t");
    data.replace(line2 + 2, 1, "2");
    const qsizetype line4 = data.indexOf('\n', data.indexOf('\n', line2) + 1) + 1;
    data.insert(line4, "1\t5\t0.1\t0\r\n1\t3\t0.1\t0\r\n");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
  // The project reads the rows as they are; the run saves and analyses them.
  Trigger(C::FileOpen);
  messages.clear();
  Trigger(C::CompRun);
  ASSERT_EQ(messages.size(), 1) << messages.join("\n--\n").toStdString();
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The analysis stopped before its end.\n\n")))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral(": error stop: ERROR STOP -- STATIONS NOT IN ORDER")))
      << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains(QStringLiteral("Computations are completed")));
  EXPECT_FALSE(form->ResultsAvailable);
  EXPECT_FALSE(form->Action(C::CompDef)->isEnabled());

  ASSERT_TRUE(form->Action(C::CompSummary)->isEnabled());
  Trigger(C::CompSummary);
  ASSERT_NE(results->Summary(), nullptr);
  QTableWidget* grid = results->Summary()->ProblemGrid();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("error stop"));
  EXPECT_TRUE(results->Summary()->Messages()->toPlainText().contains(QStringLiteral("STATIONS NOT IN ORDER")));
  EXPECT_TRUE(form->Action(C::CompCalcReport)->isEnabled());
}

}  // namespace
}  // namespace ramvex::testing
