// The project overview: what a dimensioned cross-section of the wall shows,
// read from the project alone (no run needed).  Plain numbers, compared as a
// whole, so that a window redraws only when something it shows changed.
//
// Lengths along and across the wall are in the display length unit of the
// project's unit system (feet in system 1, metres in system 2, L in system
// 3), measured from the top of the wall; every other value is in the unit its
// dialog or table shows it in.
#pragma once

#include <QString>
#include <vector>

#include "OverviewVerdict.h"

namespace ramvex {

class TProgramData;

struct TOverviewLayer {
  int Type = 0;  // soil type code
  double Top = 0;
  double Bottom = 0;
  // Values at the bottom of the layer, as the parameter table holds them.
  double UnitWeight = 0;
  double Strength = 0;   // cohesion, friction angle or compressive strength
  double Cohesion = 0;   // silt only
  bool operator==(const TOverviewLayer&) const = default;
};

struct TOverviewSurcharge {
  int Type = 0;          // TSurchargeType
  double Magnitude = 0;  // as the table holds it
  double Distance = 0;   // from the wall, display length unit
  double Width = 0;      // strip width, display length unit
  bool operator==(const TOverviewSurcharge&) const = default;
};

struct TOverviewLoad {
  double Depth = 0;
  double Lateral = 0;
  double Moment = 0;
  double Axial = 0;
  bool operator==(const TOverviewLoad&) const = default;
};

struct TOverviewTieback {
  double Depth = 0;
  double Angle = 0;  // degrees below the horizontal, into the retained soil
  double FreeLength = 0;
  double Spacing = 0;
  double Prestress = 0;
  bool operator==(const TOverviewTieback&) const = default;
};

struct TOverviewSpring {
  double Depth = 0;
  double Lateral = 0;
  double Rotational = 0;
  bool operator==(const TOverviewSpring&) const = default;
};

struct TOverviewRestraint {
  double Depth = 0;
  int Case = 1;  // TRestraintCase
  double Deflection = 0;
  double Slope = 0;
  bool operator==(const TOverviewRestraint&) const = default;
};

struct TOverviewStage {
  int Stage = 1;
  double Excavation = 0;
  // The stage's file could not be read: its level is unknown.
  bool Known = true;
  bool operator==(const TOverviewStage&) const = default;
};

struct TOverviewStiffness {
  double From = 0;
  double To = 0;
  double EI = 0;
  bool operator==(const TOverviewStiffness&) const = default;
};

struct TProjectOverview {
  int UnitSystem = 1;
  QString Title;
  double WallLength = 0;
  double Excavation = 0;  // the current stage's
  int CurrentStage = 1;
  // Every stage of a staged project, the current one from the tables and
  // the others from their stage files; empty without stages.
  std::vector<TOverviewStage> Stages;
  // Widths for earth pressure (Wa) and soil resistance (Wp), in the unit the
  // wall dialog shows them (inches or metres): piles narrower than their
  // spacing stand apart (soldier piles), a continuous wall has Wp = Wa.
  double ActiveWidth = 0;
  double PYWidth = 0;
  std::vector<TOverviewStiffness> Stiffness;
  // The soil layers, shown when the project generates earth pressure or p-y
  // curves from them; the water tables and surcharges come with them.
  bool SoilShown = false;
  std::vector<TOverviewLayer> Layers;
  double WaterRetained = 0;
  double WaterExcavation = 0;
  double BackfillSlope = 0;  // degrees
  double UniformSurcharge = 0;
  std::vector<TOverviewSurcharge> Surcharges;
  std::vector<TOverviewLoad> Loads;
  std::vector<TOverviewTieback> Tiebacks;
  std::vector<TOverviewSpring> Springs;
  std::vector<TOverviewRestraint> Restraints;
  // The verdict of the program's last run, set by the program: not read
  // from the project.
  TOverviewVerdict Verdict;

  // Piles that stand apart, shown with a top view of their spacing.
  bool SpacedPiles() const { return PYWidth > 0 && ActiveWidth > PYWidth; }
  bool operator==(const TProjectOverview&) const = default;
};

// Reads the overview from the project.  The other stages' excavation levels
// come from their stage files, each converted to the project's units.
TProjectOverview BuildOverview(const TProgramData& project);

// Display length unit per base length unit of the system (1/12 in system 1,
// where depths are held in inches and shown in feet).
double DisplayLengthPerBase(int unitSystem);

}  // namespace ramvex
