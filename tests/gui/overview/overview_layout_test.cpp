// The overview's layout checked by its numbers, worked by hand from the
// example files, and its drawing rendered onto an image, an SVG and a PDF.
//
// Every layout below is made for the frame (0, 0, 1000, 800) with text lines
// 16 pixels high, so that:
//   margin            = 16 / 2                     = 8
//   label column      = 0.3 * 1000                 = 300
//   section left      = 0 + 8 + 300 + 8            = 316
//   section right     = 1000 - 8 - 300 - 8         = 684
//   section top       = 0 + 8 + 1 * 16 (title)     = 24
//   section bottom    = 800 - 8 - 2 * 16 (scale)   = 760
//   depth 0 (Top)     = 24 + 3 * 16 (surcharges)   = 72
//   height for depths = 760 - 72                   = 688
//   wall axis         = 316 + 0.5 * (684 - 316)    = 500
//   wall faces        = 500 -+ 0.35 * 16 / 2      = 497.2 and 502.8
// and depth d lies at y = 72 + 688 * d / D, D the depth shown.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <numbers>

#include "OverviewDrawing.h"
#include "ProjectOverview.h"
#include "SoilTypes.h"
#include "overview_fixture.h"
#include "project_fixture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ramvex {
namespace {

using test::OverviewProject;

const QRect kFrame(0, 0, 1000, 800);
constexpr int kLine = 16;
constexpr double kTop = 72;
constexpr double kRoom = 688;
constexpr double kFace = 497.2;
constexpr double kBack = 502.8;
constexpr double kSectionLeft = 316;
constexpr double kSectionRight = 684;
constexpr double kTol = 1e-6;
// Metres to feet, as a tape measure reads them.
constexpr double kFeetPerMetre = 1 / 0.3048;

TOverviewLayout LayoutOf(const TProgramData& p) { return LayoutOverview(BuildOverview(p), kFrame, kLine); }

std::vector<double> BoundaryRows(const TOverviewLayout& lay, bool excavationSide) {
  std::vector<double> ys;
  for (const QLineF& l : lay.Boundaries) {
    if ((l.x1() > lay.WallX) == excavationSide) ys.push_back(l.y1());
  }
  return ys;
}

// ------------------------------------------------------------ layered example

// layered_sand_clay_rock.rv5d (SI): 60 increments of 0.2 m, so L = 12 m;
// free height 4 m; sand to 6 m, stiff clay to 9 m, weak rock to 14 m;
// water at 5 m behind the wall and 4 m in front.  The soil is shown to
// min(14, 1.25 * 12 = 15) = 14 m, beyond the 12 m wall: D = 14.
void ExpectLayeredPositions(const TOverviewLayout& lay, double metre) {
  ASSERT_FALSE(lay.Empty);
  const double D = 14 * metre;
  EXPECT_NEAR(lay.Depth, D, kTol);
  EXPECT_NEAR(lay.Scale, kRoom / D, kTol);
  EXPECT_NEAR(lay.Top, kTop, kTol);
  // Wall: from 72 down 12 m: 72 + 688 * 12 / 14 = 661.714286.
  EXPECT_NEAR(lay.Wall.top(), 72, kTol);
  EXPECT_NEAR(lay.Wall.bottom(), 72 + 688.0 * 12 / 14, kTol);
  EXPECT_NEAR(lay.Wall.bottom(), 661.7142857, 1e-6);
  EXPECT_NEAR(lay.Wall.left(), kFace, kTol);
  EXPECT_FALSE(lay.SpacedPiles);

  // Layer boundaries at 6 and 9 m on both sides (both below the 4 m
  // excavation): 72 + 688 * 6 / 14 = 366.857143, 72 + 688 * 9 / 14 = 514.285714.
  // The rock's bottom at 14 m is the section's bottom, not a boundary.
  const std::vector<double> retained = BoundaryRows(lay, false);
  const std::vector<double> excavation = BoundaryRows(lay, true);
  ASSERT_EQ(retained.size(), 2u);
  ASSERT_EQ(excavation.size(), 2u);
  EXPECT_NEAR(retained[0], 366.8571429, 1e-6);
  EXPECT_NEAR(retained[1], 514.2857143, 1e-6);
  EXPECT_NEAR(excavation[0], retained[0], kTol);
  EXPECT_NEAR(excavation[1], retained[1], kTol);

  // Bands: sand 72..366.86 behind the wall, 4..6 m in front (268.57..366.86).
  ASSERT_EQ(lay.Bands.size(), 3u);
  EXPECT_EQ(lay.Bands[0].Type, kSand);
  EXPECT_EQ(lay.Bands[1].Type, kStiffClayWater);
  EXPECT_EQ(lay.Bands[2].Type, kWeakRock);
  EXPECT_NEAR(lay.Bands[0].Retained.top(), 72, kTol);
  EXPECT_NEAR(lay.Bands[0].Retained.left(), kSectionLeft, kTol);
  EXPECT_NEAR(lay.Bands[0].Retained.right(), kFace, kTol);
  EXPECT_NEAR(lay.Bands[0].Excavation.top(), 72 + 688.0 * 4 / 14, kTol);
  EXPECT_NEAR(lay.Bands[0].Excavation.right(), kSectionRight, kTol);
  EXPECT_NEAR(lay.Bands[2].Retained.bottom(), 760, kTol);

  // Water: 5 m behind, 72 + 688 * 5 / 14 = 317.714286; 4 m in front,
  // 72 + 688 * 4 / 14 = 268.571429.
  ASSERT_TRUE(lay.HasWaterRetained);
  ASSERT_TRUE(lay.HasWaterExcavation);
  EXPECT_NEAR(lay.WaterRetained.y1(), 317.7142857, 1e-6);
  EXPECT_NEAR(lay.WaterRetained.x2(), kFace, kTol);
  EXPECT_NEAR(lay.WaterExcavation.y1(), 268.5714286, 1e-6);
  EXPECT_NEAR(lay.WaterExcavation.x1(), kBack, kTol);

  // Excavation at 4 m, the only level: 268.571429, from the wall to the edge.
  ASSERT_EQ(lay.Excavations.size(), 1u);
  EXPECT_TRUE(lay.Excavations[0].Current);
  EXPECT_NEAR(lay.Excavations[0].Line.y1(), 268.5714286, 1e-6);
  EXPECT_NEAR(lay.Excavations[0].Line.x1(), kBack, kTol);
  EXPECT_NEAR(lay.Excavations[0].Line.x2(), kSectionRight, kTol);
  EXPECT_TRUE(lay.Anchors.empty());
}

QStringList LabelTexts(const TOverviewLayout& lay, TOverviewLabelKind kind) {
  QStringList out;
  for (const TOverviewLabel& l : lay.Labels) {
    if (l.Kind == kind) out << l.Lines.join(QStringLiteral(" | "));
  }
  return out;
}

TEST(OverviewLayout, LayeredExampleInSIUnits) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  const TOverviewLayout lay = LayoutOf(p.data);
  ExpectLayeredPositions(lay, 1);
  const QStringList layers = LabelTexts(lay, TOverviewLabelKind::Layer);
  ASSERT_EQ(layers.size(), 3);
  EXPECT_EQ(layers[0], QStringLiteral("Sand, 0 to 6 m | \u03b3 = 18 kN/m^3, \u03c6 = 32\u00b0"));
  EXPECT_EQ(layers[1], QStringLiteral("Stiff clay w/free water, 6 to 9 m | \u03b3 = 19 kN/m^3, c = 90 kN/m^2"));
  EXPECT_EQ(layers[2], QStringLiteral("Weak Rock, 9 to 14 m | \u03b3 = 22 kN/m^3, qu = 5000 kN/m^2"));
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Excavation), QStringList{"Excavation level H = 4 m"});
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Water),
            (QStringList{"Water table, retained side: 5 m", "Water table, excavation: 4 m"}));
  EXPECT_TRUE(LabelTexts(lay, TOverviewLabelKind::Wall).front().startsWith("Sheet-pile wall, L = 12 m | EI = 79380 kN-m^2"));
}

