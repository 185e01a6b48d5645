// The data files a design situation runs: every soil parameter, pressure
// factor and load the program writes is the characteristic value factored
// by hand (phi_d = atan(tan phi_k / gamma_phi'), c_d = c_k / gamma_c' and so
// on), read back from the written file into a project of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "DefinedTables.h"
#include "FactoredProject.h"
#include "ProgramData.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;
using F = TFactor;
const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

struct TOpened {
  TOpened(const fs::path& file, const fs::path& folder) : tables(CreateProjectTables()), project(*tables) {
    fs::create_directories(folder);
    fs::copy_file(file, folder / "wall.rv5d");
    project.OpenProject(folder / "wall.rv5d");
  }
  std::unique_ptr<TProjectTables> tables;
  TProgramData project;
};

// The hand factoring, per soil type: column and factor.  The friction
// angle goes through its tangent.
struct TParam {
  int Column;
  F Factor;
};
std::vector<TParam> Params(int type, bool longTerm) {
  switch (type) {
    case kSoftClay:
    case kStiffClayWater:
    case kStiffClayDry: return {{kClayUnitWeight, F::UnitWeight}, {kClayCohesion, longTerm ? F::Cohesion : F::Undrained}};
    case kSand: return {{kSandUnitWeight, F::UnitWeight}, {kSandFriction, F::TanFriction}};
    case kSilt: return {{kSiltUnitWeight, F::UnitWeight}, {kSiltFriction, F::TanFriction}, {kSiltCohesion, F::Cohesion}};
    case kStrongRock: return {{kStrongRockUnitWeight, F::UnitWeight}, {kStrongRockStrength, F::Compressive}};
    case kWeakRock: return {{kWeakRockUnitWeight, F::UnitWeight}, {kWeakRockStrength, F::Compressive}};
  }
  return {};
}

double ByHand(double k, F factor, double gamma) {
  const double rad = std::numbers::pi / 180;
  if (factor == F::TanFriction) return std::atan(std::tan(k * rad) / gamma) / rad;
  return k / gamma;
}

// Compares the problem the tables of `design` hold with the one of
// `characteristic` factored by hand.  The data file holds reals to about
// seven digits.
void CompareProblem(const TProgramData& characteristic, const TProgramData& design, const TSituation& s,
                    int& compared) {
  const double g = s.ActionsOn == TActionsOn::Effects ? 1 : s.Value(F::PermanentUnfavourable);
  const double q = s.Value(F::VariableUnfavourable) / (s.ActionsOn == TActionsOn::Effects ? s.Value(F::PermanentUnfavourable) : 1);
  auto near = [&](double expected, double actual, const std::string& what) {
    EXPECT_NEAR(actual, expected, 2e-6 * std::max(1.0, std::fabs(expected))) << what;
    ++compared;
  };
  const TProjectTables& a = characteristic.Tables();
  const TProjectTables& b = design.Tables();
  for (bool longTerm : {false, true}) {
    if (longTerm && !characteristic.LongTermAnalysis) continue;
    const TGridTable& sa = longTerm ? *a.LongSoil : *a.NewSoil;
    const TGridTable& sb = longTerm ? *b.LongSoil : *b.NewSoil;
    ASSERT_EQ(sa.RowCount(), sb.RowCount());
    for (int r = 0; r < sa.RowCount(); ++r) {
      const int type = sa.Int(kLayerType, r);
      ASSERT_EQ(type, sb.Int(kLayerType, r));
      const TGridTable* pa = sa.Nested(kLayerParameters, r);
      const TGridTable* pb = sb.Nested(kLayerParameters, r);
      for (int row = 0; row < 2; ++row) {
        for (const TParam& p : Params(type, longTerm)) {
          const double k = static_cast<double>(pa->Float(p.Column, row));
          near(ByHand(k, p.Factor, s.Value(p.Factor)), static_cast<double>(pb->Float(p.Column, row)),
               "layer " + std::to_string(r + 1) + " row " + std::to_string(row) + " column " + std::to_string(p.Column));
        }
      }
    }
  }
  // The site record is in the file when the earth pressure or the p-y
  // curves are generated; the pressure factor acts on a generated earth
  // pressure only, and the uniform surcharge passes through it there.
  const bool generated = characteristic.DerivedEarthPressureOption(false) >= kTriangularEarthPressure;
  if (generated || characteristic.PYOption == kGeneratedPYCurves) {
    near(static_cast<double>(characteristic.ActivePressureFactor) * (generated ? g : 1),
         static_cast<double>(design.ActivePressureFactor), "active pressure factor");
    near(static_cast<double>(characteristic.SurfacePressure) * q / (generated ? g : 1),
         static_cast<double>(design.SurfacePressure), "uniform surcharge");
  }
  if (characteristic.ApplySurcharge) {
    for (int r = 0; r < a.SurchargeTable->RowCount(); ++r) {
      near(static_cast<double>(a.SurchargeTable->Float(kSurchargeLoad, r)) * q,
           static_cast<double>(b.SurchargeTable->Float(kSurchargeLoad, r)), "surcharge " + std::to_string(r + 1));
    }
  }
  if (characteristic.ApplyConcentratedLoads) {
    for (int r = 0; r < a.BoundCond->RowCount(); ++r) {
      for (int c : {kLoadLateral, kLoadMoment, kLoadAxial}) {
        near(static_cast<double>(a.BoundCond->Float(c, r)) * q, static_cast<double>(b.BoundCond->Float(c, r)),
             "load " + std::to_string(r + 1));
      }
    }
  }
  if (characteristic.UserEarthPressure) {
    for (int r = 0; r < a.DistLoad->RowCount(); ++r) {
      near(static_cast<double>(a.DistLoad->Float(kPressureLoad, r)) * g,
           static_cast<double>(b.DistLoad->Float(kPressureLoad, r)), "pressure " + std::to_string(r + 1));
    }
  }
  // What no situation factors stays as it was.
  EXPECT_EQ(characteristic.IncrementCount, design.IncrementCount);
  EXPECT_EQ(characteristic.FreeHeight, design.FreeHeight);
  EXPECT_EQ(characteristic.WaterDepthBackfill, design.WaterDepthBackfill);
}

