#include "RunChecks.h"

#include <cmath>
#include <vector>

#include "NumberText.h"
#include "ProgramData.h"
#include "ProjectFields.h"

namespace ramvex {

namespace {

std::string Number(long double v) { return FormatGeneral(v, 15); }

}  // namespace

std::optional<std::string> CheckWallStiffness(const TProgramData& project) {
  const TGridTable& sections = *project.Tables().PileSect;
  const int n = project.IncrementCount;
  for (int r = 0; r < sections.RowCount(); ++r) {
    const std::string row = std::to_string(r + 1);
    const std::string tail = " in row " + row + " of Wall Stiffness definition\nis greater than number of nodes defined, " +
                             std::to_string(n) + ".\nPlease check on Wall Properties Windows and Wall Stiffness Table";
    const int from = sections.Int(kStiffnessFrom, r);
    if (from > n) return "Initial Node, " + std::to_string(from) + tail;
    const int to = sections.Int(kStiffnessTo, r);
    if (to > n) return "End Node, " + std::to_string(to) + tail;
  }
  return std::nullopt;
}

std::optional<std::string> CheckBackfillSlope(const TProgramData& project) {
  const long double slope = project.BackfillSlope;
  if (!(slope > 0)) return std::nullopt;
  const TGridTable& soil = *project.Tables().NewSoil;
  for (int j = 0; j < soil.RowCount(); ++j) {
    const int type = soil.Int(kLayerType, j);
    if (type != kSand && type != kSilt) continue;
    const TGridTable* parameters = soil.Nested(kLayerParameters, j);
    // Friction angle at the top of the layer: row 1, the same column for both.
    static_assert(static_cast<int>(kSandFriction) == kSiltFriction);
    if (!parameters || parameters->RowCount() < 1 || parameters->ColumnCount() < 2) continue;
    const long double angle = parameters->Float(kSandFriction, 0);
    if (!(angle < slope)) continue;
    const std::string layer = std::to_string(j + 1);
    if (type == kSand) {
      return "Slope of the Backfill: " + Number(slope) + " deg.\nis greater than friction angle, " + Number(angle) +
             " deg.,\nin layer " + layer + "\nPlease check on Wall Configuration and Soil Layers Windows";
    }
    return "Slope of the Backfill: " + Number(slope) + "\nis greater than friction angle, " + Number(angle) +
           ",\nin layer " + layer + "\nPlease check Soil Layers";
  }
  return std::nullopt;
}

namespace {

// Whether the data file carries the site records: the soil layers, the
// resisting width and the surcharges.
bool WritesSiteRecords(const TProgramData& p) {
  return p.DerivedEarthPressureOption(false) >= kTriangularEarthPressure || p.GeneratePYCurves;
}

std::string Place(const TGridTable& t, int row) {
  std::string title = t.EditorTitle();
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title + ", row " + std::to_string(row + 1);
}

// Every float cell of the table and of its nested tables within its
// column's range.
std::optional<std::string> CheckTableValues(const TGridTable& t) {
  for (int c = 0; c < t.ColumnCount(); ++c) {
    const TColumn* column = t.Column(c);
    for (int r = 0; r < column->CellCount(); ++r) {
      if (auto* f = dynamic_cast<const TFloatColumn*>(column)) {
        if (auto m = RangeMessage(f->Range(), f->GetFloat(r), f->CellPlace(r) + ":", f->UnitText())) return m;
      } else if (dynamic_cast<const TTableColumn*>(column)) {
        if (const TGridTable* nested = column->GetTable(r)) {
          if (auto m = CheckTableValues(*nested)) return m;
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> NodeOutside(const TGridTable& t, int column, int row, int n) {
  const int node = t.Int(column, row);
  if (node >= 0 && node <= n) return std::nullopt;
  return t.Column(column)->CellPlace(row) + ": node " + std::to_string(node) + " lies outside the wall, whose nodes are 0 to " +
         std::to_string(n) + ".\nEnter a node from 0 to " + std::to_string(n) +
         " or change the increments in Wall Properties.";
}

}  // namespace

std::optional<std::string> CheckProjectValues(const TProgramData& project) {
  using F = TProjectField;
  std::vector<F> fields = {F::IncrementCount, F::IncrementLength, F::FreeHeight, F::MaxDeflection,
                           F::ClosureTolerance, F::ActiveWidth};
  if (WritesSiteRecords(project)) fields.push_back(F::PYWidth);
  for (F f : fields) {
    if (auto m = CheckField(f, ShownValue(project, f), project.UnitSystem)) {
      return *m + "\nPlease correct it in the Wall Properties or Wall Configuration window.";
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckStiffnessCoverage(const TProgramData& project) {
  const TGridTable& t = *project.Tables().PileSect;
  const int n = project.IncrementCount;
  if (t.RowCount() == 0) {
    return "Wall Stiffness has no rows: every node from 0 to " + std::to_string(n) +
           " needs a flexural stiffness (EI).\nAdd a row from node 0 to node " + std::to_string(n) +
           " in the Wall Stiffness table (Wall Properties, Enter Section Data).";
  }
  std::vector<bool> covered(static_cast<size_t>(std::max(n, 0)) + 1, false);
  for (int r = 0; r < t.RowCount(); ++r) {
    int from = t.Int(kStiffnessFrom, r);
    const int to = t.Int(kStiffnessTo, r);
    if (to < from) {
      return Place(t, r) + ": the end node " + std::to_string(to) + " lies before the start node " +
             std::to_string(from) + ".\nEnter an end node at or after the start node.";
    }
    // A row that interpolates to the next one spans up to the next row's
    // end node.
    int last = to;
    if (t.Int(kStiffnessKind, r) == kInterpolateToNextRow && r + 1 < t.RowCount()) {
      last = std::max(last, t.Int(kStiffnessTo, r + 1));
    }
    for (int k = std::max(from, 0); k <= std::min(last, n); ++k) covered[static_cast<size_t>(k)] = true;
  }
  for (int k = 0; k <= n; ++k) {
    if (covered[static_cast<size_t>(k)]) continue;
    int end = k;
    while (end < n && !covered[static_cast<size_t>(end + 1)]) ++end;
    const std::string nodes = end == k ? "node " + std::to_string(k) : "nodes " + std::to_string(k) + " to " + std::to_string(end);
    return "Wall Stiffness: " + nodes + (end == k ? " lies" : " lie") + " in no row and would have no flexural stiffness (EI).\n"
           "Extend a row or add one so that the rows cover every node from 0 to " + std::to_string(n) + ".";
  }
  return std::nullopt;
}

std::optional<std::string> CheckNodeReferences(const TProgramData& project) {
  const TProjectTables& t = project.Tables();
  const int n = project.IncrementCount;
  struct Ref {
    const TGridTable* Table;
    std::vector<int> Columns;
    bool Used;
  };
  const std::vector<Ref> refs = {
      {t.PileSect.get(), {kStiffnessFrom, kStiffnessTo}, true},
      {t.SoilLayer.get(), {kRestraintNode}, project.ApplyRestraints},
      {t.BoundCond.get(), {kRangeFrom, kRangeTo}, project.ApplyConcentratedLoads},
      {t.SoilStrength.get(), {kRangeFrom, kRangeTo}, project.ApplySprings},
      {t.PYCurves2.get(), {kCurveSetNode}, project.ApplyExternalPYCurves},
      {t.MEICurves2.get(), {kMomentCurveFrom, kMomentCurveTo}, project.ApplyEICurves},
  };
  for (const Ref& ref : refs) {
    if (!ref.Used) continue;
    for (int r = 0; r < ref.Table->RowCount(); ++r) {
      for (int c : ref.Columns) {
        if (auto m = NodeOutside(*ref.Table, c, r, n)) return m;
      }
    }
  }
  // A tieback acts at the node nearest its depth, held in feet in unit
  // system 1 and the increment length in inches.
  if (project.ApplyTiebacks) {
    const TGridTable& tiebacks = *t.TiebackTable1;
    const auto* depth = dynamic_cast<const TFloatColumn*>(tiebacks.Column(kTiebackDepth));
    const long double perIncrement = project.UnitSystem == kEnglishUnits ? 12.0L : 1.0L;
    const long double toe = n * project.IncrementLength / perIncrement;
    for (int r = 0; r < tiebacks.RowCount(); ++r) {
      const long double d = tiebacks.Float(kTiebackDepth, r);
      if (std::round(d * perIncrement / project.IncrementLength) <= n) continue;
      const std::string unit = depth->UnitText().empty() ? "" : " " + depth->UnitText();
      return depth->CellPlace(r) + ": " + Number(d) + unit + " lies below the toe of the wall, " + Number(toe) + unit +
             " deep.\nEnter a depth from 0 to " + Number(toe) + unit + " or lengthen the wall in Wall Properties.";
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckLayerDepths(const TProgramData& project) {
  if (!WritesSiteRecords(project)) return std::nullopt;
  std::vector<const TGridTable*> tables = {project.Tables().NewSoil.get()};
  if (project.LongTermAnalysis) tables.push_back(project.Tables().LongSoil.get());
  for (const TGridTable* t : tables) {
    if (t->RowCount() == 0) return t->Caption() + " has no rows.\nAdd the soil layers from the top of the wall down.";
    long double top = 0;
    for (int r = 0; r < t->RowCount(); ++r) {
      const long double bottom = t->Float(kLayerBottom, r);
      if (!(bottom > top)) {
        return t->Column(kLayerBottom)->CellPlace(r) + ": the layer's bottom, " + Number(bottom) +
               ", must lie below its top, " + Number(top) +
               ".\nEnter the layers from the top down, each bottom deeper than the one above.";
      }
      top = bottom;
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckTableRanges(const TProgramData& project) {
  const TProjectTables& t = project.Tables();
  std::vector<const TGridTable*> tables = {t.PileSect.get()};
  if (project.ApplySprings) tables.push_back(t.SoilStrength.get());
  if (project.ApplyTiebacks) tables.push_back(t.TiebackTable1.get());
  if (project.ApplyPYModification) tables.push_back(t.PYMod.get());
  if (project.ApplyExternalPYCurves) tables.push_back(t.PYCurves2.get());
  if (project.ApplyEICurves) tables.push_back(t.MEICurves2.get());
  if (WritesSiteRecords(project)) {
    tables.push_back(t.NewSoil.get());
    if (project.LongTermAnalysis) tables.push_back(t.LongSoil.get());
    if (project.ApplySurcharge) tables.push_back(t.SurchargeTable.get());
  }
  for (const TGridTable* table : tables) {
    if (auto m = CheckTableValues(*table)) return *m;
  }
  return std::nullopt;
}

std::optional<std::string> CheckProject(const TProgramData& project) {
  for (auto check : {CheckProjectValues, CheckWallStiffness, CheckStiffnessCoverage, CheckNodeReferences,
                     CheckLayerDepths, CheckTableRanges, CheckBackfillSlope}) {
    if (auto warning = check(project)) return warning;
  }
  return std::nullopt;
}

}  // namespace ramvex