TEST(OverviewLayout, LayeredExampleInUSUnits) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  p.data.SwitchUnits(kEnglishUnits);
  // In feet: L = 60 * 7.874 in / 12 = 39.37 ft, layers to 19.685, 29.528 and
  // 45.932 ft, D = min(45.932, 1.25 * 39.37) = 45.932 ft: every depth keeps
  // its fraction of D, so every position is the one in metres.
  const TOverviewLayout lay = LayoutOf(p.data);
  ExpectLayeredPositions(lay, kFeetPerMetre);
  // 72 + 688 * 19.685039 / 45.931759 = 366.857143.
  EXPECT_NEAR(BoundaryRows(lay, false)[0], 72 + 688 * (6 * kFeetPerMetre) / (14 * kFeetPerMetre), 1e-6);
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Excavation), QStringList{"Excavation level H = 13.1234 ft"});
  // 18 kN/m^3 = 18 * 224.809 lbs / 35.3147 ft^3 = 114.586 lbs/ft^3.
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Layer)[0],
            QStringLiteral("Sand, 0 to 19.685 ft | \u03b3 = 114.586 lbs/ft^3, \u03c6 = 32\u00b0"));
}

// ------------------------------------------------------------ staged example

// three_stages.rv5d (US): 60 increments of 6 in, so L = 30 ft; excavation at
// 96, 144 and 180 in = 8, 12 and 15 ft; no soil layers (user pressures and
// curves), so D = L = 30 ft and y = 72 + 688 * d / 30.  Stages 2 and 3 carry
// a tieback at 4 ft, 15 degrees down, free length 20 ft.
void ExpectStagePositions(const TOverviewLayout& lay, int current, double foot) {
  ASSERT_FALSE(lay.Empty);
  EXPECT_NEAR(lay.Depth, 30 * foot, kTol);
  EXPECT_NEAR(lay.Wall.bottom(), 760, kTol);
  EXPECT_TRUE(lay.Bands.empty());
  EXPECT_FALSE(lay.HasWaterRetained);
  // 72 + 688 * 8 / 30 = 255.466667; 72 + 688 * 12 / 30 = 347.2;
  // 72 + 688 * 15 / 30 = 416.
  const double rows[] = {255.4666667, 347.2, 416};
  ASSERT_EQ(lay.Excavations.size(), 3u);
  EXPECT_EQ(lay.Excavations[0].Stage, current);
  EXPECT_TRUE(lay.Excavations[0].Current);
  for (const TOverviewExcavationLine& e : lay.Excavations) {
    EXPECT_EQ(e.Current, e.Stage == current);
    EXPECT_NEAR(e.Line.y1(), rows[e.Stage - 1], 1e-6) << "stage " << e.Stage;
  }
}

