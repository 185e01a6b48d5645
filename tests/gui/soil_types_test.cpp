// The soil-type rows against what reads them: an incomplete row is refused,
// the layer tables list one type per row with the row's parameter table,
// and the engine selects for each row's code the p-y model the row names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ColumnTypes.h"
#include "DefinedTables.h"
#include "SoilTypes.h"
#include "py_generation.h"
#include "py_rock.h"
#include "py_sand.h"
#include "py_silt.h"
#include "py_soft_clay.h"
#include "py_stiff_clay_dry.h"
#include "py_stiff_clay_free_water.h"

namespace ramvex {
namespace {

using Rows = std::remove_const_t<decltype(kSoilTypes)>;

TEST(SoilTypes, TheTableIsWhole) { EXPECT_EQ(SoilTableFault(kSoilTypes), ""); }

TEST(SoilTypes, AnIncompleteRowIsRefused) {
  const struct {
    const char* what;
    void (*spoil)(Rows&);
  } cases[] = {
      {"duplicate code", [](Rows& r) { r[4].Code = r[3].Code; }},
      {"codes swapped", [](Rows& r) { std::swap(r[0], r[1]); }},
      {"empty list name", [](Rows& r) { r[2].ListName = ""; }},
      {"no list name", [](Rows& r) { r[2].ListName = nullptr; }},
      {"empty long-term name", [](Rows& r) { r[1].LongTermListName = ""; }},
      {"empty profile name", [](Rows& r) { r[6].ProfileName = ""; }},
      {"empty strip name", [](Rows& r) { r[5].StripName = ""; }},
      {"no parameter table", [](Rows& r) { r[3].ParameterTable = 0; }},
      {"no strip fill", [](Rows& r) { r[0].StripFill = 0; }},
  };
  for (const auto& c : cases) {
    Rows rows = kSoilTypes;
    c.spoil(rows);
    EXPECT_NE(SoilTableFault(rows), "") << c.what;
  }
}

TEST(SoilTypes, CodesFindTheirRows) {
  for (const TSoilTypeRow& r : kSoilTypes) EXPECT_EQ(SoilTypeRow(r.Code), &r) << r.ListName;
  EXPECT_EQ(SoilTypeRow(0), nullptr);
  EXPECT_EQ(SoilTypeRow(static_cast<int>(kSoilTypes.size()) + 1), nullptr);
}

TEST(SoilTypes, TheLayerTablesListOneTypePerRowWithItsParameterTable) {
  const std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  for (const bool longTerm : {false, true}) {
    const TGridTable& t = longTerm ? *tables->LongSoil : *tables->NewSoil;
    SCOPED_TRACE(longTerm ? "long-term" : "short-term");
    const auto* types = dynamic_cast<const TEnumColumn*>(t.Column(kLayerType));
    const auto* parameters = dynamic_cast<const TTableColumn*>(t.Column(kLayerParameters));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(types->Choices().size(), kSoilTypes.size());
    ASSERT_EQ(parameters->Templates().size(), kSoilTypes.size());
    for (const TSoilTypeRow& r : kSoilTypes) {
      const size_t k = static_cast<size_t>(r.Code) - 1;  // choice k+1 is code k+1
      EXPECT_EQ(types->Choices()[k], longTerm && r.LongTermListName ? r.LongTermListName : r.ListName);
      EXPECT_EQ(parameters->Templates()[k].Value, r.ParameterTable);
      // The template exists in the project's set.
      const std::vector<TGridTable*> all = tables->All();
      EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                              [&r](const TGridTable* x) { return x->Identifier() == r.ParameterTable; }))
          << r.ListName;
    }
  }
}

// The engine keeps its own dispatch by code; it must select the model each
// row names.
TEST(SoilTypes, TheEngineSelectsTheModelOfEachRow) {
  auto model = [](TSoilModel m) -> PyLayerGenerator {
    switch (m) {
      case TSoilModel::SoftClay: return generateSoftClayLayer;
      case TSoilModel::StiffClayFreeWater: return generateStiffClayFreeWaterLayer;
      case TSoilModel::StiffClayDry: return generateStiffClayDryLayer;
      case TSoilModel::Sand: return generateSandLayer;
      case TSoilModel::Silt: return generateSiltLayer;
      case TSoilModel::StrongRock: return generateStrongRockLayer;
      case TSoilModel::WeakRock: return generateWeakRockLayer;
    }
    return nullptr;
  };
  std::vector<PyLayerGenerator> seen;
  for (const TSoilTypeRow& r : kSoilTypes) {
    EXPECT_EQ(pyGeneratorFor(r.Code), model(r.Model)) << r.ListName;
    seen.push_back(model(r.Model));
  }
  // Every model of the engine has exactly one row.
  std::sort(seen.begin(), seen.end(), std::less<>());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

}  // namespace
}  // namespace ramvex
