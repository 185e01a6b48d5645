#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ProgramData.h"
#include "RunChecks.h"

namespace ramvex {
namespace {

struct RunChecks : ::testing::Test {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};

  // A project the engine can analyse: 80 increments of 6 in, one soil
  // layer down to 10 ft, the widths set.
  void SetUp() override {
    project.NewProject();
    project.IncrementCount = 80;
    project.IncrementLength = 6;
    project.ActiveWidth = 12;
    project.PYWidth = 12;
    project.Tables().NewSoil->Column(kLayerBottom)->SetFloat(0, 10);
  }
  void Section(int row, int from, int to, long double ei = 1e9L) {
    TGridTable& t = *project.Tables().PileSect;
    if (t.RowCount() <= row) t.SetRowCount(row + 1);
    t.Column(0)->SetInt(row, from);
    t.Column(1)->SetInt(row, to);
    t.Column(kStiffnessEI)->SetFloat(row, ei);
  }
  void Layer(int row, int type, long double angle) {
    TGridTable& soil = *project.Tables().NewSoil;
    if (soil.RowCount() <= row) soil.SetRowCount(row + 1);
    soil.Column(0)->SetInt(row, type);
    soil.Column(1)->SetFloat(row, 10.0L * (row + 1));
    TGridTable* p = soil.Nested(2, row);
    ASSERT_NE(p, nullptr);
    p->Column(1)->SetFloat(0, angle);
  }
};

TEST_F(RunChecks, WallStiffnessNodesBeyondTheWall) {
  Section(0, 0, 40);
  Section(1, 41, 80);
  EXPECT_EQ(CheckProject(project), std::nullopt);

  Section(1, 81, 90);  // From is checked before To
  EXPECT_EQ(CheckProject(project),
            "Initial Node, 81 in row 2 of Wall Stiffness definition\n"
            "is greater than number of nodes defined, 80.\n"
            "Please check on Wall Properties Windows and Wall Stiffness Table");
  Section(1, 41, 85);
  EXPECT_EQ(CheckProject(project),
            "End Node, 85 in row 2 of Wall Stiffness definition\n"
            "is greater than number of nodes defined, 80.\n"
            "Please check on Wall Properties Windows and Wall Stiffness Table");
}

TEST_F(RunChecks, BackfillSteeperThanTheFrictionAngle) {
  Section(0, 0, 80);
  project.BackfillSlope = 35;
  Layer(0, kSoftClay, 0);  // clays have no friction angle to compare
  Layer(1, kSand, 30);
  EXPECT_EQ(CheckProject(project),
            "Slope of the Backfill: 35 deg.\nis greater than friction angle, 30 deg.,\nin layer 2\n"
            "Please check on Wall Configuration and Soil Layers Windows");
  Layer(1, kSilt, 27.5L);
  EXPECT_EQ(CheckProject(project),
            "Slope of the Backfill: 35\nis greater than friction angle, 27.5,\nin layer 2\nPlease check Soil Layers");
  Layer(1, kSand, 35);  // equal is allowed
  EXPECT_EQ(CheckProject(project), std::nullopt);
  project.BackfillSlope = 0;
  Layer(1, kSand, 10);
  EXPECT_EQ(CheckProject(project), std::nullopt);
}

TEST_F(RunChecks, StiffnessIsCheckedBeforeTheSlope) {
  Section(0, 0, 81);
  project.BackfillSlope = 35;
  Layer(0, kSand, 30);
  ASSERT_TRUE(CheckProject(project).has_value());
  EXPECT_EQ(CheckProject(project)->rfind("End Node, 81", 0), 0u);
}

// Broken projects, one fault each, and the message naming what to fix.
TEST_F(RunChecks, EachFaultIsNamedWithWhatToFix) {
  struct Case {
    const char* name;
    std::function<void(TProgramData&)> breakIt;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no increments", [](TProgramData& p) { p.IncrementCount = 0; },
       "Increments (nodes) must be between 1 and 300; 0 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"increment length 0", [](TProgramData& p) { p.IncrementLength = 0; },
       "Increment Length must be greater than 0 in; 0 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"increment length too large", [](TProgramData& p) { p.IncrementLength = 1e999L; },
       "Increment Length must be less than or equal to 1E300 in and greater than 0 in; 1E999 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"negative free height (shown in feet)", [](TProgramData& p) { p.FreeHeight = -60; },
       "Free Height of Wall must be between 0 and 1000000 ft; -5 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"no deflection limit", [](TProgramData& p) { p.MaxDeflection = 0; },
       "Maximum Allowable Deflection must be greater than 0 in; 0 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"negative tolerance", [](TProgramData& p) { p.ClosureTolerance = -0.1L; },
       "Deflection Closure Tolerance must be greater than 0 in; -0.1 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"Wa of 0", [](TProgramData& p) { p.ActiveWidth = 0; },
       "Width for Active Earth Press. Calculation, Wa must be greater than 0 in and at most 1200 in; 0 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"Wp of -5", [](TProgramData& p) { p.PYWidth = -5; },
       "Width for Generating p-y Soil Resistance, Wp must be greater than 0 in and at most 120 in; -5 was entered.\n"
       "Please correct it in the Wall Properties or Wall Configuration window."},
      {"no stiffness rows", [](TProgramData& p) { p.Tables().PileSect->SetRowCount(0); },
       "Wall Stiffness has no rows: every node from 0 to 80 needs a flexural stiffness (EI).\n"
       "Add a row from node 0 to node 80 in the Wall Stiffness table (Wall Properties, Enter Section Data)."},
      {"a gap between the rows",
       [](TProgramData& p) {
         TGridTable& t = *p.Tables().PileSect;
         t.SetRowCount(2);
         t.Column(kStiffnessTo)->SetInt(0, 36);
         t.Column(kStiffnessFrom)->SetInt(1, 41);
         t.Column(kStiffnessTo)->SetInt(1, 80);
         t.Column(kStiffnessEI)->SetFloat(1, 1e9L);
       },
       "Wall Stiffness: nodes 37 to 40 lie in no row and would have no flexural stiffness (EI).\n"
       "Extend a row or add one so that the rows cover every node from 0 to 80."},
      {"rows short of the toe", [](TProgramData& p) { p.Tables().PileSect->Column(kStiffnessTo)->SetInt(0, 79); },
       "Wall Stiffness: node 80 lies in no row and would have no flexural stiffness (EI).\n"
       "Extend a row or add one so that the rows cover every node from 0 to 80."},
      {"end before start",
       [](TProgramData& p) {
         p.Tables().PileSect->Column(kStiffnessFrom)->SetInt(0, 20);
         p.Tables().PileSect->Column(kStiffnessTo)->SetInt(0, 10);
       },
       "Wall Stiffness, row 1: the end node 10 lies before the start node 20.\n"
       "Enter an end node at or after the start node."},
      {"EI of 0", [](TProgramData& p) { p.Tables().PileSect->Column(kStiffnessEI)->SetFloat(0, 0); },
       "Wall Stiffness, row 1, column \"Flexural Stiffness (EI)\": must be greater than 0 lbs-in^2; 0 was entered."},
      {"load beyond the toe",
       [](TProgramData& p) {
         p.ApplyConcentratedLoads = true;
         p.Tables().BoundCond->Column(kRangeTo)->SetInt(0, 81);
       },
       "Concentrated Loads on Wall, row 1, column \"To Node No. (End)\": node 81 lies outside the wall, whose nodes "
       "are 0 to 80.\nEnter a node from 0 to 80 or change the increments in Wall Properties."},
      {"spring above the top",
       [](TProgramData& p) {
         p.ApplySprings = true;
         p.Tables().SoilStrength->Column(kRangeTo)->SetInt(0, -1);
       },
       "Lateral Spring and Rotation Spring, row 1, column \"To Node No. (End)\": node -1 lies outside the wall, "
       "whose nodes are 0 to 80.\nEnter a node from 0 to 80 or change the increments in Wall Properties."},
      {"restraint beyond the toe",
       [](TProgramData& p) {
         p.ApplyRestraints = true;
         p.Tables().SoilLayer->Column(kRestraintNode)->SetInt(0, 90);
       },
       "Specify Deflection and Slope on Wall, row 1, column \"Nodal No.\": node 90 lies outside the wall, whose "
       "nodes are 0 to 80.\nEnter a node from 0 to 80 or change the increments in Wall Properties."},
      {"layers not going down",
       [](TProgramData& p) {
         TGridTable& soil = *p.Tables().NewSoil;
         soil.SetRowCount(2);
         soil.Column(kLayerBottom)->SetFloat(0, 10);
         soil.Column(kLayerBottom)->SetFloat(1, 8);
       },
       "Soil Layers, row 2, column \"Depth at Bottom of the Layer\": the layer's bottom, 8, must lie below its top, "
       "10.\nEnter the layers from the top down, each bottom deeper than the one above."},
      {"a layer ending at the top", [](TProgramData& p) { p.Tables().NewSoil->Column(kLayerBottom)->SetFloat(0, 0); },
       "Soil Layers, row 1, column \"Depth at Bottom of the Layer\": the layer's bottom, 0, must lie below its top, "
       "0.\nEnter the layers from the top down, each bottom deeper than the one above."},
      {"negative unit weight read from a file",
       [](TProgramData& p) { p.Tables().NewSoil->Nested(kLayerParameters, 0)->Column(0)->SetFloat(0, -5); },
       "Soil Layers, row 1, Clay, row 1, column \"Total Unit Weight\": must be greater than or equal to 0 "
       "lbs/ft^3; -5 was entered."},
      {"tieback below the toe",
       [](TProgramData& p) {
         p.ApplyTiebacks = true;
         p.Tables().TiebackTable1->Column(kTiebackDepth)->SetFloat(0, 41);
         for (int c : {kTiebackArea, kTiebackModulus, kTiebackFree, kTiebackSpacing}) {
           p.Tables().TiebackTable1->Column(c)->SetFloat(0, 1);
         }
       },
       "Tieback (ground anchor) Table, row 1, column \"Depth from top of wall\": 41 ft lies below the toe of the "
       "wall, 40 ft deep.\nEnter a depth from 0 to 40 ft or lengthen the wall in Wall Properties."},
  };
  Section(0, 0, 80);
  ASSERT_EQ(CheckProject(project), std::nullopt);
  for (const Case& c : cases) {
    auto tables2 = CreateProjectTables();
    TProgramData broken{*tables2};
    broken.NewProject();
    broken.IncrementCount = project.IncrementCount;
    broken.IncrementLength = project.IncrementLength;
    broken.ActiveWidth = project.ActiveWidth;
    broken.PYWidth = project.PYWidth;
    broken.Tables().NewSoil->Column(kLayerBottom)->SetFloat(0, 10);
    broken.Tables().PileSect->Column(kStiffnessTo)->SetInt(0, 80);
    broken.Tables().PileSect->Column(kStiffnessEI)->SetFloat(0, 1e9L);
    ASSERT_EQ(CheckProject(broken), std::nullopt) << c.name;
    c.breakIt(broken);
    EXPECT_EQ(CheckProject(broken), std::optional<std::string>(c.message)) << c.name;
  }
}

// Rows that interpolate to the next one cover the nodes between them; rows
// meeting at a node or following on the next one leave no gap.
TEST_F(RunChecks, InterpolatedAndAdjacentRowsCoverTheWall) {
  Section(0, 0, 10);
  project.Tables().PileSect->Column(kStiffnessKind)->SetInt(0, kInterpolateToNextRow);
  Section(1, 30, 40);
  Section(2, 40, 60);
  Section(3, 61, 80);
  EXPECT_EQ(CheckProject(project), std::nullopt);
  project.Tables().PileSect->Column(kStiffnessKind)->SetInt(0, kConstantOverRange);
  EXPECT_EQ(CheckStiffnessCoverage(project),
            "Wall Stiffness: nodes 11 to 29 lie in no row and would have no flexural stiffness (EI).\n"
            "Extend a row or add one so that the rows cover every node from 0 to 80.");
}

}  // namespace
}  // namespace ramvex