TEST(OverviewLayout, StagedExampleShowsEveryStageLevel) {
  OverviewProject p;
  p.OpenExample("three_stages.rv5d");
  ASSERT_EQ(p.data.CurrentStage, 1);
  const TOverviewLayout lay = LayoutOf(p.data);
  ExpectStagePositions(lay, 1, 1);
  EXPECT_TRUE(lay.Anchors.empty());
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Stage),
            (QStringList{"Stage 1: excavation at 8 ft (shown)", "Stage 2: excavation at 12 ft",
                         "Stage 3: excavation at 15 ft"}));
}

void ExpectStageTwoAnchor(const TOverviewLayout& lay) {
  // The tieback at 4 ft: 72 + 688 * 4 / 30 = 163.733333.  At 15 degrees the
  // free length, 20 ft * 688 / 30 = 458.67 px, reaches 443 px across, more
  // than the 497.2 - 316 = 181.2 px of retained side: it is cut at the
  // section's edge, 181.2 * tan 15 = 48.5524 px lower, and its bond with it.
  ASSERT_EQ(lay.Anchors.size(), 1u);
  const TOverviewAnchor& a = lay.Anchors[0];
  EXPECT_NEAR(a.Free.x1(), kFace, kTol);
  EXPECT_NEAR(a.Free.y1(), 163.7333333, 1e-6);
  EXPECT_NEAR(a.Free.x2(), kSectionLeft, 1e-9);
  EXPECT_NEAR(a.Free.y2(), 163.7333333 + 181.2 * std::tan(15 * std::numbers::pi / 180), 1e-6);
  EXPECT_NEAR(a.Free.y2(), 212.2857, 1e-4);
  EXPECT_NEAR(a.Bond.length(), 0, 1e-9);
}

