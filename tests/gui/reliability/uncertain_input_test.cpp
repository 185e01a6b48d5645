// The uncertain inputs of a project: the file's good and bad lines, its
// round trip, the defaults of a layered project, and the rewriting of the
// bundled examples by one sample, which changes exactly the cells it
// targets (every other value of every table and stage compared) and writes
// a data file that reads back with the sampled values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "ProgramData.h"
#include "UncertainInput.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

TEST(VaryFile, GoodLines) {
  const struct {
    const char* Line;
    const char* Name;
    const char* Distribution;
  } cases[] = {
      {"layer 2 friction angle = lognormal mean 32 cov 0.1 min 20 max 45", "layer 2 friction angle",
       "lognormal mean 32 cov 0.1 min 20 max 45"},
      {"  Layer 1   Unit Weight = NORMAL mean 120 cov 0.05 # from the borings", "layer 1 unit weight",
       "normal mean 120 cov 0.05"},
      {"long-term layer 3 cohesion = normal mean 50 cov 0.2 min 0", "long-term layer 3 cohesion",
       "normal mean 50 cov 0.2 min 0"},
      {"layer 1 e50 = lognormal mean 0.007 cov 0.3 max 0.02", "layer 1 e50", "lognormal mean 0.007 cov 0.3 max 0.02"},
      {"layer 4 k = lognormal mean 2e4 cov 0.3", "layer 4 k", "lognormal mean 20000 cov 0.3"},
      {"layer 3 rock strength = uniform 4000 6000", "layer 3 rock strength", "uniform 4000 6000"},
      {"layer 3 rock modulus = lognormal mean 400000 cov 0.25", "layer 3 rock modulus",
       "lognormal mean 400000 cov 0.25"},
      {"water backfill = uniform 2 4", "water backfill", "uniform 2 4"},
      {"water excavation = uniform 4.5 6 max 5.5", "water excavation", "uniform 4.5 6 max 5.5"},
      {"surcharge = normal mean 10 cov 0.3 min 0", "surcharge", "normal mean 10 cov 0.3 min 0"},
      {"wall ei = normal mean 79380 cov 0.05", "wall EI", "normal mean 79380 cov 0.05"},
  };
  for (const auto& c : cases) {
    const TVaryFile s = ParseVaryFile(std::string("# inputs\n\n") + c.Line + "\n");
    ASSERT_EQ(s.Inputs.size(), 1u) << c.Line;
    EXPECT_EQ(s.Inputs[0].Name(), c.Name);
    EXPECT_EQ(DistributionText(s.Inputs[0].Distribution), c.Distribution);
  }
}

