// The check of the tiebacks (ground anchors): the force each tendon
// carries against its capacity.
//
// The report gives per tieback row the horizontal force per station, that
// is per width Wa of wall that receives the earth pressure (the engine
// spreads a tieback's stiffness and prestress over Wa / spacing), the force
// along the anchor per station, and the force per tieback.  A tieback at
// spacing s therefore carries the horizontal force H_station * s / Wa, and
// along its tendon, at the angle a below the horizontal, the axial force
// H_station * s / Wa / cos a: the force its tendon must take.
//
// The capacity of a tendon is either entered per tieback, or worked out
// from the tendon as area x strength x factor.  With the specified tensile
// strength f_pu the factor 0.6 is the design load limit of the recommended
// practice: PTI DC35.1-14, Recommendations for Prestressed Rock and Soil
// Anchors (Post-Tensioning Institute, 2014), and FHWA-IF-99-015,
// Geotechnical Engineering Circular No. 4, Ground Anchors and Anchored
// Systems (Sabatini, Pass and Bachus, 1999): the design load should not
// exceed 60 % of the specified minimum tensile strength of the prestressing
// steel (lock-off at most 70 %, test load at most 80 %).
#pragma once

#include <string>
#include <vector>

#include "DesignCriteria.h"
#include "ResultsSummary.h"

namespace ramvex {

class TProgramData;

// One tieback row as a problem was analysed with it, in the project
// table's units: area in^2 or mm^2, spacing ft or m, angle in degrees below
// the horizontal; Wa in inches or metres, as the wall dialog holds it.
struct TAnchorData {
  double Area = 0;
  double Angle = 0;
  double Spacing = 0;
  double ActiveWidth = 0;
};

// The tieback rows of every problem of a project's run, in the order of
// the report's problems: the stages of a staged project (visited and left
// as they were), else the short-term problem and the long-term one when it
// has one.  A problem without tiebacks has none.
std::vector<std::vector<TAnchorData>> AnchorDataOf(TProgramData& project);

// The forces of one tieback: per tieback, in the results' force unit.
struct TAnchorForce {
  double Horizontal = 0;
  double Axial = 0;
};
// horizontalPerStation: the report's horizontal force per station, in the
// results' force unit; spacing and Wa as TAnchorData holds them in unit
// system `units` (spacing in feet and Wa in inches in US customary units).
TAnchorForce AnchorForceOf(double horizontalPerStation, const TAnchorData& anchor, int units);

// Area x strength x factor in the results' force unit (kips or kN):
// strength in kN/m^2 (the criteria's unit), area as TAnchorData holds it.
double TendonCapacity(double area, double strength, double factor, int units);

// One tieback of one problem: its forces and, when the criteria give one,
// its capacity.
struct TAnchorResult {
  std::string Problem;
  int Number = 0;
  double Depth = 0;  // depth unit of the results
  bool HasData = false;  // the tieback row was found in the project
  TAnchorData Data;
  TAnchorForce Force;
  double Capacity = 0;  // 0: none
};

// Per tieback of every problem, with the capacity each one has by the
// criteria (entered, or from its tendon).  anchors as AnchorDataOf gives
// them; a tieback without its row (no project at hand) takes the report's
// force per tieback as its axial force.
std::vector<TAnchorResult> AnchorResults(const TResultsSummary& summary,
                                         const std::vector<std::vector<TAnchorData>>& anchors,
                                         const TDesignCriteria& criteria);

// Per tieback of every problem: depth, angle, spacing, horizontal and axial
// force per tieback, capacity and utilisation.
TTextTable AnchorTable(const std::vector<TAnchorResult>& anchors, const TSummaryUnits& units);

}  // namespace ramvex
