// The structural check of the wall's steel along its length: at every node
// of every problem and of the envelope, bending, shear and their
// interaction (with the axial force of the concentrated loads) against the
// resistance of the section chosen for the node's stiffness row, by EN
// 1993-5 for sheet piles, EN 1993-1-1 for H-piles or the allowable
// stresses of US practice.  Demands and resistances are per wall unit of
// width Wa, in the results' units.
#pragma once

#include <string>
#include <vector>

#include "DesignCriteria.h"
#include "Envelope.h"
#include "ResultsSummary.h"
#include "SteelSection.h"

namespace ramvex {

class TProgramData;

// The wall as the check sees it: per node (station 0 to N) the section's
// resistance, and the axial force.
struct TWallDesign {
  int Units = 1;
  // Why the check cannot be made ("no section chosen", "section \"X\" is
  // not in the library"); empty when it can.
  std::string Missing;
  // The section's name and grade per node, for the notes.
  std::vector<std::string> SectionOf;
  std::vector<TSectionResistance> Resistance;
  // Compression positive, results' force unit, per node.
  std::vector<double> Axial;
};

// The wall's sections from the criteria (the whole wall, then each
// stiffness row's own) over the project's stiffness rows and its width Wa;
// the axial force at a node is the sum of the concentrated axial loads at
// and above it.
TWallDesign WallDesignOf(const TProgramData& project, const TDesignCriteria& criteria,
                         const TSectionLibrary& library);

// Utilisations at one node: demand over resistance.  Interaction is the
// bending utilisation against the moment reduced by shear and axial force
// (EN 1993-5 cl. 5.2.2(9), 5.2.3; EN 1993-1-1 cl. 6.2.8, 6.2.9) or the
// combined stress ratio of the allowable-stress rule.
struct TStationCheck {
  double Depth = 0;
  double Moment = 0, Shear = 0, Axial = 0;  // demands, magnitudes
  double MomentRd = 0, ShearRd = 0, ReducedMomentRd = 0;
  double Bending = 0, ShearUse = 0, Interaction = 0;
};

struct TStructuralGoverning {
  bool Valid = false;
  double Utilisation = 0;
  double Demand = 0, Capacity = 0;
  double Depth = 0;
  std::string Problem;  // a problem's name, or "envelope"
  std::string Section;
};

struct TStructuralCheck {
  std::string Missing;  // as TWallDesign
  // Per problem with results, in the summary's order, and the envelope's
  // largest magnitudes.
  std::vector<std::string> Problems;
  std::vector<std::vector<TStationCheck>> Stations;
  std::vector<TStationCheck> Envelope;
  TStructuralGoverning Bending, Shear, Interaction;
};

// One station's check from its demands.
TStationCheck CheckStation(const TSectionResistance& resistance, double depth, double moment, double shear,
                           double axial);

TStructuralCheck StructuralCheckOf(const TWallDesign& design, const TResultsSummary& summary,
                                   const TEnvelope& envelope);

}  // namespace ramvex