TEST(VaryFile, BadLinesNameTheLineAndWhatItShouldHold) {
  const std::string ok = "layer 1 unit weight = normal mean 120 cov 0.05\n";
  const struct {
    std::string Text;
    const char* Says;
  } cases[] = {
      {ok + "layer 2 friction angle lognormal mean 32 cov 0.1", "line 2: no \"=\": an input reads NAME = DISTRIBUTION"},
      {ok + "layer two friction angle = normal mean 32 cov 0.1", "line 2: \"two\" is no layer number"},
      {ok + "layer 0 friction angle = normal mean 32 cov 0.1", "line 2: \"0\" is no layer number"},
      {ok + "layer 2 density = normal mean 32 cov 0.1", "line 2: \"density\" is no soil parameter"},
      {ok + "groundwater = uniform 2 4", "line 2: \"groundwater\" names no input: expected layer N PARAMETER"},
      {ok + "water backfill = triangular 2 3 4", "line 2: \"triangular\" is no distribution: expected normal mean M"},
      {ok + "water backfill = normal 3 0.1", "line 2: a normal distribution reads \"normal mean M cov C\""},
      {ok + "water backfill = uniform 2", "line 2: the upper bound is missing"},
      {ok + "water backfill = uniform 2 x4", "line 2: \"x4\" is not a number (the upper bound)"},
      {ok + "water backfill = uniform 4 2", "line 2: a uniform distribution needs two finite bounds"},
      {ok + "water backfill = uniform 2 4 min 1 min 2", "line 2: \"min\" is not expected after the distribution"},
      {ok + "water backfill = uniform 2 4 min 5", "line 2: the truncation bounds (min 5) hold none"},
      {ok + "layer 2 cohesion = lognormal mean -5 cov 0.3", "line 2: a lognormal distribution needs a mean above zero"},
      {ok + "layer 2 cohesion = normal mean 5 cov -0.3", "line 2: the coefficient of variation must be 0 or more"},
      {ok + "# note\nlayer 1 unit weight = normal mean 110 cov 0.05",
       "line 3: layer 1 unit weight is given twice (first on line 1)"},
      {ok + "correlate layer 1 unit weight = 0.5", "line 2: a correlation reads correlate NAME, NAME = RHO"},
      {ok + "correlate layer 1 unit weight, layer 2 k = 0.5", "line 2: layer 2 k is correlated but not given"},
      {ok + "correlate layer 1 unit weight, layer 1 unit weight = 0.5", "line 2: an input cannot be correlated with itself"},
      {ok + "water backfill = uniform 2 4\ncorrelate layer 1 unit weight, water backfill = 1.5",
       "line 3: a correlation lies between -1 and 1"},
      {ok + "water backfill = uniform 2 4\ncorrelate layer 1 unit weight, water backfill = high",
       "line 3: the correlation after \"=\" must be one number"},
      {ok + "water backfill = uniform 2 4\ncorrelate layer 1 unit weight, water backfill = 0.5\n"
            "correlate water backfill, layer 1 unit weight = 0.4",
       "line 4: the correlation of water backfill and layer 1 unit weight is given twice (first on line 3)"},
      {ok + "water backfill = uniform 2 4\nsurcharge = uniform 0 1\n"
            "correlate layer 1 unit weight, water backfill = 0.9\ncorrelate layer 1 unit weight, surcharge = 0.9\n"
            "correlate water backfill, surcharge = -0.9",
       "not positive definite): the correlation of"},
  };
  for (const auto& c : cases) {
    try {
      ParseVaryFile(c.Text);
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const EReliabilityError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what() << "\nexpected: " << c.Says;
    }
  }
}

TEST(VaryFile, WritesWhatItReadsBack) {
  TVaryFile s;
  TUncertainInput a;
  a.Layer = 2;
  a.Parameter = TSoilParameter::FrictionAngle;
  a.Distribution = TDistribution::Lognormal(32.1, 0.1 + 0.2).Truncated(20, 45);
  TUncertainInput b;
  b.LongTerm = true;
  b.Layer = 1;
  b.Parameter = TSoilParameter::Cohesion;
  b.Distribution = TDistribution::Normal(1.0 / 3, 0.2).Truncated(0, std::numeric_limits<double>::infinity());
  TUncertainInput c;
  c.Target = TUncertainTarget::WaterBackfill;
  c.Distribution = TDistribution::Uniform(2, 4.7);
  TUncertainInput d;
  d.Target = TUncertainTarget::WallStiffness;
  d.Distribution = TDistribution::Normal(5.336e9, 0.05);
  s.Inputs = {a, b, c, d};
  s.Correlations = {{0, 1, -0.35}, {2, 3, 0.1 + 0.2}};
  const std::string text = VaryFileText(s);
  EXPECT_EQ(ParseVaryFile(text), s) << text;
  EXPECT_EQ(VaryFileText(ParseVaryFile(text)), text);
  EXPECT_NE(text.find("correlate layer 2 friction angle, long-term layer 1 cohesion = -0.35\n"), std::string::npos);
  EXPECT_EQ(ParseVaryFile(""), TVaryFile{});
}

// ---------------------------------------------------------------- projects

// A project opened from a copy of an example in the scratch folder
// (opening a staged project writes its stage files beside it).
struct TOpened {
  std::unique_ptr<TProjectTables> Tables = CreateProjectTables();
  TProgramData Project{*Tables};
  explicit TOpened(const fs::path& file) {
    Project.NewProject();
    Project.OpenProject(file);
  }
};

fs::path CopyExample(const std::string& name, const fs::path& into) {
  const fs::path folder = into / name;
  fs::create_directories(folder);
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / (name + ".rv5d"), folder / (name + ".rv5d"));
  return folder / (name + ".rv5d");
}