TEST(OverviewLayout, StagedExampleStageTwoInUSUnits) {
  OverviewProject p;
  p.OpenExample("three_stages.rv5d");
  p.data.SwitchStage(2);
  const TOverviewLayout lay = LayoutOf(p.data);
  ExpectStagePositions(lay, 2, 1);
  ExpectStageTwoAnchor(lay);
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Tieback),
            QStringList{"Tieback at 4 ft, 15\u00b0, free length 20 ft | spacing 8 ft, prestress 20000 lbs"});
}

TEST(OverviewLayout, StagedExampleStageTwoInSIUnits) {
  OverviewProject p;
  p.OpenExample("three_stages.rv5d");
  p.data.SwitchStage(2);
  p.data.SwitchUnits(kSIUnits);
  // Only the stage in the tables is converted; stages 1 and 3 are read from
  // their files in inches and brought to metres: 96 in = 2.4384 m,
  // 180 in = 4.572 m, L = 60 * 0.1524 = 9.144 m; the fractions of D and so
  // the rows stay those in feet.
  const TOverviewLayout lay = LayoutOf(p.data);
  ExpectStagePositions(lay, 2, 0.3048);
  ExpectStageTwoAnchor(lay);
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Stage),
            (QStringList{"Stage 1: excavation at 2.4384 m", "Stage 2: excavation at 3.6576 m (shown)",
                         "Stage 3: excavation at 4.572 m"}));
}

// ------------------------------------------------------------ other items

TEST(OverviewLayout, SpacedPilesGetATopViewAndSheetPilesNone) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  EXPECT_TRUE(LayoutOf(p.data).TopView.empty());
  // Piles 0.5 m wide at 2 m: five circles 0.5 apart in diameter, 2 apart
  // centre to centre, in the ratio 4.
  p.data.ActiveWidth = 2;
  p.data.PYWidth = 0.5;
  const TOverviewLayout lay = LayoutOf(p.data);
  EXPECT_TRUE(lay.SpacedPiles);
  ASSERT_EQ(lay.TopView.size(), 5u);
  const double d = lay.TopView[0].width();
  EXPECT_GT(d, 2);
  EXPECT_NEAR((lay.TopView[1].center().x() - lay.TopView[0].center().x()) / d, 4, 1e-9);
  for (const QRectF& c : lay.TopView) {
    EXPECT_GE(c.left(), kBack);
    EXPECT_LE(c.right(), kSectionRight);
    EXPECT_LE(c.bottom(), kTop);
  }
  EXPECT_TRUE(LabelTexts(lay, TOverviewLabelKind::Wall).front().startsWith("Soldier piles, L = 12 m | Wp = 0.5 m at Wa = 2 m"));
}

