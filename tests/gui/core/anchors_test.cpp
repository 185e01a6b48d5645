// The tieback check: the horizontal force per tieback from the report's
// force per station (times spacing over the width Wa), the axial force
// along the tendon (over the cosine of its angle) and the tendon's capacity
// (area x strength x factor), each against hand-worked numbers in US and SI
// units; the axial force of the tieback example against the engine's own
// force per tieback; and each tieback's verdict flipping from pass to fail
// as its capacity crosses its force.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Anchors.h"
#include "DefinedTables.h"
#include "Envelope.h"
#include "ProgramData.h"
#include "Verdict.h"
#include "example_project.h"
#include "golden.h"
#include "golden_summary.h"
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

TEST(Anchors, ForcesAndCapacitiesAgreeWithHandWorkedNumbers) {
  // Horizontal per tieback = H_station x s / Wa; axial = horizontal / cos a.
  struct TCase {
    const char* Name;
    int Units;
    double HorizontalPerStation;
    TAnchorData Anchor;  // area, angle, spacing, Wa
    double Horizontal, Axial;
  };
  const TCase cases[] = {
      // 10 kips x 96 in / 12 in = 80 kips; 80 / cos 15 deg = 80 / 0.965925826 = 82.8221 kips.
      {"US, 8 ft spacing at 15 deg", 1, 10, {1.5, 15, 8, 12}, 80, 82.82209},
      // 2.794 kips x 96 / 12 = 22.352 kips; / 0.965925826 = 23.14049 kips.
      {"US, the tieback example", 1, -2.794, {1.5, 15, 8, 12}, -22.352, -23.14049},
      // A continuous row: spacing equal to Wa (1 ft = 12 in), horizontal anchor.
      {"US, horizontal, spacing Wa", 1, 7.5, {1, 0, 1, 12}, 7.5, 7.5},
      // 150 kN x 2.5 m / 1 m = 375 kN; 375 / cos 20 deg = 375 / 0.939692621 = 399.0667 kN.
      {"SI, 2.5 m spacing at 20 deg", 2, 150, {700, 20, 2.5, 1}, 375, 399.0667},
      // 40 kN x 3 m / 0.5 m = 240 kN; 240 / cos 45 deg = 240 x 1.414213562 = 339.4113 kN.
      {"SI, 45 deg, Wa 0.5 m", 2, 40, {500, 45, 3, 0.5}, 240, 339.4113},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TAnchorForce f = AnchorForceOf(c.HorizontalPerStation, c.Anchor, c.Units);
    EXPECT_NEAR(f.Horizontal, c.Horizontal, 1e-9 * std::fabs(c.Horizontal));
    EXPECT_NEAR(f.Axial, c.Axial, 1e-6 * std::fabs(c.Axial));
  }

  struct TCapacity {
    const char* Name;
    int Units;
    double Area;          // in^2 or mm^2
    double StrengthKPa;   // as the criteria hold it
    double Factor;
    double Expected;      // kips or kN
  };
  const double ksi = 6894.757293168361;  // kN/m^2: 4.4482216152605 kN / 0.0254^2 m^2 / 1000
  const TCapacity capacities[] = {
      // Five 0.6 in strands, 0.217 in^2 each: 1.085 x 270 x 0.6 = 175.77 kips.
      {"US strands, 0.6 f_pu", 1, 1.085, 270 * ksi, 0.6, 175.77},
      // A 1.5 in^2 bar, yield 150 ksi x 0.6 = 135 kips.
      {"US bar on yield", 1, 1.5, 150 * ksi, 0.6, 135},
      // Five 140 mm^2 strands: 700 mm^2 x 1860 MPa x 0.6 = 781.2 kN.
      {"SI strands, 0.6 f_pu", 2, 700, 1860000, 0.6, 781.2},
      // 804 mm^2 bar x 500 MPa x 0.8 = 321.6 kN.
      {"SI bar, factor 0.8", 2, 804, 500000, 0.8, 321.6},
  };
  for (const TCapacity& c : capacities) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR(TendonCapacity(c.Area, c.StrengthKPa, c.Factor, c.Units), c.Expected, 1e-9 * c.Expected);
  }
}

