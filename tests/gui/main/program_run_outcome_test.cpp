// The program tells the user how a run ended: a report that could not be
// written is not "written", a run that stopped shows the engine's message
// for its problem, and the Results Summary stays open to it.
#include <QAction>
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

}  // namespace
}  // namespace ramvex::testing