TEST(OverviewLayout, SurchargesStandAtTheirDistanceToScale) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  p.data.SurfacePressure = 10;
  p.data.ApplySurcharge = true;
  TGridTable& s = *p.data.Tables().SurchargeTable;
  s.SetRowCount(2);
  // A strip load of 20 kN/m^2, 1000 mm wide, centred 2000 mm from the wall;
  // a line load of 5 kN/m at 1000 mm.
  test::SetRow(s, 0, {kStripLoad, 20, 2000, 1000});
  test::SetRow(s, 1, {kLineLoad, 5, 1000, 0});
  const TOverviewLayout lay = LayoutOf(p.data);
  const double scale = 688.0 / 14;
  // The uniform load spans the retained side at y = 72 - 2.4 * 16 = 33.6;
  // the strip from 2.5 m to 1.5 m before the wall at y = 72 - 1.6 * 16 = 46.4.
  ASSERT_GE(lay.SurchargeBars.size(), 2u);
  EXPECT_NEAR(lay.SurchargeBars[0].x1(), kSectionLeft, kTol);
  EXPECT_NEAR(lay.SurchargeBars[0].x2(), kFace, kTol);
  EXPECT_NEAR(lay.SurchargeBars[0].y1(), 33.6, kTol);
  EXPECT_NEAR(lay.SurchargeBars[1].x1(), kFace - 2.5 * scale, 1e-6);
  EXPECT_NEAR(lay.SurchargeBars[1].x2(), kFace - 1.5 * scale, 1e-6);
  EXPECT_NEAR(lay.SurchargeBars[1].y1(), 46.4, kTol);
  // The line load's arrow at 1 m, its tip just above the ground.
  const auto line = std::find_if(lay.SurchargeArrows.begin(), lay.SurchargeArrows.end(), [&](const TOverviewArrow& a) {
    return std::abs(a.Shaft.x1() - (kFace - scale)) < 1e-6;
  });
  ASSERT_NE(line, lay.SurchargeArrows.end());
  EXPECT_LT(line->Shaft.y2(), kTop);
  EXPECT_GT(line->Shaft.y2(), line->Shaft.y1());
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Surcharge),
            (QStringList{"Surcharge q = 10 kN/m^2", "Strip 20 kN/m^2, 1 m wide, at 2 m",
                         "Line load 5 kN/m, at 1 m"}));
}

TEST(OverviewLayout, ASlopingBackfillKeepsItsAngleAndTheSurchargesAboveIt) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  p.data.BackfillSlope = 20;
  p.data.SurfacePressure = 10;
  const TOverviewLayout lay = LayoutOf(p.data);
  // Across the 181.2 px of retained side a 20 degree slope would rise 66 px;
  // it rises at its angle for 1.2 lines (19.2 px, over 19.2 / tan 20 =
  // 52.75 px) and runs level from there.
  ASSERT_FALSE(lay.Backfill.isNull());
  EXPECT_NEAR(lay.Backfill.p1().x(), kFace, kTol);
  EXPECT_NEAR(lay.Backfill.p1().y(), kTop, kTol);
  EXPECT_NEAR(lay.Backfill.p2().y(), kTop - 19.2, 1e-9);
  EXPECT_NEAR(lay.Backfill.p2().x(), kFace - 19.2 / std::tan(20 * std::numbers::pi / 180), 1e-9);
  EXPECT_NEAR(lay.RetainedGround.y1(), kTop - 19.2, 1e-9);
  EXPECT_NEAR(lay.RetainedGround.x1(), kSectionLeft, kTol);
  ASSERT_FALSE(lay.SurchargeArrows.empty());
  for (const TOverviewArrow& a : lay.SurchargeArrows) {
    const double x = a.Shaft.x2();
    const double ground = x <= lay.Backfill.x2() ? kTop - 19.2 : kTop - (kFace - x) * std::tan(20 * std::numbers::pi / 180);
    EXPECT_LT(a.Shaft.y2(), ground) << x;
    EXPECT_GT(a.Shaft.y2(), ground - 0.5 * kLine) << x;
    EXPECT_LT(a.Shaft.y1(), a.Shaft.y2());
  }
}