using TiebackProject = test::ExampleProjectTest;

// The tieback example: 1.5 in^2 at 15 deg, spacing 8 ft, Wa = 12 in.
TEST_F(TiebackProject, TheAxialForceIsTheEnginesForcePerTieback) {
  Open("tieback.rv5d");
  const auto anchors = AnchorDataOf(project);
  ASSERT_EQ(anchors.size(), 1u);
  ASSERT_EQ(anchors[0].size(), 1u);
  EXPECT_EQ(anchors[0][0].Area, 1.5);
  EXPECT_EQ(anchors[0][0].Angle, 15);
  EXPECT_EQ(anchors[0][0].Spacing, 8);
  EXPECT_EQ(anchors[0][0].ActiveWidth, 12);
  const TResultsSummary s = test::GoldenSummary("tieback");
  const std::vector<TAnchorResult> r = AnchorResults(s, anchors, TDesignCriteria{});
  ASSERT_EQ(r.size(), 1u);
  // The report writes four significant digits: 2794 lbs per station,
  // 23140 lbs per tieback.
  EXPECT_NEAR(std::fabs(r[0].Force.Horizontal), 22.352, 1e-9);
  EXPECT_NEAR(r[0].Force.Axial, s.Problems[0].Tiebacks[0].Force, 0.0005 * std::fabs(r[0].Force.Axial));
  const TTextTable t = AnchorTable(r, s.Labels);
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_EQ(t.Rows[0][1], "T1");
  EXPECT_EQ(t.Rows[0][6], "-23.14");
}

TEST_F(TiebackProject, EachTiebacksVerdictFlipsAsTheTendonCapacityCrossesItsForce) {
  Open("tieback.rv5d");
  const TResultsSummary s = test::GoldenSummary("tieback");
  const auto anchors = AnchorDataOf(project);
  const double axial = std::fabs(AnchorResults(s, anchors, TDesignCriteria{})[0].Force.Axial);  // kips
  const double ksi = 6894.757293168361;
  for (const double margin : {1.001, 0.999}) {
    TDesignCriteria c;
    c.TiebackBasis = TTiebackCapacity::Tendon;
    c.TendonFactor = 0.6;
    // 1.5 in^2 x strength x 0.6 = axial x margin.
    c.TendonStrength = axial * margin / (1.5 * 0.6) * ksi;
    const TVerdict v = VerdictOf(c, s, EnvelopeOf(s), TEmbedmentReport{}, 15, nullptr, anchors);
    ASSERT_EQ(v.Checks.size(), 5u);
    const TCheck& t = v.Checks[4];
    EXPECT_EQ(t.Name, "Tieback T1");
    EXPECT_EQ(t.State, margin > 1 ? TCheckState::Pass : TCheckState::Fail);
    EXPECT_NEAR(t.Utilisation, 1 / margin, 1e-9);
    EXPECT_NE(t.Demand.find("kips axial"), std::string::npos) << t.Demand;
    EXPECT_EQ(t.Note, s.Problems[0].Name + " at 5 ft");
  }
  // The tendon basis without a strength, and the entered basis without a
  // capacity, make no check.
  TDesignCriteria none;
  none.TiebackBasis = TTiebackCapacity::Tendon;
  EXPECT_EQ(VerdictOf(none, s, EnvelopeOf(s), TEmbedmentReport{}, 15, nullptr, anchors).Checks[4].Note,
            "no tendon strength set");
  EXPECT_EQ(VerdictOf(TDesignCriteria{}, s, EnvelopeOf(s), TEmbedmentReport{}, 15, nullptr, anchors).Checks[4].State,
            TCheckState::NotChecked);
}

