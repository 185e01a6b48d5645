#include "StructuralCheck.h"

#include "ProgramData.h"

namespace ramvex {

TWallDesign WallDesignOf(const TProgramData&, const TDesignCriteria&, const TSectionLibrary&) { return {}; }

TStationCheck CheckStation(const TSectionResistance&, double depth, double, double, double) {
  TStationCheck c;
  c.Depth = depth;
  return c;
}

TStructuralCheck StructuralCheckOf(const TWallDesign&, const TResultsSummary&, const TEnvelope&) { return {}; }

}  // namespace ramvex
