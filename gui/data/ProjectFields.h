// The project's single values as the dialogs show them: name, unit, the
// factor between the value held and the value shown, and the valid range.
// The dialogs, their entry fields and the checks before a run read them
// here.
#pragma once

#include <optional>
#include <string>

#include "ValueRanges.h"

namespace ramvex {

class TProgramData;

enum class TProjectField {
  IncrementCount,
  IncrementLength,
  FreeHeight,
  MaxDeflection,
  ClosureTolerance,
  ActiveWidth,
  PYWidth,
  WaterDepthBackfill,
  WaterDepthExcavation,
  ActivePressureFactor,
  BackfillSlope,
  SurfacePressure,
  StageCount,
};

struct TFieldDescription {
  TProjectField Id;
  // How messages name the field.
  const char* Name;
  // Unit string of the value shown (empty: no unit).
  const char* UnitString;
  // Member of the project holding a real value; null for the counts.
  long double TProgramData::*Member;
  // In unit system 1 the value shown is the value held times this factor
  // (feet shown for inches held, per square foot for per square inch).
  long double EnglishFactor;
  // Of the value shown.
  TValueRange Range;
};

const TFieldDescription& FieldDescription(TProjectField field);

// The unit of the field as its entry field shows it in the system.
std::string FieldUnitText(const TFieldDescription& field, int unitSystem);

// Empty when the value shown is valid for the field, otherwise the message
// naming the field, its range in the system's units and the value.
std::optional<std::string> CheckField(TProjectField field, long double shown, int unitSystem);

// The value of the field in the project, as a dialog shows it.
long double ShownValue(const TProgramData& project, TProjectField field);

}  // namespace ramvex