// Two tiebacks over two problems, SI: each tieback is its own check, taken
// where it comes nearest to its capacity.
TEST(Anchors, EveryTiebackIsACheckOfItsOwnInSIUnits) {
  TResultsSummary s;
  s.Units = 2;
  s.Labels = SummaryUnits(2);
  s.ReportRead = s.RunClosed = true;
  TProblemSummary stage1, stage2;
  stage1.Name = "Stage 1";
  stage2.Name = "Stage 2";
  stage1.Outcome = stage2.Outcome = TOutcome::Closed;
  // Per station (Wa = 1 m): T1 150 kN, T2 90 kN in stage 2.
  stage1.Tiebacks = {{1, 2.0, 0, 100}};
  stage2.Tiebacks = {{1, 2.0, 0, 150}, {2, 5.0, 0, 90}};
  s.Problems = {stage1, stage2};
  // 700 mm^2 strands at 20 deg, spacing 2.5 m; 200 mm^2 at 30 deg, 2 m.
  const std::vector<std::vector<TAnchorData>> anchors = {{{700, 20, 2.5, 1}},
                                                         {{700, 20, 2.5, 1}, {200, 30, 2, 1}}};
  // T1 in stage 2: 150 x 2.5 / cos 20 = 399.0667 kN; T2: 90 x 2 / cos 30 = 207.8461 kN.
  TDesignCriteria c;
  c.TiebackBasis = TTiebackCapacity::Tendon;
  c.TendonStrength = 1860000;  // 1860 MPa
  c.TendonFactor = 0.6;        // T1: 781.2 kN; T2: 200 x 1.86 x 0.6 = 223.2 kN
  TVerdict v = VerdictOf(c, s, EnvelopeOf(s), TEmbedmentReport{}, 6, nullptr, anchors);
  ASSERT_EQ(v.Checks.size(), 6u);
  EXPECT_EQ(v.Checks[4].Name, "Tieback T1");
  EXPECT_EQ(v.Checks[5].Name, "Tieback T2");
  EXPECT_NEAR(v.Checks[4].Utilisation, 399.0667 / 781.2, 1e-6);
  EXPECT_EQ(v.Checks[4].Note, "Stage 2 at 2 m");
  EXPECT_NEAR(v.Checks[5].Utilisation, 207.8461 / 223.2, 1e-6);
  EXPECT_TRUE(v.Pass());
  EXPECT_EQ(v.Checks[4].Demand, "399.1 kN axial");
  EXPECT_EQ(v.Checks[4].Capacity, "781.2 kN");
  // T2 fails when its capacity falls just below its force; T1, with 3.5
  // times the area and not twice the force, still passes.
  c.TendonStrength = 207.8461 * 0.999 / (200e-6 * 0.6);
  v = VerdictOf(c, s, EnvelopeOf(s), TEmbedmentReport{}, 6, nullptr, anchors);
  EXPECT_EQ(v.Checks[5].State, TCheckState::Fail);
  EXPECT_EQ(v.Checks[4].State, TCheckState::Pass);
  EXPECT_FALSE(v.Pass());
  c.TendonStrength = 207.8461 * 1.001 / (200e-6 * 0.6);
  EXPECT_TRUE(VerdictOf(c, s, EnvelopeOf(s), TEmbedmentReport{}, 6, nullptr, anchors).Pass());
  // An entered capacity per tieback applies to both.
  TDesignCriteria entered;
  entered.TiebackCapacity = 300;
  v = VerdictOf(entered, s, EnvelopeOf(s), TEmbedmentReport{}, 6, nullptr, anchors);
  EXPECT_EQ(v.Checks[4].State, TCheckState::Fail);
  EXPECT_EQ(v.Checks[5].State, TCheckState::Pass);
}

// ramvex-run --check: the row of the tieback in the verdict and the table
// of its forces; a tendon too weak for the force fails the run's checks.
TEST(Anchors, TheRunnerChecksTheTendon) {
  test::ScratchDir scratch;
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "tieback.rv5d", scratch.path() / "tieback.rv5d");
  // 1.5 in^2 x 270 ksi x 0.6 = 243 kips against 23.14 kips.
  std::ofstream(scratch.path() / "tieback.rv5c")
      << "RAMVEX design criteria 1\ntieback capacity from = tendon\ntendon strength = 270 ksi\n";
  test::RunResult r = test::RunRunner(scratch.path(), "--check tieback.rv5d");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Tieback T1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("243 kips"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Tiebacks: forces per tieback"), std::string::npos) << r.out;
  // 1.5 x 25 x 0.6 = 22.5 kips: below the force.
  std::ofstream(scratch.path() / "tieback.rv5c")
      << "RAMVEX design criteria 1\ntieback capacity from = tendon\ntendon strength = 25 ksi\n";
  r = test::RunRunner(scratch.path(), "--check tieback.rv5d");
  EXPECT_EQ(r.status, 8) << r.out << r.err;
  EXPECT_NE(r.out.find("22.5 kips"), std::string::npos) << r.out;
}

