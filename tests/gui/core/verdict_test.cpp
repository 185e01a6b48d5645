// The design criteria file and the verdict: the file reads back what was
// written and names the line of a fault; each check flips from pass to fail
// as its demand crosses the capacity the criteria give (a table of cases
// around the tieback example's own results); the runner's --check prints the
// verdict and exits 8 when a check fails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "DesignCriteria.h"
#include "Envelope.h"
#include "Verdict.h"
#include "golden.h"
#include "golden_summary.h"
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

using test::GoldenSummary;

TEST(DesignCriteria, TheFileReadsBackWhatWasWritten) {
  TDesignCriteria c;
  EXPECT_EQ(ParseDesignCriteria(DesignCriteriaText(c)), c);
  c.PassiveFactor = 2;
  c.DeflectionKind = TDeflectionLimit::ExcavationRatio;
  c.Deflection = 150;
  c.MomentCapacity = 412.5;
  c.TiebackCapacity = 0.1 + 0.2;  // a value without a short decimal form
  EXPECT_EQ(ParseDesignCriteria(DesignCriteriaText(c)), c);
  c.DeflectionKind = TDeflectionLimit::Absolute;
  c.Deflection = 0.025;
  EXPECT_EQ(ParseDesignCriteria(DesignCriteriaText(c)), c);
}

// Lines this version does not read (a later version's, a design to a
// code's partial factors) are kept and written back by the next save.
TEST(DesignCriteria, LinesOfOtherReadersAreKeptForTheNextSave) {
  const std::string text =
      "RAMVEX design criteria 1\n"
      "passive factor = 2\n"
      "factor DA1-2 tan phi = 1.3\n"
      "# a comment goes\n"
      "a later name = 7 units\n";
  const TDesignCriteria c = ParseDesignCriteria(text);
  EXPECT_EQ(c.OtherLines, (std::vector<std::string>{"factor DA1-2 tan phi = 1.3", "a later name = 7 units"}));
  const std::string written = DesignCriteriaText(c);
  EXPECT_NE(written.find("\nfactor DA1-2 tan phi = 1.3\na later name = 7 units\n"), std::string::npos) << written;
  EXPECT_EQ(ParseDesignCriteria(written), c);
}

TEST(DesignCriteria, UnitsAreConvertedToTheirSIValues) {
  const TDesignCriteria c = ParseDesignCriteria(
      "RAMVEX design criteria 1\n"
      "# comments and names of later versions are passed over\n"
      "deflection limit = 1 in\n"
      "moment capacity = 100 in-kips\n"
      "tieback capacity = 10 kips\n"
      "bending class = 2\n");
  EXPECT_EQ(c.DeflectionKind, TDeflectionLimit::Absolute);
  EXPECT_NEAR(c.Deflection, 0.0254, 1e-15);
  EXPECT_NEAR(c.MomentCapacity, 100 * 4.4482216152605 * 0.0254, 1e-12);  // kip = 4.448 kN, in = 0.0254 m
  EXPECT_NEAR(c.TiebackCapacity, 44.482216152605, 1e-12);
  EXPECT_EQ(c.PassiveFactor, 1.5);
}

TEST(DesignCriteria, TheWindowShowsAndTakesTheProjectsUnits) {
  TDesignCriteria c;
  c.DeflectionKind = TDeflectionLimit::Absolute;
  c.Deflection = 0.0254;                      // 1 in, 25.4 mm
  c.MomentCapacity = 10 * kKNmPerInchKip;     // 10 in-kips
  c.TiebackCapacity = 2 * kKNPerKip;          // 2 kips
  const TCriteriaEntry us = CriteriaEntry(c, 1);
  EXPECT_NEAR(us.Deflection, 1, 1e-12);
  EXPECT_NEAR(us.MomentCapacity, 10, 1e-12);
  EXPECT_NEAR(us.TiebackCapacity, 2, 1e-12);
  const TCriteriaEntry si = CriteriaEntry(c, 2);
  EXPECT_NEAR(si.Deflection, 25.4, 1e-12);
  EXPECT_NEAR(si.MomentCapacity, 1.129848290276167, 1e-12);
  EXPECT_NEAR(si.TiebackCapacity, 8.896443230521, 1e-12);
  for (int units : {1, 2}) {
    const TDesignCriteria back = CriteriaOfEntry(CriteriaEntry(c, units), units, c);
    EXPECT_NEAR(back.Deflection, c.Deflection, 1e-15);
    EXPECT_NEAR(back.MomentCapacity, c.MomentCapacity, 1e-12);
    EXPECT_NEAR(back.TiebackCapacity, c.TiebackCapacity, 1e-12);
    EXPECT_EQ(back.DeflectionKind, c.DeflectionKind);
  }
  // H/n stands as it is; a limit of 0 is no limit.
  TCriteriaEntry e;
  e.DeflectionKind = TDeflectionLimit::ExcavationRatio;
  e.Deflection = 200;
  EXPECT_EQ(CriteriaOfEntry(e, 1, {}).Deflection, 200);
  e.Deflection = 0;
  EXPECT_EQ(CriteriaOfEntry(e, 2, {}).DeflectionKind, TDeflectionLimit::None);
}

