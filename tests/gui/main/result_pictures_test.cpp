// Pictures of the result windows for the user's manual: the sand cantilever
// of the tutorial run through Run Analysis, then its three-panel graph, its
// p-y curves, the results summary and the side view, each window maximised
// in the main window.  Written only when RAMVEX_PICTURE_DIR names a folder,
// for a person to look at; nothing is compared.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "ProgramResults.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class ResultPicturesTest : public MainFormTest {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("RAMVEX_PICTURE_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "RAMVEX_PICTURE_DIR not set";
    MainFormTest::SetUp();
    results = std::make_unique<TProgramResults>(*form);
    form->resize(1100, 760);
    form->show();
  }

  void TearDown() override {
    results.reset();
    if (form) MainFormTest::TearDown();
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(20);
    }
  }

  // Opens a result window from its command, maximised, and saves the main
  // window as the user sees it.
  void Picture(C command, const QString& name) {
    Trigger(command);
    Settle();
    QMdiSubWindow* window = form->MdiArea()->activeSubWindow();
    ASSERT_NE(window, nullptr) << name.toStdString();
    window->showMaximized();
    Settle();
    EXPECT_TRUE(form->grab().toImage().save(dir + "/" + name + ".png"));
    window->close();
    Settle();
  }

  std::unique_ptr<TProgramResults> results;
  QString dir;
};

TEST_F(ResultPicturesTest, SandCantileverResults) {
  openPath = Example(QStringLiteral("sand_generated.rv5d"));
  Trigger(C::FileOpen);
  Settle();
  Trigger(C::CompRun);
  Settle();
  ASSERT_TRUE(form->ResultsAvailable) << messages.join('\n').toStdString();
  Picture(C::DefMomShear, QStringLiteral("result_graph_dms"));
  Picture(C::Comppy, QStringLiteral("result_graph_py"));
  Picture(C::CompSummary, QStringLiteral("result_summary"));
  Picture(C::CompLayers, QStringLiteral("result_side_view"));
}

}  // namespace
}  // namespace ramvex::testing