TEST(AnchorCriteria, TheTendonLinesReadBackAndOlderFilesTakeTheDefaults) {
  TDesignCriteria c;
  c.TiebackBasis = TTiebackCapacity::Tendon;
  c.TendonStrength = 1860000;
  c.TendonFactor = 0.65;
  c.TiebackCapacity = 300;
  const std::string text = DesignCriteriaText(c);
  EXPECT_EQ(ParseDesignCriteria(text), c);
  // The tendon lines stand at the end of the file.
  const std::string tendon =
      "tieback capacity from = tendon\ntendon strength = 1860000 kPa\ntendon strength factor = 0.65\n";
  ASSERT_GE(text.size(), tendon.size());
  EXPECT_EQ(text.substr(text.size() - tendon.size()), tendon)
      << text;
  c.TendonStrength = 0.1 + 0.2;  // no short decimal form
  EXPECT_EQ(ParseDesignCriteria(DesignCriteriaText(c)), c);

  // A file of the first version, without the tendon lines.
  const TDesignCriteria old = ParseDesignCriteria(
      "RAMVEX design criteria 1\npassive factor = 1.5\ndeflection limit = none\nmoment capacity = 0 kN-m\n"
      "tieback capacity = 250 kN\n");
  EXPECT_EQ(old.TiebackBasis, TTiebackCapacity::Entered);
  EXPECT_EQ(old.TendonStrength, 0);
  EXPECT_EQ(old.TendonFactor, 0.6);
  EXPECT_EQ(old.TiebackCapacity, 250);

  // Every stress unit, into kN/m^2: 270 ksi = 270 x 6894.757 kPa.
  const struct {
    const char* Value;
    double KPa;
  } units[] = {{"1860 MPa", 1860000}, {"270 ksi", 270 * 6894.757293168361}, {"60000 psi", 60 * 6894.757293168361},
               {"500000 kPa", 500000}, {"500000 kN/m2", 500000}};
  for (const auto& u : units) {
    const TDesignCriteria r =
        ParseDesignCriteria(std::string("RAMVEX design criteria 1\ntendon strength = ") + u.Value + "\n");
    EXPECT_NEAR(r.TendonStrength, u.KPa, 1e-9 * u.KPa) << u.Value;
  }
}

TEST(AnchorCriteria, TheWindowShowsTheStrengthInKsiOrMPa) {
  TDesignCriteria c;
  c.TiebackBasis = TTiebackCapacity::Tendon;
  c.TendonStrength = 270 * 6894.757293168361;
  c.TendonFactor = 0.7;
  const TCriteriaEntry us = CriteriaEntry(c, 1);
  EXPECT_NEAR(us.TendonStrength, 270, 1e-9);
  EXPECT_EQ(us.TendonFactor, 0.7);
  EXPECT_EQ(us.TiebackBasis, TTiebackCapacity::Tendon);
  const TCriteriaEntry si = CriteriaEntry(c, 2);
  EXPECT_NEAR(si.TendonStrength, 1861.5844691554975, 1e-9);  // 270 x 6.894757 MPa
  for (int units : {1, 2}) {
    const TDesignCriteria back = CriteriaOfEntry(CriteriaEntry(c, units), units, c);
    EXPECT_NEAR(back.TendonStrength, c.TendonStrength, 1e-9);
    EXPECT_EQ(back.TendonFactor, c.TendonFactor);
    EXPECT_EQ(back.TiebackBasis, c.TiebackBasis);
  }
  EXPECT_EQ(DescribeCriteriaChange(DesignCriteriaText(TDesignCriteria{}), DesignCriteriaText(c)),
            "Design criteria: tieback capacity from");
}

}  // namespace
}  // namespace ramvex