TEST(DesignCriteria, AFaultNamesItsLine) {
  const struct {
    const char* Text;
    const char* Words;
  } cases[] = {
      {"design 1\n", "line 1"},
      {"RAMVEX design criteria 1\npassive factor = 0.8\n", "line 2: the passive factor must be 1 or more"},
      {"RAMVEX design criteria 1\n\nmoment capacity = 10 N\n", "line 3: the unit of the moment capacity"},
      {"RAMVEX design criteria 1\ntieback capacity = -3 kN\n", "line 2: the tieback capacity must be a number"},
      {"RAMVEX design criteria 1\ndeflection limit = H/0\n", "line 2: H/n needs n greater than 0"},
      {"RAMVEX design criteria 1\nwhat\n", "line 2: expected \"name = value\""},
      {"RAMVEX design criteria 1\ndeflection limit = 1e999 m\n", "line 2: the deflection limit must be a number"},
      // The tendon lines.
      {"RAMVEX design criteria 1\ntieback capacity from = strand\n",
       "line 2: the tieback capacity comes from \"entered\" or \"tendon\", not \"strand\""},
      {"RAMVEX design criteria 1\n\ntendon strength = 1860 N/mm2\n",
       "line 3: the unit of the tendon strength must be one of kPa, kN/m2, MPa, ksi, psi"},
      {"RAMVEX design criteria 1\ntendon strength = -5 MPa\n", "line 2: the tendon strength must be a number"},
      {"RAMVEX design criteria 1\ntendon strength = high\n", "line 2: the tendon strength must be a number"},
      {"RAMVEX design criteria 1\ntendon strength factor = 0\n",
       "line 2: the tendon strength factor must be greater than 0 and at most 1"},
      {"RAMVEX design criteria 1\ntendon strength factor = 1.2\n",
       "line 2: the tendon strength factor must be greater than 0 and at most 1, not 1.2"},
      {"RAMVEX design criteria 1\ntendon strength factor = six tenths\n",
       "line 2: the tendon strength factor must be a number"},
  };
  for (const auto& c : cases) {
    try {
      ParseDesignCriteria(c.Text);
      ADD_FAILURE() << "read: " << c.Text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.Words), std::string::npos) << e.what();
    }
  }
}

// The tieback example: largest moment 98.07 in-kips, tieback force 23.14
// kips, largest deflection 0.08368 in, excavation 15 ft.
TEST(Verdict, TheDeflectionLimitInTheResultsUnits) {
  TDesignCriteria c;
  EXPECT_EQ(DeflectionLimitOf(c, 1, 12), -1);
  // H/200 of a 12 ft excavation: 144 in / 200.
  c.DeflectionKind = TDeflectionLimit::ExcavationRatio;
  c.Deflection = 200;
  EXPECT_DOUBLE_EQ(DeflectionLimitOf(c, 1, 12), 0.72);
  EXPECT_DOUBLE_EQ(DeflectionLimitOf(c, 2, 6), 0.03);
  // 0.0254 m is one inch.
  c.DeflectionKind = TDeflectionLimit::Absolute;
  c.Deflection = 0.0254;
  EXPECT_NEAR(DeflectionLimitOf(c, 1, 12), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(DeflectionLimitOf(c, 2, 6), 0.0254);
  EXPECT_NEAR(CriteriaToResults(1).Moment * kKNmPerInchKip, 1.0, 1e-12);
  EXPECT_NEAR(CriteriaToResults(1).Force * kKNPerKip, 1.0, 1e-12);
}

TEST(Verdict, EachCheckFlipsAsItsDemandCrossesTheCapacity) {
  const TResultsSummary s = GoldenSummary("tieback");
  const TEnvelope e = EnvelopeOf(s);
  ASSERT_TRUE(e.Moment.Valid);
  const double moment = std::fabs(e.Moment.Value);       // in-kips
  const double deflection = std::fabs(e.Deflection.Value);  // in
  double force = 0;
  for (const TTiebackForce& t : s.Problems[0].Tiebacks) force = std::max(force, std::fabs(t.Force));
  ASSERT_GT(force, 0);
  const double inKip = 0.1129848290276167, kip = 4.4482216152605;

  struct TCase {
    const char* Name;
    TDesignCriteria Criteria;
    size_t Check;
    TCheckState Expected;
  };
  auto with = [](auto change) {
    TDesignCriteria c;
    change(c);
    return c;
  };
  const TCase cases[] = {
      {"moment within", with([&](TDesignCriteria& c) { c.MomentCapacity = moment * 1.001 * inKip; }), 3,
       TCheckState::Pass},
      {"moment beyond", with([&](TDesignCriteria& c) { c.MomentCapacity = moment * 0.999 * inKip; }), 3,
       TCheckState::Fail},
      {"no moment capacity", TDesignCriteria{}, 3, TCheckState::NotChecked},
      {"tieback within", with([&](TDesignCriteria& c) { c.TiebackCapacity = force * 1.001 * kip; }), 4,
       TCheckState::Pass},
      {"tieback beyond", with([&](TDesignCriteria& c) { c.TiebackCapacity = force * 0.999 * kip; }), 4,
       TCheckState::Fail},
      {"deflection within", with([&](TDesignCriteria& c) {
         c.DeflectionKind = TDeflectionLimit::Absolute;
         c.Deflection = deflection * 1.001 * 0.0254;
       }),
       2, TCheckState::Pass},
      {"deflection beyond", with([&](TDesignCriteria& c) {
         c.DeflectionKind = TDeflectionLimit::Absolute;
         c.Deflection = deflection * 0.999 * 0.0254;
       }),
       2, TCheckState::Fail},
      // H/n with H = 15 ft = 180 in: the limit is 180/n inches.
      {"H/n within", with([&](TDesignCriteria& c) {
         c.DeflectionKind = TDeflectionLimit::ExcavationRatio;
         c.Deflection = 180 / (deflection * 1.001);
       }),
       2, TCheckState::Pass},
      {"H/n beyond", with([&](TDesignCriteria& c) {
         c.DeflectionKind = TDeflectionLimit::ExcavationRatio;
         c.Deflection = 180 / (deflection * 0.999);
       }),
       2, TCheckState::Fail},
  };
  const TEmbedmentReport noLayers{};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TVerdict v = VerdictOf(c.Criteria, s, e, noLayers, 15);
    ASSERT_EQ(v.Checks.size(), 5u);
    EXPECT_EQ(v.Checks[0].State, TCheckState::Pass);       // the p-y analysis closed
    EXPECT_EQ(v.Checks[1].State, TCheckState::NotChecked);  // no soil layers
    EXPECT_EQ(v.Checks[c.Check].State, c.Expected);
    EXPECT_EQ(v.Pass(), c.Expected != TCheckState::Fail);
    if (c.Expected != TCheckState::NotChecked) {
      EXPECT_NEAR(v.Checks[c.Check].Utilisation, 1, 0.0011);
    }
  }
}

