// The checks of one design situation from a run's results, without a run:
// the effects multiplied by gamma_G when the factors act on them, the
// capacities divided by the resistance factors, and the verdict flipping
// as a capacity crosses the design value.
#include <gtest/gtest.h>

#include <sstream>

#include "CodeVerdict.h"

namespace ramvex {
namespace {

TSituationRun SituationRun(TSituationId id, double moment, double tieback) {
  TSituationRun r;
  r.Situation = SituationOf(id);
  r.Run.Ran = true;
  r.Run.HasResults = true;
  r.Run.Outcome = TOutcome::Closed;
  r.Run.Moment = {true, moment, 12};
  r.Run.Shear = {true, 10, 20};
  r.Run.TopDeflection = 0.02;
  r.Run.Tiebacks = {{"T1", 1.5, tieback}};
  r.Embedment.Valid = true;
  r.Embedment.AchievedFactor = 2.0;
  return r;
}

const TCheck* Find(const TVerdict& v, const std::string& name) {
  for (const TCheck& c : v.Checks) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

TEST(CodeVerdict, EffectsAreFactoredOnlyWhereTheSituationSaysSo) {
  const TDesignValues da11 = DesignValuesOf(SituationRun(TSituationId::DA1C1, 100, 50));
  EXPECT_DOUBLE_EQ(da11.Moment.Value, 135);
  EXPECT_DOUBLE_EQ(da11.Shear.Value, 13.5);
  EXPECT_DOUBLE_EQ(da11.Tiebacks[0].Force, 67.5);
  EXPECT_DOUBLE_EQ(da11.TopDeflection, 0.02);
  const TDesignValues da2 = DesignValuesOf(SituationRun(TSituationId::DA2, 100, 50));
  EXPECT_DOUBLE_EQ(da2.Moment.Value, 100);
}

TEST(CodeVerdict, TheVerdictFlipsAsTheCapacityCrossesTheDesignValue) {
  // SI results: kN-m and kN.  DA1-1: M_d = 1.35 x 100 = 135 against M_Rd =
  // capacity / 1.0; Strength I: M_u = 100 against 0.9 x capacity.  The
  // tieback: DA1-1 67.5 against capacity / 1.1; Strength I 50 against 0.8
  // x capacity.
  struct TCase {
    TSituationId Id;
    double Moment, Tieback;
    bool MomentPasses, TiebackPasses;
  } cases[] = {
      {TSituationId::DA1C1, 135.1, 74.3, true, true},    {TSituationId::DA1C1, 134.9, 74.2, false, false},
      {TSituationId::LrfdStrengthI, 111.2, 62.6, true, true}, {TSituationId::LrfdStrengthI, 111.0, 62.4, false, false},
  };
  for (const TCase& c : cases) {
    TDesignCriteria criteria;
    criteria.MomentCapacity = c.Moment;
    criteria.TiebackCapacity = c.Tieback;
    const TVerdict v = SituationVerdict(SituationRun(c.Id, 100, 50), criteria, 2, 6);
    SCOPED_TRACE(SituationOf(c.Id).Key + std::string(" ") + std::to_string(c.Moment));
    ASSERT_NE(Find(v, "Bending moment"), nullptr);
    EXPECT_EQ(Find(v, "Bending moment")->State == TCheckState::Pass, c.MomentPasses);
    ASSERT_NE(Find(v, "Tieback T1"), nullptr);
    EXPECT_EQ(Find(v, "Tieback T1")->State == TCheckState::Pass, c.TiebackPasses);
    EXPECT_EQ(v.Pass(), c.MomentPasses && c.TiebackPasses);
  }
}

TEST(CodeVerdict, TheEmbedmentMustReachTheEarthResistanceFactor) {
  // Achieved 2.0 on the passive resistance.  DA2* asks 1.4 x 1.35 = 1.89;
  // Strength I 1 / 0.75 = 1.333.
  EXPECT_DOUBLE_EQ(RequiredEarthFactor(SituationOf(TSituationId::DA2Star)), 1.4 * 1.35);
  EXPECT_DOUBLE_EQ(RequiredEarthFactor(SituationOf(TSituationId::LrfdStrengthI)), 1 / 0.75);
  TSituationRun r = SituationRun(TSituationId::DA2Star, 100, 50);
  EXPECT_EQ(Find(SituationVerdict(r, {}, 2, 6), "Embedment, design soil")->State, TCheckState::Pass);
  r.Embedment.AchievedFactor = 1.88;
  EXPECT_EQ(Find(SituationVerdict(r, {}, 2, 6), "Embedment, design soil")->State, TCheckState::Fail);
  // A serviceability situation checks the deflection and not the strength.
  TDesignCriteria limit;
  limit.DeflectionKind = TDeflectionLimit::Absolute;
  limit.Deflection = 0.019;
  const TVerdict service = SituationVerdict(SituationRun(TSituationId::LrfdServiceI, 100, 50), limit, 2, 6);
  EXPECT_EQ(Find(service, "Embedment, design soil"), nullptr);
  ASSERT_NE(Find(service, "Top deflection"), nullptr);
  EXPECT_EQ(Find(service, "Top deflection")->State, TCheckState::Fail);
}

TEST(CodeVerdict, TheTableOfSituationsReadsBackFromItsCsv) {
  const std::vector<TSituationRun> runs = {SituationRun(TSituationId::DA1C1, 100, 50), SituationRun(TSituationId::DA2, 100, 50)};
  const TTextTable t = SituationTable(runs, {}, 1, 20);
  std::stringstream csv;
  WriteSituationCsv(csv, t, 1);
  int units = 0;
  const TTextTable back = ReadSituationCsv(csv, units);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(back.Heading, t.Heading);
  EXPECT_EQ(back.Units, t.Units);
  EXPECT_EQ(back.Rows, t.Rows);
  std::istringstream bad("units,1\na,b\n1,2,3\n");
  EXPECT_THROW(ReadSituationCsv(bad, units), std::runtime_error);
}

}  // namespace
}  // namespace ramvex