TEST(OverviewLayout, LoadsSpringsAndDeflectionsAtTheirNodes) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  TProgramData& d = p.data;
  d.ApplyConcentratedLoads = d.ApplySprings = d.ApplyRestraints = true;
  test::SetRow(*d.Tables().BoundCond, 0, {1, 5, 5, -30, 0, 0});      // node 5 = 1 m, toward the soil
  test::SetRow(*d.Tables().SoilStrength, 0, {1, 10, 10, 500, 0});    // node 10 = 2 m
  test::SetRow(*d.Tables().SoilLayer, 0, {kSpecifyDeflection, 60, 0, 0});  // the toe, 12 m
  const TOverviewLayout lay = LayoutOf(d);
  const auto y = [](double depth) { return 72 + 688 * depth / 14; };
  ASSERT_EQ(lay.LoadArrows.size(), 1u);
  // A negative load pushes toward the retained side: the arrow comes from
  // the excavation side and ends on its face.
  EXPECT_NEAR(lay.LoadArrows[0].Shaft.y1(), y(1), 1e-9);
  EXPECT_NEAR(lay.LoadArrows[0].Shaft.x2(), kBack, kTol);
  EXPECT_GT(lay.LoadArrows[0].Shaft.x1(), kBack);
  ASSERT_EQ(lay.Springs.size(), 1u);
  EXPECT_NEAR(lay.Springs[0].front().y(), y(2), 1e-9);
  EXPECT_NEAR(lay.Springs[0].front().x(), kBack, kTol);
  ASSERT_EQ(lay.Restraints.size(), 1u);
  EXPECT_NEAR(lay.Restraints[0].front().y(), y(12), 1e-9);
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Spring),
            QStringList{"Spring at 2 m: k = 500 kN/m | rotational 0 kN-m/RAD."});
  EXPECT_EQ(LabelTexts(lay, TOverviewLabelKind::Restraint), QStringList{"Deflection at 12 m = 0 m"});
}

TEST(OverviewLayout, SoilNamesAreTheSoilTypeRows) {
  for (const TSoilTypeRow& row : kSoilTypes) {
    TOverviewLayer l;
    l.Type = row.Code;
    EXPECT_EQ(LayerLabelName(l), QString::fromUtf8(row.ProfileName));
  }
  TOverviewLayer unknown;
  unknown.Type = 9;
  EXPECT_EQ(LayerLabelName(unknown), "Soil type 9");
}

TEST(OverviewLayout, ScaleBarIsARoundLength) {
  const std::pair<double, double> cases[] = {{7.3, 5}, {1, 1}, {0.34, 0.2}, {19.9, 10}, {20, 20}, {4.99, 2}, {0, 0}};
  for (auto [limit, expected] : cases) EXPECT_NEAR(ScaleBarLength(limit), expected, 1e-12) << limit;
}

TEST(OverviewLayout, ValuesOutOfRangeStayOnThePicture) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  TProgramData& d = p.data;
  d.FreeHeight = std::numeric_limits<long double>::infinity();
  d.WaterDepthBackfill = std::numeric_limits<long double>::quiet_NaN();
  d.WaterDepthExcavation = -5;
  d.ApplyTiebacks = true;
  test::SetRow(*d.Tables().TiebackTable1, 0, {1e300L, 1, 1, 1e300L, 89, 1, 1});
  const TOverviewLayout lay = LayoutOf(d);
  ASSERT_FALSE(lay.Empty);
  auto inside = [&](QPointF pt) {
    return std::isfinite(pt.x()) && std::isfinite(pt.y()) && QRectF(kFrame).adjusted(-1, -1, 1, 1).contains(pt);
  };
  for (const TOverviewExcavationLine& e : lay.Excavations) EXPECT_TRUE(inside(e.Line.p1()) && inside(e.Line.p2()));
  for (const TOverviewAnchor& a : lay.Anchors) {
    EXPECT_TRUE(inside(a.Free.p1()) && inside(a.Free.p2()) && inside(a.Bond.p2()));
  }
  EXPECT_FALSE(lay.HasWaterExcavation);
  for (const TOverviewLabel& l : lay.Labels) EXPECT_TRUE(QRectF(kFrame).contains(l.Box));
  QImage image(1000, 800, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawOverview(painter, image.rect(), BuildOverview(d));
}

