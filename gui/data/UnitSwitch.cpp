// Switching a project between unit systems: the scalar fields, every
// table, and the surcharge magnitudes, whose unit follows their load type.
#include <cmath>
#include <string>
#include <utility>

#include "AssignError.h"
#include "ProgramData.h"

namespace ramvex {

namespace {

constexpr long double kInchInMetres = 0.0254L;
constexpr long double kPoundInKilonewtons = 0.004448222468060651L;

// Length and force factors of a switch between unit systems.
std::pair<long double, long double> SwitchFactors(int from, int to) {
  if (from == kEnglishUnits && to == kSIUnits) return {kInchInMetres, kPoundInKilonewtons};
  // Exact reciprocals, so that switching back and forth does not drift.
  if (from == kSIUnits && to == kEnglishUnits) return {1.0L / kInchInMetres, 1.0L / kPoundInKilonewtons};
  return {1.0L, 1.0L};
}

long double SurchargeFactor(int loadType, long double b, long double c) {
  switch (loadType) {
    case kPointLoad: return c;
    case kLineLoad: return c / b;
    case kStripLoad: return c / (b * b);
    default: return 1;
  }
}

}  // namespace

std::string TProgramData::UnitSwitchOverflow(int system) const {
  const auto [b, c] = SwitchFactors(UnitSystem, system);
  const std::pair<const char*, long double> scalars[] = {
      {"Increment Length", IncrementLength * b},
      {"Maximum Allowable Deflection", MaxDeflection * b},
      {"Deflection Closure Tolerance", ClosureTolerance * b},
      {"Free Height of Wall", FreeHeight * b},
      {"Width for Active Earth Pressure", ActiveWidth * b},
      {"Width for Soil Resistance", PYWidth * b},
      {"Depth to Water Table at Backfill", WaterDepthBackfill * b},
      {"Depth to Water Table at Excavation", WaterDepthExcavation * b},
      {"Uniform Surface Pressure", SurfacePressure * (c / (b * b))},
      {"Surcharge Distance", LegacySurcharge[0] * b},
      {"Point Load", LegacySurcharge[1] * c},
      {"Line Load", LegacySurcharge[2] * (c / b)},
      {"Strip Load", LegacySurcharge[3] * (c / (b * b))},
      {"Strip Width", LegacySurcharge[4] * b},
  };
  for (const auto& [name, value] : scalars) {
    if (!std::isfinite(value)) return std::string("\"") + name + "\"";
  }
  for (const TGridTable* t : tables_->All()) {
    std::string where = t->UnitOverflow(system);
    if (!where.empty()) return where;
  }
  const TGridTable& sur = *tables_->SurchargeTable;
  for (int r = 0; r < sur.RowCount(); ++r) {
    if (!std::isfinite(sur.Float(kSurchargeLoad, r) * SurchargeFactor(sur.Int(kSurchargeType, r), b, c)))
      return sur.EditorTitle() + ", row " + std::to_string(r + 1) + ", column \"Load Magnitude\"";
  }
  return {};
}

void TProgramData::SwitchUnits(int system) {
  system = ClampUnitSystem(system);
  // A value carried past the largest number would be saved as "INF", and
  // the project could never be opened again: the switch is refused whole.
  if (const std::string where = UnitSwitchOverflow(system); !where.empty())
    throw EAssignError("The value of " + where + " is too large to convert to the other units.");
  const auto [b, c] = SwitchFactors(UnitSystem, system);
  for (long double* v : {&IncrementLength, &MaxDeflection, &ClosureTolerance, &FreeHeight, &ActiveWidth, &PYWidth,
                         &WaterDepthBackfill, &WaterDepthExcavation, &LegacySurcharge[0], &LegacySurcharge[4]}) {
    *v *= b;
  }
  SurfacePressure *= c / (b * b);
  LegacySurcharge[1] *= c;
  LegacySurcharge[2] *= c / b;
  LegacySurcharge[3] *= c / (b * b);
  UnitSystem = system;
  for (TGridTable* t : tables_->All()) t->SetUnits(system);
  TGridTable& sur = *tables_->SurchargeTable;
  for (int r = 0; r < sur.RowCount(); ++r) {
    sur.Column(kSurchargeLoad)
        ->SetFloat(r, sur.Float(kSurchargeLoad, r) * SurchargeFactor(sur.Int(kSurchargeType, r), b, c));
  }
}

}  // namespace ramvex
