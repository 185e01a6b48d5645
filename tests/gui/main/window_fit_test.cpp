// Child windows open whole inside the main window's area, as large as their
// contents want when they fit; Cascade and Tile keep every window inside;
// a window restored from maximised gets a usable size.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "ChildPlacement.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class WindowFitTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    form->resize(820, 600);
    form->show();
    QCoreApplication::processEvents();
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  void ExpectAllInside(const char* when) {
    const QRect area(QPoint(0, 0), form->MdiArea()->viewport()->size());
    for (QMdiSubWindow* w : form->MdiArea()->subWindowList()) {
      if (w->isMinimized() || !w->isVisible()) continue;
      EXPECT_TRUE(area.contains(w->geometry())) << when << ": " << w->windowTitle().toStdString() << " at "
                                                << w->geometry().x() << "," << w->geometry().y() << " "
                                                << w->geometry().width() << "x" << w->geometry().height();
    }
  }
};

TEST_F(WindowFitTest, DialogsTablesAndTheOverviewOpenInsideTheArea) {
  form->OpenFileName(Example("layered_sand_clay_rock.rv5d"), 0);
  for (C c : {C::DataProp, C::DataTitle, C::DataSoilLayer, C::DataCSD, C::DataProp}) {
    Trigger(c);
    Settle();
  }
  ExpectAllInside("opened");
  // The soil layers table shows all its columns when they fit.
  for (QMdiSubWindow* w : form->MdiArea()->subWindowList()) {
    if (w->windowTitle().startsWith("Soil Layers")) {
      const QSize wanted = w->sizeHint();
      const QSize area = form->MdiArea()->viewport()->size();
      EXPECT_GE(w->width(), std::min(wanted.width(), area.width()));
    }
  }
}

TEST_F(WindowFitTest, CascadeAndTileKeepEveryWindowInside) {
  form->OpenFileName(Example("three_stages.rv5d"), 0);
  for (C c : {C::DataProp, C::DataTitle, C::DataSoilLayer, C::DataCSD, C::DataRebar, C::TiebackGroundAnchorData1}) {
    Trigger(c);
    Settle();
  }
  Trigger(C::WindowCascade);
  Settle();
  ExpectAllInside("cascaded");
  Trigger(C::WindowTile);
  Settle();
  ExpectAllInside("tiled");
}

TEST_F(WindowFitTest, ARestoredMaximisedWindowGetsAUsableSize) {
  Trigger(C::DataTitle);
  Settle();
  QMdiSubWindow* w = form->MdiArea()->activeSubWindow();
  ASSERT_NE(w, nullptr);
  // As a window that was never shown at a size of its own.
  w->resize(60, 40);
  w->showMaximized();
  Settle();
  w->showNormal();
  Settle();
  EXPECT_GE(w->width(), kUsableWidth);
  EXPECT_GE(w->height(), kUsableHeight);
  ExpectAllInside("restored");
}

}  // namespace
}  // namespace ramvex::testing
