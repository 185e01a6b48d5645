// The structural utilisation graph from the stations of a check: three
// curves along the wall at the stations' depths and the limit 1.0 over the
// same depths, named for the legend.
#include <gtest/gtest.h>

#include "UtilisationGraph.h"

namespace ramvex {
namespace {

constexpr TCurveList P1 = TCurveList::Panel1;

TEST(UtilisationGraph, ThreeCurvesAlongTheWallAndTheLimitOverTheSameDepths) {
  std::vector<TStationCheck> stations;
  for (int i = 0; i <= 4; ++i) {
    TStationCheck s;
    s.Depth = 2.5 * i;
    s.Bending = 0.1 * i;
    s.ShearUse = 0.05 * i;
    s.Interaction = 0.2 * i;
    stations.push_back(s);
  }
  TGraphPlot g;
  FillUtilisation(g, stations, "Stage: 2");
  ASSERT_EQ(g.CurveCount(), 4);
  EXPECT_TRUE(g.HasData());
  for (int i = 0; i <= 4; ++i) {
    const TStationCheck& s = stations[static_cast<size_t>(i)];
    EXPECT_EQ(g.Point(P1, 0, i), (TFloatPoint{s.Bending, 2.5L * i}));
    EXPECT_EQ(g.Point(P1, 1, i), (TFloatPoint{s.ShearUse, 2.5L * i}));
    EXPECT_EQ(g.Point(P1, 2, i), (TFloatPoint{s.Interaction, 2.5L * i}));
  }
  EXPECT_EQ(g.Curve(P1, 3).Points, (std::vector<TFloatPoint>{{1, 0}, {1, 10}}));
  // The axis reaches past the limit, which stands clear of the frame; a
  // curve beyond it widens the axis as usual.
  EXPECT_EQ(ComputeScales(g)[0].X, RoundScale(0, 1.1L));
  EXPECT_GT(ComputeScales(g)[0].X.Max, 1);
  g.Point(P1, 2, 4).X = 2.4L;
  EXPECT_EQ(ComputeScales(g)[0].X, RoundScale(0, 2.4L));
  EXPECT_EQ(g.Curve(P1, 0).LegendText(), "Stage: 2, Bending");
  EXPECT_EQ(g.Curve(P1, 3).LegendText(), "Stage: 2, Limit 1.0");
  // Refilled from nothing, the graph is empty and its command closed.
  FillUtilisation(g, {});
  EXPECT_EQ(g.CurveCount(), 0);
  EXPECT_FALSE(g.HasData());
}

TEST(UtilisationGraph, ASectionIsChosenForTheWallOrForARow) {
  TDesignCriteria c;
  EXPECT_FALSE(SectionChosen(c));
  c.RowSections[2] = {};
  EXPECT_FALSE(SectionChosen(c));
  c.RowSections[2] = {"PU 18", "S355GP"};
  EXPECT_TRUE(SectionChosen(c));
  c.RowSections.clear();
  c.WallSection = {"AZ 18-700", ""};
  EXPECT_TRUE(SectionChosen(c));
}

}  // namespace
}  // namespace ramvex
