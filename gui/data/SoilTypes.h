// The soil types described once: one row per code of a layer's type, with
// the names each view gives it, its parameter table, the fill of the
// graphs' soil strip, how the soil-profile view states its strength and the
// engine's p-y model it selects.  The layer tables, the soil-profile view
// and the plot reader read these rows; the engine keeps its own dispatch,
// and a test holds the two together.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "DefinedTables.h"

namespace ramvex {

// The engine's p-y model of a soil type.
enum class TSoilModel { SoftClay, StiffClayFreeWater, StiffClayDry, Sand, Silt, StrongRock, WeakRock };

// How the soil-profile view states a layer's strength.
enum class TSoilStrength {
  Cohesion,             // "c= "
  Friction,             // "ø= "
  FrictionAndCohesion,  // "ø= ...; c= "
  CompressiveStrength,  // "compressive strength= "
};

struct TSoilTypeRow {
  // The code of the data file and of the layer tables' type column.
  TSoilType Code = kSoftClay;
  // Choice of the short-term layer table's type list.
  const char* ListName = "";
  // Choice of the long-term table when it reads otherwise; null: the same.
  const char* LongTermListName = nullptr;
  // Identifier of the template table of its parameters.
  int ParameterTable = 0;
  // Name in the soil-profile view.
  const char* ProfileName = "";
  // Name and fill pattern in the graphs' soil strip.
  const char* StripName = "";
  int StripFill = 0;
  TSoilStrength Strength = TSoilStrength::Cohesion;
  TSoilModel Model = TSoilModel::SoftClay;
};

inline constexpr std::array<TSoilTypeRow, 7> kSoilTypes = {{
    {kSoftClay, "Soft Clay", nullptr, 18, "Soft clay", " CLAY ", 1, TSoilStrength::Cohesion, TSoilModel::SoftClay},
    {kStiffClayWater, "Stiff Clay with Free Water", "Stiff Clay with Free water", 18, "Stiff clay w/free water",
     " CLAY ", 1, TSoilStrength::Cohesion, TSoilModel::StiffClayFreeWater},
    {kStiffClayDry, "Stiff Clay w/o Free Water", nullptr, 18, "Stiff clay w/o free water", " CLAY ", 1,
     TSoilStrength::Cohesion, TSoilModel::StiffClayDry},
    {kSand, "Sand", nullptr, 17, "Sand", " SAND ", 7, TSoilStrength::Friction, TSoilModel::Sand},
    {kSilt, "Silt (c-phi soil)", nullptr, 29, "Silt", " SILT ", 8, TSoilStrength::FrictionAndCohesion,
     TSoilModel::Silt},
    {kStrongRock, "Strong Rock", nullptr, 30, "Rock", "STRONG ROCK", 9, TSoilStrength::CompressiveStrength,
     TSoilModel::StrongRock},
    {kWeakRock, "Weak Rock", nullptr, 31, "Weak Rock", "WEAK ROCK", 10, TSoilStrength::CompressiveStrength,
     TSoilModel::WeakRock},
}};

// The row of a code; null for a code no row has.
constexpr const TSoilTypeRow* SoilTypeRow(int code) {
  for (const TSoilTypeRow& r : kSoilTypes) {
    if (r.Code == code) return &r;
  }
  return nullptr;
}

// Why a table of soil rows is unusable, or empty when it is whole: the
// codes are 1..n in row order (the type list's choice k is code k), and
// every row has its names, a parameter table and a strip fill.
constexpr std::string_view SoilTableFault(std::span<const TSoilTypeRow> rows) {
  auto empty = [](const char* s) { return s == nullptr || *s == '\0'; };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TSoilTypeRow& r = rows[i];
    if (static_cast<size_t>(r.Code) != i + 1) return "codes not 1..n in row order";
    if (empty(r.ListName)) return "a row without a name in the type list";
    if (r.LongTermListName != nullptr && *r.LongTermListName == '\0') return "an empty long-term name";
    if (empty(r.ProfileName)) return "a row without a name in the soil profile";
    if (empty(r.StripName)) return "a row without a name in the soil strip";
    if (r.ParameterTable <= 0) return "a row without a parameter table";
    if (r.StripFill <= 0) return "a row without a strip fill";
  }
  return {};
}
static_assert(SoilTableFault(kSoilTypes).empty());

}  // namespace ramvex
