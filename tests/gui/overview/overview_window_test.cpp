// The overview window inside the main window: it opens with every project
// and from its command, and it is redrawn after every committed change of a
// table, a dialog, the units or the stage.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "CSD.h"
#include "DataEdit.h"
#include "OverviewForm.h"
#include "main_test_support.h"

// fontconfig keeps its configuration until FcFini, which Qt never calls;
// what it holds at exit is not a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace ramvex {
namespace {

using C = TCommand;

class OverviewWindowTest : public testing::MainFormTest {
 protected:
  TOverviewForm* Overview() const { return form->Overview(); }
  QMdiSubWindow* OverviewWindow() const { return qobject_cast<QMdiSubWindow*>(Overview()->parentWidget()); }
  // What a user sees: the windows that are open and not on their way out.
  int OpenOverviews() const {
    int n = 0;
    for (QMdiSubWindow* w : form->MdiArea()->subWindowList()) {
      if (qobject_cast<TOverviewForm*>(w->widget()) && w->isVisibleTo(form->MdiArea())) ++n;
    }
    return n;
  }
  void Open(const QString& example) {
    openPath = Example(example);
    Trigger(C::FileOpen);
    QCoreApplication::processEvents();
  }
  // The row of a depth in the window's own layout.
  double Row(double depth) const {
    const TOverviewLayout lay = Overview()->CurrentLayout();
    return lay.Top + lay.Scale * depth;
  }
};

TEST_F(OverviewWindowTest, OpensWithEveryProject) {
  // At start, on a new project.
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  EXPECT_EQ(OverviewWindow()->windowTitle(), "Project Overview");
  EXPECT_EQ(Overview()->Overview().Title, "New Wall");

  Open("layered_sand_clay_rock.rv5d");
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  EXPECT_TRUE(Overview()->Overview().Title.startsWith("Cantilever wall in sand over stiff clay"));
  EXPECT_EQ(form->MdiArea()->currentSubWindow(), OverviewWindow());

  Trigger(C::FileNew);
  QCoreApplication::processEvents();
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  EXPECT_EQ(Overview()->Overview().Title, "New Wall");

  form->OpenDroppedFiles({QUrl::fromLocalFile(Example("three_stages.rv5d"))});
  QCoreApplication::processEvents();
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  EXPECT_EQ(Overview()->Overview().Stages.size(), 3u);

  form->OpenStartFile(Example("tieback.rv5d"));
  QCoreApplication::processEvents();
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  EXPECT_EQ(Overview()->Overview().Tiebacks.size(), 1u);
}

TEST_F(OverviewWindowTest, TheCommandReopensItFromTheWindowMenuAndTheToolBar) {
  QAction* command = form->Action(C::WindowOverview);
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(form->Menu("&Window")->actions().contains(command));
  bool onToolBar = false;
  for (QToolBar* bar : form->findChildren<QToolBar*>()) onToolBar = onToolBar || bar->actions().contains(command);
  EXPECT_TRUE(onToolBar);
  EXPECT_TRUE(command->isEnabled());

  OverviewWindow()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 0);
  Trigger(C::WindowOverview);
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(OpenOverviews(), 1);
  // A second time brings the same window up.
  TOverviewForm* first = Overview();
  Trigger(C::WindowOverview);
  EXPECT_EQ(Overview(), first);
  EXPECT_EQ(OpenOverviews(), 1);
}

TEST_F(OverviewWindowTest, ALayerDepthCommittedInTheTableRedrawsTheSection) {
  Open("layered_sand_clay_rock.rv5d");
  ASSERT_NE(Overview(), nullptr);
  ASSERT_EQ(Overview()->Overview().Layers.size(), 3u);
  const int redraws = Overview()->Redraws();

  Trigger(C::SoilShortTerm);
  QMdiSubWindow* editor = form->MdiArea()->currentSubWindow();
  ASSERT_NE(editor, nullptr);
  auto* grid = editor->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  // The sand's bottom, 6 m, becomes 7 m: typed into the cell and taken over
  // with Enter, as a user does.
  const QModelIndex depth = grid->model()->index(0, 1);
  grid->setCurrentIndex(depth);
  ASSERT_TRUE(grid->model()->setData(depth, QStringLiteral("7"), Qt::EditRole));
  EXPECT_EQ(Overview()->Overview().Layers[0].Bottom, 6);
  QTest::keyClick(grid, Qt::Key_Return);
  QCoreApplication::processEvents();

  EXPECT_EQ(form->Data().Tables().NewSoil->Float(kLayerBottom, 0), 7);
  EXPECT_EQ(Overview()->Overview().Layers[0].Bottom, 7);
  EXPECT_EQ(Overview()->Overview().Layers[1].Top, 7);
  EXPECT_GT(Overview()->Redraws(), redraws);
  // The boundary is drawn at 7 m now, 9 m stays.
  const TOverviewLayout lay = Overview()->CurrentLayout();
  std::vector<double> rows;
  for (const QLineF& l : lay.Boundaries) {
    if (l.x1() < lay.WallX) rows.push_back(l.y1());
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0], Row(7), 1e-9);
  EXPECT_NEAR(rows[1], Row(9), 1e-9);
}