std::string Exact(long double v) {
  std::ostringstream s;
  s.precision(21);
  s << v;
  return s.str();
}

// Every value of a table and its nested tables, by place.
void Walk(const TGridTable& t, const std::string& at, std::map<std::string, std::string>& out) {
  for (int c = 0; c < t.ColumnCount(); ++c) {
    TColumn* col = t.Column(c);
    for (int r = 0; r < t.RowCount(); ++r) {
      const std::string key = at + "/" + std::to_string(r) + "," + std::to_string(c);
      if (dynamic_cast<TTableColumn*>(col)) {
        if (const TGridTable* nested = t.Nested(c, r)) Walk(*nested, key, out);
      } else if (dynamic_cast<TFloatColumn*>(col)) {
        out[key] = Exact(t.Float(c, r));
      } else {
        out[key] = col->GetText(r);
      }
    }
    out[at + "/rows"] = std::to_string(t.RowCount());
  }
}

// Every setting and table cell of every stage.
std::map<std::string, std::string> Snapshot(TProgramData& p) {
  std::map<std::string, std::string> out;
  const int shown = p.CurrentStage;
  for (int stage = 1; stage <= std::max(1, p.StageCount); ++stage) {
    p.SwitchStage(stage);
    const std::string s = "stage " + std::to_string(p.StageCount > 1 ? stage : 0) + ":";
    for (const auto& [name, v] :
         std::map<std::string, long double>{{"water backfill", p.WaterDepthBackfill},
                                            {"water excavation", p.WaterDepthExcavation},
                                            {"surcharge", p.SurfacePressure},
                                            {"free height", p.FreeHeight},
                                            {"increment length", p.IncrementLength},
                                            {"max deflection", p.MaxDeflection},
                                            {"backfill slope", p.BackfillSlope},
                                            {"active factor", p.ActivePressureFactor}}) {
      out[s + name] = Exact(v);
    }
    out[s + "title"] = p.Title;
    out[s + "increments"] = std::to_string(p.IncrementCount);
    for (const TGridTable* t : p.Tables().All()) Walk(*t, s + t->Caption(), out);
  }
  p.SwitchStage(shown);
  return out;
}

// The place of a change in the snapshot's terms.
std::string KeyOf(TProgramData& p, const TSampleChange& c) {
  const std::string s = "stage " + std::to_string(c.Stage) + ":";
  if (!c.Table) return s + c.Where;
  // A layer's parameter table is nested in its layer's row.
  std::string at = c.Table->Caption();
  const TGridTable* nested = c.Table;
  if (const TGridTable* owner = nested->Owner()) {
    at = owner->Caption() + "/" + std::to_string(nested->Number() - 1) + "," + std::to_string(kLayerParameters);
  }
  (void)p;
  return s + at + "/" + std::to_string(c.Row) + "," + std::to_string(c.Column);
}

TUncertainInput Layer(int layer, TSoilParameter p, bool longTerm = false) {
  TUncertainInput in;
  in.Layer = layer;
  in.Parameter = p;
  in.LongTerm = longTerm;
  return in;
}

TUncertainInput Setting(TUncertainTarget t) {
  TUncertainInput in;
  in.Target = t;
  return in;
}

class ApplySampleTest : public test::ScratchDirTest {};

struct TApplyCase {
  const char* Example;
  std::vector<TUncertainInput> Inputs;
  std::vector<double> Values;
  // Expected value of each targeted cell after the sample: place -> value.
  std::map<std::string, long double> Expected;
};

