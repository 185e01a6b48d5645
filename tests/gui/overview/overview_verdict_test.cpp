// The verdict of the last run in the overview: its heading in words, its
// checks laid out in columns across the foot of the frame, inside the
// frame, clear of the section with the wall and of every other label, for
// every example and several frame sizes; and drawn, failures in the load
// colour.  RAMVEX_OVERVIEW_PICTURE=FILE writes the rendered picture to look
// at.
#include <gtest/gtest.h>

#include <QImage>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <string>

#include "OverviewDrawing.h"
#include "OverviewVerdict.h"
#include "ProjectOverview.h"
#include "overview_fixture.h"

namespace ramvex {
namespace {

using test::OverviewProject;

TOverviewVerdict Verdict(TRunResultsState results, int tiebacks, bool fail) {
  TOverviewVerdict v;
  v.Results = results;
  v.Checks = {{"p-y analysis closes", TCheckState::Pass, 0},
              {"Embedment, limit equilibrium", TCheckState::Pass, 0.8},
              {"Deflection", TCheckState::NotChecked, 0},
              {"Bending moment", TCheckState::Pass, 0.871}};
  for (int k = 1; k <= tiebacks; ++k) {
    const bool failing = fail && k == tiebacks;
    v.Checks.push_back({QStringLiteral("Tieback T%1").arg(k), failing ? TCheckState::Fail : TCheckState::Pass,
                        failing ? 1.234 : 0.3});
  }
  return v;
}

TEST(OverviewVerdict, TheHeadingSaysPassOrFailWithTheGoverningUtilisation) {
  EXPECT_EQ(VerdictHeading(Verdict(TRunResultsState::Current, 1, false)),
            "Verdict of the last run: the wall passes every check made; governing utilisation 0.871 (Bending moment).");
  EXPECT_EQ(VerdictHeading(Verdict(TRunResultsState::Current, 2, true)),
            "Verdict of the last run: the wall FAILS 1 of the checks; governing utilisation 1.23 (Tieback T2).");
  EXPECT_EQ(VerdictHeading(Verdict(TRunResultsState::None, 0, false)),
            "Verdict: no results. Run the analysis for the design checks.");
  EXPECT_TRUE(VerdictHeading(Verdict(TRunResultsState::OutOfDate, 1, true)).contains("out of date"));
  EXPECT_TRUE(VerdictHeading(TOverviewVerdict{}).isEmpty());
  EXPECT_EQ(VerdictCheckText({"Tieback T2", TCheckState::Fail, 1.234}), "Tieback T2: FAIL, 1.23");
  EXPECT_EQ(VerdictCheckText({"Deflection", TCheckState::NotChecked, 0}), "Deflection: not checked");
  // From the verdict of the results core.
  TVerdict v;
  v.Checks.push_back({"Tieback T1", "25 kips axial", "22.5 kips", 25 / 22.5, TCheckState::Fail, "Stage 2 at 5 ft"});
  const TOverviewVerdict o = OverviewVerdictOf(v, TRunResultsState::Current);
  ASSERT_EQ(o.Checks.size(), 1u);
  EXPECT_FALSE(o.Pass());
  EXPECT_EQ(o.Governing()->Name, "Tieback T1");
}

TEST(OverviewVerdict, TheRowsStandInsideTheFrameClearOfTheWallAndTheLabels) {
  const char* examples[] = {"cantilever.rv5d", "tieback.rv5d", "three_stages.rv5d", "trapezoid_tieback.rv5d",
                            "layered_sand_clay_rock.rv5d"};
  const TOverviewVerdict verdicts[] = {Verdict(TRunResultsState::None, 0, false),
                                       Verdict(TRunResultsState::Current, 1, false),
                                       Verdict(TRunResultsState::Current, 5, true),
                                       Verdict(TRunResultsState::OutOfDate, 2, true)};
  for (const char* name : examples) {
    OverviewProject p;
    p.OpenExample(name);
    for (const TOverviewVerdict& verdict : verdicts) {
      TProjectOverview o = BuildOverview(p.data);
      o.Verdict = verdict;
      for (const QRect frame : {QRect(0, 0, 1000, 800), QRect(10, 20, 1600, 1000), QRect(0, 0, 900, 560)}) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(frame.width()) + " " +
                     VerdictHeading(verdict).toStdString());
        const TOverviewLayout lay = LayoutOverview(o, frame, 16);
        ASSERT_FALSE(lay.Empty);
        ASSERT_FALSE(lay.VerdictArea.isEmpty());
        EXPECT_TRUE(QRectF(frame).contains(lay.VerdictArea));
        // Below the section, the wall, the scale bar and the label columns.
        EXPECT_GE(lay.VerdictArea.top(), lay.Section.bottom());
        EXPECT_GE(lay.VerdictArea.top(), lay.Wall.bottom());
        EXPECT_GT(lay.VerdictArea.top(), lay.ScaleBar.y1());
        size_t rows = 0;
        for (size_t i = 0; i < lay.Labels.size(); ++i) {
          const TOverviewLabel& a = lay.Labels[i];
          if (a.Kind != TOverviewLabelKind::Verdict) {
            EXPECT_FALSE(a.Box.intersects(lay.VerdictArea)) << a.Lines.join(" ").toStdString();
            continue;
          }
          ++rows;
          EXPECT_TRUE(QRectF(frame).contains(a.Box));
          EXPECT_FALSE(a.Box.intersects(lay.Section));
          EXPECT_FALSE(a.Box.intersects(lay.Wall));
          EXPECT_FALSE(a.Leader);
          for (size_t j = 0; j < lay.Labels.size(); ++j) {
            if (j == i) continue;
            EXPECT_FALSE(a.Box.intersects(lay.Labels[j].Box)) << lay.Labels[j].Lines.join(" ").toStdString();
          }
          // A failed check, and the heading of a failing wall, in the
          // load colour; out of date, greyed.
          EXPECT_EQ(a.Faint, verdict.Results == TRunResultsState::OutOfDate);
        }
        // The heading and every check, or the heading alone without results.
        const size_t expected = verdict.Results == TRunResultsState::None ? 1 : 1 + verdict.Checks.size();
        EXPECT_EQ(rows, expected);
      }
    }
  }
}