TEST(OverviewLayout, NothingToDrawWithoutAWallOrARoom) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  EXPECT_TRUE(LayoutOverview(BuildOverview(p.data), QRect(0, 0, 0, 0), kLine).Empty);
  p.data.IncrementCount = 0;
  EXPECT_TRUE(LayoutOf(p.data).Empty);
}

// Labels never overlap one another, never reach into the section, and stay
// within the frame, for every example in both systems and several sizes.
TEST(OverviewLayout, LabelsStayClearOfEachOtherAndOfTheSection) {
  const char* examples[] = {"cantilever.rv5d",        "tieback.rv5d",          "long_term.rv5d",
                            "three_stages.rv5d",      "sand_triangular.rv5d",  "trapezoid_tieback.rv5d",
                            "sand_generated.rv5d",    "soft_clay_generated.rv5d", "layered_sand_clay_rock.rv5d"};
  for (const char* name : examples) {
    for (int units : {kEnglishUnits, kSIUnits}) {
      OverviewProject p;
      p.OpenExample(name);
      if (p.data.UnitSystem != units) p.data.SwitchUnits(units);
      for (const QRect frame : {QRect(0, 0, 1000, 800), QRect(10, 20, 1600, 1000), QRect(0, 0, 800, 600)}) {
        const TOverviewLayout lay = LayoutOverview(BuildOverview(p.data), frame, kLine);
        ASSERT_FALSE(lay.Empty) << name;
        const QRectF frameF(frame);
        for (size_t i = 0; i < lay.Labels.size(); ++i) {
          const TOverviewLabel& a = lay.Labels[i];
          SCOPED_TRACE(std::string(name) + " " + a.Lines.join(" ").toStdString());
          EXPECT_TRUE(frameF.contains(a.Box)) << a.Box.x() << "," << a.Box.y() << " " << a.Box.width();
          EXPECT_FALSE(a.Box.intersects(lay.Section) && a.Leader);
          EXPECT_FALSE(a.Box.intersects(lay.Wall));
          for (size_t j = i + 1; j < lay.Labels.size(); ++j) {
            EXPECT_FALSE(a.Box.intersects(lay.Labels[j].Box)) << lay.Labels[j].Lines.join(" ").toStdString();
          }
        }
      }
    }
  }
}

// ------------------------------------------------------------ rendering

int InkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) n += image.pixel(x, y) != qRgb(255, 255, 255);
  }
  return n;
}

TEST(OverviewDrawing, RendersIntoAnImageAnSvgAndAPdf) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  const TProjectOverview o = BuildOverview(p.data);

  QImage image(1000, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawOverview(painter, image.rect(), o);
  }
  EXPECT_GT(InkPixels(image), 10000);
  // The sand band's colour just inside the retained side, under the ground.
  EXPECT_EQ(image.pixel(330, 150), SoilColour(kSand).rgb());

  for (const char* suffix : {"png", "svg", "pdf"}) {
    const QString path = QString::fromStdString((p.dir / ("overview." + std::string(suffix))).string());
    QString error;
    ASSERT_TRUE(SaveOverview(o, path, QSize(1200, 900), &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << suffix;
    const QByteArray bytes = f.readAll();
    EXPECT_GT(bytes.size(), 1000) << suffix;
    if (QString(suffix) == "svg") {
      EXPECT_TRUE(bytes.contains("<svg"));
      EXPECT_TRUE(bytes.contains("Sand, 0 to 6 m"));
    }
    if (QString(suffix) == "pdf") {
      EXPECT_TRUE(bytes.startsWith("%PDF"));
    }
    if (QString(suffix) == "png") {
      EXPECT_EQ(QImage(path).size(), QSize(1200, 900));
    }
  }
}

TEST(OverviewDrawing, AFileThatCannotBeWrittenIsReported) {
  OverviewProject p;
  p.OpenExample("layered_sand_clay_rock.rv5d");
  const QString path = QString::fromStdString((p.dir / "missing" / "overview.png").string());
  QString error;
  EXPECT_FALSE(SaveOverview(BuildOverview(p.data), path, QSize(400, 300), &error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
}

}  // namespace
}  // namespace ramvex

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