std::vector<TApplyCase> ApplyCases() {
  using P = TSoilParameter;
  using T = TUncertainTarget;
  const std::string newSoil = "Soil Layers/";
  auto cell = [](int layer, int row, int column, bool longTerm = false) {
    return std::string(longTerm ? "Soil Layers (Long-Term)/" : "Soil Layers/") + std::to_string(layer - 1) + "," +
           std::to_string(kLayerParameters) + "/" + std::to_string(row) + "," + std::to_string(column);
  };
  std::vector<TApplyCase> cases;
  // Sand: both rows at 32 degrees and 0.0694 take the sampled values.
  cases.push_back({"sand_generated",
                   {Layer(1, P::FrictionAngle), Layer(1, P::UnitWeight), Setting(T::WaterBackfill),
                    Setting(T::Surcharge), Setting(T::WallStiffness)},
                   {35.5, 0.07, 800, 0.25, 6e9},
                   {{"stage 0:" + cell(1, 0, kSandFriction), 35.5L},
                    {"stage 0:" + cell(1, 1, kSandFriction), 35.5L},
                    {"stage 0:" + cell(1, 0, kSandUnitWeight), 0.07L},
                    {"stage 0:" + cell(1, 1, kSandUnitWeight), 0.07L},
                    {"stage 0:water backfill", 800},
                    {"stage 0:surcharge", 0.25L},
                    {"stage 0:Wall Stiffness/0," + std::to_string(kStiffnessEI), 6e9L}}});
  // Stiff clay 80 over 90 (mean 85): 102 scales both by 1.2.
  cases.push_back({"layered_sand_clay_rock",
                   {Layer(2, P::Cohesion), Layer(3, P::RockStrength), Layer(1, P::PYModulus),
                    Setting(T::WaterExcavation)},
                   {102, 4000, 25000, 3.5},
                   {{"stage 0:" + cell(2, 0, kClayCohesion), 80 * (102.0L / 85)},
                    {"stage 0:" + cell(2, 1, kClayCohesion), 90 * (102.0L / 85)},
                    {"stage 0:" + cell(3, 0, kWeakRockStrength), 4000},
                    {"stage 0:" + cell(3, 1, kWeakRockStrength), 4000},
                    {"stage 0:" + cell(1, 0, kSandK), 25000},
                    {"stage 0:" + cell(1, 1, kSandK), 25000},
                    {"stage 0:water excavation", 3.5L}}});
  // Short-term clay 25 over 40 (mean 32.5) and long-term sand at 26.
  cases.push_back({"long_term",
                   {Layer(1, P::Cohesion), Layer(1, P::FrictionAngle, true)},
                   {39, 30},
                   {{"stage 0:" + cell(1, 0, kClayCohesion), 25 * (39.0L / 32.5L)},
                    {"stage 0:" + cell(1, 1, kClayCohesion), 40 * (39.0L / 32.5L)},
                    {"stage 0:" + cell(1, 0, kSandFriction, true), 30},
                    {"stage 0:" + cell(1, 1, kSandFriction, true), 30}}});
  // Every stage alike.
  TApplyCase staged{"three_stages", {Setting(T::WallStiffness)}, {6e9}, {}};
  for (int s = 1; s <= 3; ++s) {
    staged.Expected["stage " + std::to_string(s) + ":Wall Stiffness/0," + std::to_string(kStiffnessEI)] = 6e9L;
  }
  cases.push_back(staged);
  return cases;
}

TEST_F(ApplySampleTest, ChangesExactlyTheTargetedCells) {
  for (const TApplyCase& c : ApplyCases()) {
    SCOPED_TRACE(c.Example);
    const fs::path file = CopyExample(c.Example, scratch_.path());
    TOpened o(file);
    TProgramData& p = o.Project;
    const int shown = p.CurrentStage;
    const auto before = Snapshot(p);
    const std::vector<TSampleChange> changes = ApplySample(p, c.Inputs, c.Values);
    EXPECT_EQ(p.CurrentStage, shown);
    const auto after = Snapshot(p);
    ASSERT_EQ(before.size(), after.size());
    std::set<std::string> changed;
    for (const auto& [key, v] : before) {
      if (after.at(key) != v) changed.insert(key);
    }
    std::set<std::string> reported;
    for (const TSampleChange& ch : changes) {
      const std::string key = KeyOf(p, ch);
      reported.insert(key);
      EXPECT_EQ(Exact(ch.Before), before.at(key)) << key;
      EXPECT_EQ(Exact(ch.After), after.at(key)) << key;
    }
    std::set<std::string> expected;
    for (const auto& [key, v] : c.Expected) {
      expected.insert(key);
      ASSERT_TRUE(after.contains(key)) << key;
      EXPECT_NEAR(std::stold(after.at(key)), v, 1e-12L * std::fabs(v)) << key;
    }
    // Every targeted cell changed (the examples' values differ from the
    // samples) and nothing else did.
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(reported, expected);

    // The data file written from the rewritten project reads back with the
    // sampled values, to the digits the data file keeps.
    const fs::path out = scratch_.path() / (std::string(c.Example) + "-sample") / file.filename();
    fs::create_directories(out.parent_path());
    SaveTextFile(out, p.AnalysisText());
    TOpened back(out);
    const auto reread = Snapshot(back.Project);
    for (const auto& [key, v] : c.Expected) {
      ASSERT_TRUE(reread.contains(key)) << key;
      EXPECT_NEAR(std::stold(reread.at(key)), v, 1e-5L * std::fabs(v)) << key;
    }
  }
}

