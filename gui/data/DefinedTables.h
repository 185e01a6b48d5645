// The input tables of a project, created from their definitions when the
// main window is created.  Soil parameter, p-y curve and moment-EI templates
// are tables of their own that the nested-table columns copy by identifier.
#pragma once

#include <memory>
#include <vector>

#include "Table.h"

namespace ramvex {

struct TProjectTables {
  // The set the tables belong to: their templates are looked up in it.
  std::shared_ptr<TTableScope> Scope;
  // Plain tables, in definition order.
  std::unique_ptr<TGridTable> PileSect, SoilLayer, SoilStrength, PYMod, DistLoad, LongDist, BoundCond, NewSoil,
      LongSoil, SurchargeTable, TiebackTable1, TblClay1, TblSand1, TblSilt1, TblRock1, TblRock2;
  // Chart-previewing tables.
  std::unique_ptr<TGridTableChart> PYCurves2, PYCurve2, MEICurves2, Rows2;

  // Every table, plain ones first, in definition order.
  std::vector<TGridTable*> All() const;
  std::vector<TGridTable*> Plain() const;
};

// Creates the tables with their definitions and MinRows rows each.  The
// identifiers are those the nested-table columns look for, within the set:
// several sets may exist at once.
std::unique_ptr<TProjectTables> CreateProjectTables();

// Template position of a soil type code (1..7) in the soil layer tables.
enum TSoilType { kSoftClay = 1, kStiffClayWater, kStiffClayDry, kSand, kSilt, kStrongRock, kWeakRock };

// Column positions of the input tables, in the order CreateProjectTables
// adds the columns.  Whatever addresses a column by its position (the data
// file's reader and writer, the drawings) names it here.

// The spring and the concentrated-load tables begin alike: how the row's
// value spreads (TRangeKind), then its first and last node.
enum TNodeRangeColumn { kRangeKind, kRangeFrom, kRangeTo };
// SoilStrength: lateral and rotational springs.
enum TSpringColumn { kSpringLateral = kRangeTo + 1, kSpringRotational };
// BoundCond: concentrated loads.
enum TLoadColumn { kLoadLateral = kRangeTo + 1, kLoadMoment, kLoadAxial };
// PileSect: flexural stiffness, whose range kind comes after the nodes.
enum TStiffnessColumn { kStiffnessFrom, kStiffnessTo, kStiffnessKind, kStiffnessEI };
// SoilLayer: specified deflections and slopes.
enum TRestraintColumn { kRestraintCase, kRestraintNode, kRestraintDeflection, kRestraintSlope };
// PYMod: p-y modification factors.
enum TModifierColumn { kModifierDepth, kModifierP, kModifierY };
// DistLoad and LongDist: the user's earth-pressure distribution.
enum TPressureColumn { kPressureDepth, kPressureLoad };
// NewSoil and LongSoil: soil layers, each with its parameter table.
enum TLayerColumn { kLayerType, kLayerBottom, kLayerParameters };
// SurchargeTable.
enum TSurchargeColumn { kSurchargeType, kSurchargeLoad, kSurchargeDistance, kSurchargeWidth };
// TiebackTable1.
enum TTiebackColumn {
  kTiebackDepth,
  kTiebackArea,
  kTiebackModulus,
  kTiebackFree,
  kTiebackAngle,
  kTiebackSpacing,
  kTiebackPrestress
};
// PYCurves2: one external p-y curve per row; PYCurve2 is its curve.
enum TCurveSetColumn { kCurveSetNode, kCurveSetCurve, kCurveSetPMultiplier, kCurveSetYMultiplier };
enum TCurveColumn { kCurveY, kCurveP };
// MEICurves2: one moment-EI curve per row; Rows2 is its curve.
enum TMomentCurveSetColumn { kMomentCurveFrom, kMomentCurveTo, kMomentCurveCurve };
enum TMomentCurveColumn { kMomentCurveMoment, kMomentCurveEI };
// Soil parameter templates: TblClay1 (the three clays), TblSand1,
// TblSilt1, TblRock1 (strong rock), TblRock2 (weak rock).
enum TClayColumn { kClayUnitWeight, kClayCohesion, kClayE50, kClayK, kClayPressureCoefficient };
enum TSandColumn { kSandUnitWeight, kSandFriction, kSandK, kSandPressureCoefficient };
enum TSiltColumn { kSiltUnitWeight, kSiltFriction, kSiltCohesion, kSiltE50, kSiltK, kSiltPressureCoefficient };
enum TStrongRockColumn { kStrongRockUnitWeight, kStrongRockStrength };
enum TWeakRockColumn { kWeakRockUnitWeight, kWeakRockStrength, kWeakRockKrm, kWeakRockModulus, kWeakRockRQD };

// Choice numbers of the choice columns (1-based, as the data file holds them).
enum TRangeKind { kConstantOverRange = 1, kInterpolateToNextRow = 2 };
enum TRestraintCase { kSpecifyDeflection = 1, kSpecifySlope = 2 };
enum TSurchargeType { kPointLoad = 1, kLineLoad = 2, kStripLoad = 3 };

}  // namespace ramvex
