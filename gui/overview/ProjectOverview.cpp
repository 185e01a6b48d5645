#include "ProjectOverview.h"

#include <cmath>
#include <exception>

#include "DefinedTables.h"
#include "PileSideDrawing.h"
#include "ProgramData.h"
#include "Units.h"

namespace ramvex {

namespace {

// Depths and heights are held in inches in system 1 and shown in feet.
constexpr double kFeetPerInch = 1.0 / 12.0;

// A value past what a double holds, or not a number, is drawn as 0: the
// drawing must stay on the picture whatever a table is given.
double D(long double v) {
  const double d = static_cast<double>(v);
  return std::isfinite(d) ? d : 0.0;
}

// A cell that does not hold a number reads as 0: the overview never stops
// on what a table editor is still being given.
double Cell(const TGridTable& t, int column, int row) {
  if (column >= t.ColumnCount() || row >= t.RowCount()) return 0;
  try {
    return D(t.Float(column, row));
  } catch (const std::exception&) {
    return 0;
  }
}

int IntCell(const TGridTable& t, int column, int row) {
  if (column >= t.ColumnCount() || row >= t.RowCount()) return 0;
  try {
    return t.Int(column, row);
  } catch (const std::exception&) {
    return 0;
  }
}

// Excavation level of another stage from its stage file, in the project's
// display length unit; none when the file is missing or does not read.
bool StageExcavation(const TProgramData& project, int stage, double& level) {
  std::error_code ec;
  const std::filesystem::path path = project.StageFilePath(stage);
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto tables = CreateProjectTables();
  TProgramData scratch(*tables);
  scratch.DataFileName = project.DataFileName;
  scratch.StageFilesHaveMEICount = project.StageFilesHaveMEICount;
  scratch.StageFilesHaveTiebackCount = project.StageFilesHaveTiebackCount;
  try {
    scratch.ReadStageFile(path);
  } catch (const std::exception&) {
    return false;
  }
  // A unit switch converts the stage in the tables only; the others keep
  // their files' units until they are loaded.
  const double base = D(scratch.FreeHeight * UnitFactor("L", scratch.UnitSystem, project.UnitSystem));
  level = base * DisplayLengthPerBase(project.UnitSystem);
  return true;
}

}  // namespace

double DisplayLengthPerBase(int unitSystem) { return unitSystem == kEnglishUnits ? kFeetPerInch : 1.0; }

TProjectOverview BuildOverview(const TProgramData& project) {
  TProjectOverview o;
  const TProjectTables& t = project.Tables();
  const double toDisplay = DisplayLengthPerBase(project.UnitSystem);
  const double h = D(project.IncrementLength) * toDisplay;
  auto node = [h](int n) { return n * h; };

  o.UnitSystem = project.UnitSystem;
  o.Title = QString::fromStdString(project.Title);
  o.WallLength = project.IncrementCount * h;
  o.Excavation = D(project.FreeHeight) * toDisplay;
  o.CurrentStage = project.CurrentStage;
  o.ActiveWidth = D(project.ActiveWidth);
  o.PYWidth = D(project.PYWidth);

  if (project.StageCount > 1) {
    for (int k = 1; k <= project.StageCount; ++k) {
      TOverviewStage s{k, o.Excavation, true};
      if (k != project.CurrentStage) s.Known = StageExcavation(project, k, s.Excavation);
      if (!s.Known) s.Excavation = 0;
      o.Stages.push_back(s);
    }
  }

  if (t.PileSect) {
    const TGridTable& p = *t.PileSect;
    for (int r = 0; r < p.RowCount(); ++r) {
      o.Stiffness.push_back({node(IntCell(p, kStiffnessFrom, r)), node(IntCell(p, kStiffnessTo, r)),
                             Cell(p, kStiffnessEI, r)});
    }
  }

  // The soil and its water and surcharges are what the site records carry:
  // shown exactly when the data file has them.
  o.SoilShown = LayersShown(project);
  if (o.SoilShown && t.NewSoil) {
    const TGridTable& soil = *t.NewSoil;
    double top = 0;
    for (int r = 0; r < soil.RowCount(); ++r) {
      TOverviewLayer l;
      l.Type = IntCell(soil, kLayerType, r);
      l.Top = top;
      l.Bottom = Cell(soil, kLayerBottom, r);
      if (const TGridTable* values = soil.Nested(kLayerParameters, r)) {
        // The second row holds the values at the bottom of the layer; every
        // template has the unit weight first and the strength next.
        constexpr int kBottom = 1;
        l.UnitWeight = Cell(*values, kClayUnitWeight, kBottom);
        l.Strength = Cell(*values, kClayCohesion, kBottom);
        if (l.Type == kSilt) l.Cohesion = Cell(*values, kSiltCohesion, kBottom);
      }
      o.Layers.push_back(l);
      top = l.Bottom;
    }
    o.WaterRetained = D(project.WaterDepthBackfill) * toDisplay;
    o.WaterExcavation = D(project.WaterDepthExcavation) * toDisplay;
    o.BackfillSlope = D(project.BackfillSlope);
    // Shown per square foot where it is held per square inch, as the wall
    // dialog shows it.
    o.UniformSurcharge = D(project.SurfacePressure) * (project.UnitSystem == kEnglishUnits ? 144.0 : 1.0);
    if (project.ApplySurcharge && t.SurchargeTable) {
      const TGridTable& s = *t.SurchargeTable;
      // Distances are held in inches or millimetres.
      const double distance = project.UnitSystem == kEnglishUnits ? kFeetPerInch
                              : project.UnitSystem == kSIUnits    ? 0.001
                                                                  : 1.0;
      for (int r = 0; r < s.RowCount(); ++r) {
        o.Surcharges.push_back({IntCell(s, kSurchargeType, r), Cell(s, kSurchargeLoad, r),
                                Cell(s, kSurchargeDistance, r) * distance, Cell(s, kSurchargeWidth, r) * distance});
      }
    }
  }

  if (project.ApplyConcentratedLoads && t.BoundCond) {
    const TGridTable& b = *t.BoundCond;
    for (int r = 0; r < b.RowCount(); ++r) {
      o.Loads.push_back({node(IntCell(b, kRangeFrom, r)), Cell(b, kLoadLateral, r), Cell(b, kLoadMoment, r),
                         Cell(b, kLoadAxial, r)});
    }
  }
  if (project.ApplyTiebacks && t.TiebackTable1) {
    const TGridTable& a = *t.TiebackTable1;
    for (int r = 0; r < a.RowCount(); ++r) {
      o.Tiebacks.push_back({Cell(a, kTiebackDepth, r), Cell(a, kTiebackAngle, r), Cell(a, kTiebackFree, r),
                            Cell(a, kTiebackSpacing, r), Cell(a, kTiebackPrestress, r)});
    }
  }
  if (project.ApplySprings && t.SoilStrength) {
    const TGridTable& s = *t.SoilStrength;
    for (int r = 0; r < s.RowCount(); ++r) {
      o.Springs.push_back({node(IntCell(s, kRangeFrom, r)), Cell(s, kSpringLateral, r), Cell(s, kSpringRotational, r)});
    }
  }
  if (project.ApplyRestraints && t.SoilLayer) {
    const TGridTable& d = *t.SoilLayer;
    for (int r = 0; r < d.RowCount(); ++r) {
      o.Restraints.push_back({node(IntCell(d, kRestraintNode, r)), IntCell(d, kRestraintCase, r),
                              Cell(d, kRestraintDeflection, r), Cell(d, kRestraintSlope, r)});
    }
  }
  return o;
}

}  // namespace ramvex