TEST_F(ApplySampleTest, RefusesWhatTheProjectCannotTake) {
  using P = TSoilParameter;
  const struct {
    const char* Example;
    TUncertainInput Input;
    double Value;
    const char* Says;
  } cases[] = {
      {"sand_generated", Layer(2, P::UnitWeight), 0.07, "layer 2 unit weight: the soil table has 1 layer"},
      {"long_term", Layer(1, P::FrictionAngle), 30, "layer 1 friction angle: the layer is soft clay, which has no friction angle"},
      {"sand_generated", Layer(1, P::Cohesion, true), 1, "long-term layer 1 cohesion: the project has no long-term analysis"},
      {"sand_generated", Layer(1, P::FrictionAngle), 95, "lies outside what the column takes"},
      {"layered_sand_clay_rock", Layer(1, P::RockStrength), 5, "the layer is sand, which has no rock strength"},
      // User earth pressure and p-y curves: the water table is never
      // written for the engine.
      {"three_stages", Setting(TUncertainTarget::WaterBackfill), 500,
       "water backfill: not analysed, since the project generates neither"},
  };
  for (const auto& c : cases) {
    TOpened o(CopyExample(c.Example, scratch_.path() / std::to_string(&c - cases)));
    try {
      ApplySample(o.Project, {c.Input}, {c.Value});
      ADD_FAILURE() << c.Says;
    } catch (const EReliabilityError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
}

TEST_F(ApplySampleTest, DefaultsVaryEveryParameterOfEveryLayer) {
  TOpened o(CopyExample("layered_sand_clay_rock", scratch_.path()));
  const TVaryFile s = DefaultInputs(o.Project);
  std::vector<std::string> lines;
  for (const TUncertainInput& in : s.Inputs) lines.push_back(in.Name() + " = " + DistributionText(in.Distribution));
  const std::vector<std::string> expected = {
      "layer 1 unit weight = normal mean 18 cov 0.05 min 0",
      "layer 1 friction angle = normal mean 32 cov 0.1 min 0 max 90",
      "layer 1 k = lognormal mean 20000 cov 0.3 min 0",
      "layer 2 unit weight = normal mean 19 cov 0.05 min 0",
      "layer 2 cohesion = lognormal mean 85 cov 0.3 min 0",
      "layer 2 e50 = lognormal mean 0.007 cov 0.3 min 0",
      "layer 2 k = lognormal mean 135000 cov 0.3 min 0",
      "layer 3 unit weight = normal mean 22 cov 0.05 min 0",
      "layer 3 e50 = lognormal mean 0.0005 cov 0.3 min 0",
      "layer 3 rock strength = lognormal mean 5000 cov 0.3 min 0",
      "layer 3 rock modulus = lognormal mean 400000 cov 0.3 min 0",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(s.Correlations.empty());
  // Long-term layers join when the project has a long-term analysis.
  TOpened lt(CopyExample("long_term", scratch_.path() / "lt"));
  std::vector<std::string> names = DefaultInputs(lt.Project).Names();
  EXPECT_EQ(names, (std::vector<std::string>{"layer 1 unit weight", "layer 1 cohesion", "layer 1 e50",
                                             "long-term layer 1 unit weight", "long-term layer 1 friction angle",
                                             "long-term layer 1 k"}));
  // Every row of the defaults names its source.
  for (const TSoilParameterRow& r : kSoilParameters) EXPECT_GT(std::string(r.Source).size(), 10u) << r.Name;
}

}  // namespace
}  // namespace ramvex