class FactoredDataFile : public ::testing::TestWithParam<const char*> {};

TEST_P(FactoredDataFile, CarriesExactlyTheHandFactoredValues) {
  const fs::path example = kExamples / (std::string(GetParam()) + ".rv5d");
  for (const TSituation& s : Situations()) {
    SCOPED_TRACE(s.Key);
    test::ScratchDir scratch;
    TOpened characteristic(example, scratch.path() / "a");
    TOpened design(example, scratch.path() / "b");
    const TFactoring f = FactorProject(design.project, s);
    if (s.Id == TSituationId::Characteristic) {
      EXPECT_TRUE(f.Values.empty());
    }
    // The file the situation's run takes, read back on its own.
    const fs::path written = scratch.path() / "c" / "wall.rv5d";
    fs::create_directories(written.parent_path());
    SaveTextFile(written, design.project.AnalysisText());
    auto tables = CreateProjectTables();
    TProgramData back(*tables);
    back.OpenProject(written);
    ASSERT_EQ(back.StageCount, characteristic.project.StageCount);
    int compared = 0;
    for (int stage = 1; stage <= back.StageCount; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      characteristic.project.SwitchStage(stage);
      back.SwitchStage(stage);
      CompareProblem(characteristic.project, back, s, compared);
    }
    EXPECT_GT(compared, 4);
    // Every value listed as changed is the hand-factored one.
    for (const TFactoredValue& v : f.Values) EXPECT_NE(v.Characteristic, v.Design) << v.Where << " " << v.What;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, FactoredDataFile,
                         ::testing::Values("sand_generated", "soft_clay_generated", "layered_sand_clay_rock",
                                           "long_term", "three_stages", "tieback", "cantilever"));

TEST(FactoredProject, CharacteristicSituationWritesTheSameFile) {
  for (const char* name : {"sand_generated", "layered_sand_clay_rock", "three_stages", "long_term"}) {
    SCOPED_TRACE(name);
    test::ScratchDir scratch;
    TOpened a(kExamples / (std::string(name) + ".rv5d"), scratch.path() / "a");
    TOpened b(kExamples / (std::string(name) + ".rv5d"), scratch.path() / "b");
    FactorProject(b.project, SituationOf(TSituationId::Characteristic));
    EXPECT_EQ(a.project.AnalysisText(), b.project.AnalysisText());
  }
}

TEST(FactoredProject, DesignFrictionAngleByHand) {
  // tan 30 deg = 0.57735; / 1.25 = 0.46188; atan = 24.79 deg.
  EXPECT_NEAR(DesignFrictionAngle(30, 1.25), 24.7913, 1e-4);
  // tan 35 deg = 0.700208; / 1.25 = 0.560166; atan = 29.2561 deg.
  EXPECT_NEAR(DesignFrictionAngle(35, 1.25), 29.2561, 1e-4);
  EXPECT_DOUBLE_EQ(DesignFrictionAngle(32, 1.0), 32.0);
}

TEST(FactoredProject, ActionsOnInputsOrOnEffects) {
  const TSituation& da11 = SituationOf(TSituationId::DA1C1);
  EXPECT_DOUBLE_EQ(PermanentInputFactor(da11), 1.0);
  EXPECT_DOUBLE_EQ(VariableInputFactor(da11), 1.5 / 1.35);
  EXPECT_DOUBLE_EQ(EffectFactor(da11), 1.35);
  const TSituation& da2 = SituationOf(TSituationId::DA2);
  EXPECT_DOUBLE_EQ(PermanentInputFactor(da2), 1.35);
  EXPECT_DOUBLE_EQ(VariableInputFactor(da2), 1.5);
  EXPECT_DOUBLE_EQ(EffectFactor(da2), 1.0);
  const TSituation& lrfd = SituationOf(TSituationId::LrfdStrengthI);
  EXPECT_DOUBLE_EQ(PermanentInputFactor(lrfd), 1.5);
  EXPECT_DOUBLE_EQ(VariableInputFactor(lrfd), 1.75);
}

TEST(FactoredProject, TheStagedProjectKeepsItsCurrentStage) {
  // The example's stages each type in their earth pressure: DA2 factors it
  // in every stage.
  test::ScratchDir scratch;
  TOpened design(kExamples / "three_stages.rv5d", scratch.path() / "b");
  design.project.SwitchStage(2);
  const TFactoring f = FactorProject(design.project, SituationOf(TSituationId::DA2));
  EXPECT_EQ(design.project.CurrentStage, 2);
  bool everyStage[4] = {};
  for (const TFactoredValue& v : f.Values) {
    for (int s = 1; s <= 3; ++s) everyStage[s] |= v.Where.rfind("Stage " + std::to_string(s) + ",", 0) == 0;
  }
  EXPECT_TRUE(everyStage[1] && everyStage[2] && everyStage[3]);
}

}  // namespace
}  // namespace ramvex
