#include "ProjectFields.h"

#include <array>

#include "ProgramData.h"
#include "ProjectRecords.h"
#include "Units.h"

namespace ramvex {

namespace {

// Free heights and water depths are held in inches and shown in feet in
// unit system 1; the surface load is held per square inch and shown per
// square foot.
constexpr long double kFeetPerInch = 1.0L / 12.0L;
constexpr long double kSquareInchesPerSquareFoot = 144.0L;

using P = TProgramData;
using F = TProjectField;

const std::array<TFieldDescription, 13> kFields = {{
    {F::IncrementCount, "Increments (nodes)", "", nullptr, 1, {1, kMaxIncrements, false, false, true}},
    // A wall needs a length and the iteration a positive limit and
    // tolerance; the excavation lies at or below the top of the wall.
    {F::IncrementLength, "Increment Length", "L", &P::IncrementLength, 1, kPositive},
    {F::FreeHeight, "Free Height of Wall", "L2", &P::FreeHeight, kFeetPerInch, {0, 1000000}},
    {F::MaxDeflection, "Maximum Allowable Deflection", "L", &P::MaxDeflection, 1, kPositive},
    {F::ClosureTolerance, "Deflection Closure Tolerance", "L", &P::ClosureTolerance, 1, kPositive},
    // The loaded and the resisting widths multiply every pressure: a wall
    // of no width carries nothing.
    {F::ActiveWidth, "Width for Active Earth Press. Calculation, Wa", "L", &P::ActiveWidth, 1, {0, 1200, true}},
    {F::PYWidth, "Width for Generating p-y Soil Resistance, Wp", "L", &P::PYWidth, 1, {0, 120, true}},
    {F::WaterDepthBackfill, "Depth to the Water Table in backfill side, DWb", "L2", &P::WaterDepthBackfill,
     kFeetPerInch, {-kLargestReal, 1000000}},
    {F::WaterDepthExcavation, "Depth to the Water Table in excavation side, DWe", "L2", &P::WaterDepthExcavation,
     kFeetPerInch, {-kLargestReal, 1000000}},
    {F::ActivePressureFactor, "Modification Factor for Active Earth Pressure", "", &P::ActivePressureFactor, 1,
     {-kLargestReal, 1000}},
    {F::BackfillSlope, "Slope of the backfill, Beta", "deg.", &P::BackfillSlope, 1, {-45, 45}},
    {F::SurfacePressure, "Uniform Distributed Load at the top of backfill side", "F/L2^2", &P::SurfacePressure,
     kSquareInchesPerSquareFoot, {-kLargestReal, 10000000}},
    // A staged analysis has at least two stages.
    {F::StageCount, "Total number of stages", "", nullptr, 1, {2, kMaxStages, false, false, true}},
}};

}  // namespace

const TFieldDescription& FieldDescription(TProjectField field) {
  for (const TFieldDescription& d : kFields) {
    if (d.Id == field) return d;
  }
  return kFields.front();
}

std::string FieldUnitText(const TFieldDescription& field, int unitSystem) {
  if (*field.UnitString == '\0') return {};
  return RenderEntryUnits(field.UnitString, unitSystem);
}

std::optional<std::string> CheckField(TProjectField field, long double shown, int unitSystem) {
  const TFieldDescription& d = FieldDescription(field);
  return RangeMessage(d.Range, shown, d.Name, FieldUnitText(d, unitSystem));
}

long double ShownValue(const TProgramData& project, TProjectField field) {
  const TFieldDescription& d = FieldDescription(field);
  if (field == F::IncrementCount) return project.IncrementCount;
  if (field == F::StageCount) return project.StageCount;
  const long double factor = project.UnitSystem == kEnglishUnits ? d.EnglishFactor : 1;
  return project.*d.Member * factor;
}

}  // namespace ramvex