TEST(Verdict, TheEmbedmentReachesTheFactorAskedOrFails) {
  const TResultsSummary s = GoldenSummary("tieback");
  TEmbedmentReport embedment;
  embedment.Result.Valid = true;
  embedment.Result.AchievedFactor = 2.0;
  TDesignCriteria c;
  c.PassiveFactor = 1.9;
  EXPECT_EQ(VerdictOf(c, s, EnvelopeOf(s), embedment, 15).Checks[1].State, TCheckState::Pass);
  c.PassiveFactor = 2.1;
  const TVerdict v = VerdictOf(c, s, EnvelopeOf(s), embedment, 15);
  EXPECT_EQ(v.Checks[1].State, TCheckState::Fail);
  EXPECT_NEAR(v.Checks[1].Utilisation, 1.05, 1e-12);
  EXPECT_FALSE(v.Pass());
  // A wall that cannot stand at any factor of 1 or more fails.
  embedment.Result.AchievedFactor.reset();
  embedment.Result.AchievedMessage = "The wall cannot stand";
  EXPECT_EQ(VerdictOf(TDesignCriteria{}, s, EnvelopeOf(s), embedment, 15).Checks[1].State, TCheckState::Fail);
}

TEST(Verdict, AProblemThatDidNotCloseFailsTheAnalysisCheck) {
  TResultsSummary s = GoldenSummary("three_stages");
  s.Problems[1].Outcome = TOutcome::NotClosed;
  const TVerdict v = VerdictOf(TDesignCriteria{}, s, EnvelopeOf(s), TEmbedmentReport{}, 20);
  EXPECT_EQ(v.Checks[0].State, TCheckState::Fail);
  EXPECT_NE(v.Checks[0].Note.find(s.Problems[1].Name), std::string::npos) << v.Checks[0].Note;
  const TTextTable t = VerdictTable(v);
  EXPECT_EQ(t.Rows[0][4], "FAIL");
}

TEST(Verdict, TheRunnerPrintsTheVerdictAndExitsEightWhenACheckFails) {
  test::ScratchDir scratch;
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "tieback.rv5d", scratch.path() / "tieback.rv5d");
  test::RunResult r = test::RunRunner(scratch.path(), "--check tieback.rv5d");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Design checks (criteria: the defaults)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Verdict: the wall passes every check made."), std::string::npos) << r.out;

  std::ofstream(scratch.path() / "tieback.rv5c") << "RAMVEX design criteria 1\nmoment capacity = 50 in-kips\n";
  r = test::RunRunner(scratch.path(), "--check tieback.rv5d");
  EXPECT_EQ(r.status, 8) << r.err;
  EXPECT_NE(r.out.find("Verdict: the wall FAILS a check."), std::string::npos) << r.out;

  std::ofstream(scratch.path() / "tieback.rv5c") << "RAMVEX design criteria 1\nmoment capacity = fifty\n";
  r = test::RunRunner(scratch.path(), "--check tieback.rv5d");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("tieback.rv5c does not read, line 2"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ramvex