TEST_F(OverviewWindowTest, ADialogValueRedrawsWhenTheDialogHandsItIn) {
  Open("layered_sand_clay_rock.rv5d");
  // Windows are activated as a user sees them only on a shown frame.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  Trigger(C::DataCSD);
  auto* csd = qobject_cast<TDlgCSD*>(form->InputDialog(C::DataCSD));
  ASSERT_NE(csd, nullptr);
  TDataEdit* freeHeight = csd->FreeHeight();
  freeHeight->setFocus();
  freeHeight->selectAll();
  QTest::keyClicks(freeHeight, QStringLiteral("5"));
  ASSERT_EQ(freeHeight->text(), "5");
  EXPECT_EQ(Overview()->Overview().Excavation, 4);
  // Going to the overview hands the entry in.
  form->MdiArea()->setActiveSubWindow(OverviewWindow());
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Data().FreeHeight, 5);
  EXPECT_EQ(Overview()->Overview().Excavation, 5);
  EXPECT_NEAR(Overview()->CurrentLayout().Excavations.front().Line.y1(), Row(5), 1e-9);
}

TEST_F(OverviewWindowTest, UnitAndStageSwitchesRedraw) {
  Open("three_stages.rv5d");
  ASSERT_NE(Overview(), nullptr);
  EXPECT_EQ(Overview()->Overview().CurrentStage, 1);
  EXPECT_TRUE(Overview()->Overview().Tiebacks.empty());
  Trigger(C::Stage2);
  EXPECT_EQ(Overview()->Overview().CurrentStage, 2);
  ASSERT_EQ(Overview()->Overview().Tiebacks.size(), 1u);
  EXPECT_EQ(Overview()->Overview().Tiebacks[0].Depth, 4);
  EXPECT_EQ(Overview()->Overview().Excavation, 12);

  const int redraws = Overview()->Redraws();
  Trigger(C::UnitsSI);
  EXPECT_EQ(Overview()->Overview().UnitSystem, kSIUnits);
  EXPECT_GT(Overview()->Redraws(), redraws);
  EXPECT_NEAR(Overview()->Overview().Excavation, 3.6576, 1e-9);
  // The anchor stays where it was drawn: 4 ft of 30 ft is 1.2192 m of 9.144 m.
  EXPECT_NEAR(Overview()->CurrentLayout().Anchors[0].Free.y1(), Row(1.2192), 1e-6);
}

TEST_F(OverviewWindowTest, ViewWallGeometryIsThereBeforeAnyRun) {
  Open("layered_sand_clay_rock.rv5d");
  form->ResultsAvailable = false;
  form->UpdateCommands();
  EXPECT_TRUE(form->Action(C::CompLayers)->isEnabled());
  bool shown = false;
  form->OnShowSoilProfile = [&] { shown = true; };
  Trigger(C::CompLayers);
  EXPECT_TRUE(shown);
}

TEST_F(OverviewWindowTest, SavesToDiskAndPrints) {
  Open("layered_sand_clay_rock.rv5d");
  QStringList told;
  Overview()->Inform = [&](const QString& t) { told << t; };
  Overview()->ChooseSaveFile = [&] { return Path("section.svg"); };
  Overview()->SaveClick();
  EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo(Path("section.svg")).size() > 1000);

  Overview()->ChooseSaveFile = [&] { return Path("no-such-folder/section.png"); };
  Overview()->SaveClick();
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("no-such-folder")) << told[0].toStdString();

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path("printed.pdf"));
  QString error;
  EXPECT_TRUE(Overview()->PrintTo(printer, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(Path("printed.pdf")).size() > 1000);
}

}  // namespace
}  // namespace ramvex