TEST(OverviewVerdict, ChecksBeyondTheRoomAreCounted) {
  OverviewProject p;
  p.OpenExample("tieback.rv5d");
  TProjectOverview o = BuildOverview(p.data);
  o.Verdict = Verdict(TRunResultsState::Current, 20, true);  // 24 checks
  // 544 pixels across: two columns of 17 lines of 16 pixels, four rows.
  const TOverviewLayout lay = LayoutOverview(o, QRect(0, 0, 560, 500), 16);
  int rows = 0;
  QString last;
  for (const TOverviewLabel& l : lay.Labels) {
    if (l.Kind != TOverviewLabelKind::Verdict) continue;
    ++rows;
    last = l.Lines.join(" ");
  }
  EXPECT_EQ(rows, 1 + 8);
  EXPECT_EQ(last, "... 17 more checks in the Results Summary");
  EXPECT_NEAR(lay.VerdictArea.height(), 5 * 16, 1e-9);
}

TEST(OverviewVerdict, AFailureIsDrawnInTheLoadColour) {
  OverviewProject p;
  p.OpenExample("tieback.rv5d");
  TProjectOverview o = BuildOverview(p.data);
  o.Verdict = Verdict(TRunResultsState::Current, 1, true);
  QImage image(1000, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  TOverviewStyle style;
  {
    QPainter painter(&image);
    DrawOverview(painter, image.rect(), o, style);
  }
  if (const char* keep = std::getenv("RAMVEX_OVERVIEW_PICTURE")) image.save(QString::fromLocal8Bit(keep));
  const TOverviewLayout lay = LayoutOverview(o, image.rect(), [&] {
    QPainter painter(&image);
    painter.setFont(style.Font);
    return static_cast<int>(std::ceil(QFontMetricsF(painter.font(), painter.device()).height()));
  }());
  int red = 0, ink = 0;
  const QRect area = lay.VerdictArea.toAlignedRect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 110 && c.blue() < 110) ++red;
      if (c.lightness() < 100) ++ink;
    }
  }
  EXPECT_GT(red, 50);  // the heading and the failed tieback
  EXPECT_GT(ink, 50);  // the checks that pass
}

}  // namespace
}  // namespace ramvex
