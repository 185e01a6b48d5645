#include "Anchors.h"

#include <cmath>
#include <numbers>

#include "ProgramData.h"

namespace ramvex {

namespace {

std::vector<TAnchorData> CurrentAnchors(const TProgramData& project) {
  std::vector<TAnchorData> out;
  if (!project.ApplyTiebacks) return out;
  const TGridTable& t = *project.Tables().TiebackTable1;
  for (int r = 0; r < t.RowCount(); ++r) {
    out.push_back({static_cast<double>(t.Float(kTiebackArea, r)), static_cast<double>(t.Float(kTiebackAngle, r)),
                   static_cast<double>(t.Float(kTiebackSpacing, r)), static_cast<double>(project.ActiveWidth)});
  }
  return out;
}

}  // namespace

std::vector<std::vector<TAnchorData>> AnchorDataOf(TProgramData& project) {
  std::vector<std::vector<TAnchorData>> out;
  if (project.StageCount > 1) {
    const int at = project.CurrentStage;
    for (int stage = 1; stage <= project.StageCount; ++stage) {
      project.SwitchStage(stage);
      out.push_back(CurrentAnchors(project));
    }
    project.SwitchStage(at);
    return out;
  }
  out.push_back(CurrentAnchors(project));
  if (project.LongTermAnalysis) out.push_back(out.front());
  return out;
}

TAnchorForce AnchorForceOf(double horizontalPerStation, const TAnchorData& a, int units) {
  // Spacing in feet against Wa in inches in US customary units.
  const double spacing = a.Spacing * (units == kEnglishUnits ? 12 : 1);
  TAnchorForce f;
  f.Horizontal = a.ActiveWidth > 0 ? horizontalPerStation * spacing / a.ActiveWidth : NAN;
  f.Axial = f.Horizontal / std::cos(a.Angle * std::numbers::pi / 180);
  return f;
}

double TendonCapacity(double area, double strength, double factor, int units) {
  // in^2 x ksi gives kips; mm^2 x kN/m^2 gives 1e-6 kN.
  if (units == kEnglishUnits) return area * (strength / kKPaPerKsi) * factor;
  return area * 1e-6 * strength * factor;
}

std::vector<TAnchorResult> AnchorResults(const TResultsSummary& summary,
                                         const std::vector<std::vector<TAnchorData>>& anchors,
                                         const TDesignCriteria& criteria) {
  std::vector<TAnchorResult> out;
  for (size_t k = 0; k < summary.Problems.size(); ++k) {
    const TProblemSummary& p = summary.Problems[k];
    for (const TTiebackForce& t : p.Tiebacks) {
      TAnchorResult r;
      r.Problem = p.Name;
      r.Number = t.Number;
      r.Depth = t.Depth;
      const size_t row = static_cast<size_t>(t.Number - 1);
      if (t.Number >= 1 && k < anchors.size() && row < anchors[k].size()) {
        r.HasData = true;
        r.Data = anchors[k][row];
        r.Force = AnchorForceOf(t.Horizontal, r.Data, summary.Units);
      } else {
        r.Force = {NAN, t.Force};
      }
      if (criteria.TiebackBasis == TTiebackCapacity::Entered) {
        const double toResults = summary.Units == kEnglishUnits ? 1 / kKNPerKip : 1;
        r.Capacity = criteria.TiebackCapacity * toResults;
      } else if (r.HasData && criteria.TendonStrength > 0) {
        r.Capacity = TendonCapacity(r.Data.Area, criteria.TendonStrength, criteria.TendonFactor, summary.Units);
      }
      out.push_back(r);
    }
  }
  return out;
}

TTextTable AnchorTable(const std::vector<TAnchorResult>& anchors, const TSummaryUnits& u) {
  TTextTable t;
  t.Heading = {"Problem", "Tieback", "Depth", "Angle", "Spacing", "Horizontal", "Axial", "Capacity", "Utilisation"};
  t.Units = {"", "", u.Depth, "deg", u.Depth, u.TiebackForce, u.TiebackForce, u.TiebackForce, ""};
  for (const TAnchorResult& a : anchors) {
    const bool capacity = a.Capacity > 0;
    t.Rows.push_back({a.Problem, "T" + std::to_string(a.Number), NumberText(a.Depth),
                      a.HasData ? NumberText(a.Data.Angle) : "-", a.HasData ? NumberText(a.Data.Spacing) : "-",
                      NumberText(a.Force.Horizontal), NumberText(a.Force.Axial),
                      capacity ? NumberText(a.Capacity) : "-",
                      capacity ? NumberText(std::fabs(a.Force.Axial) / a.Capacity, 3) : "-"});
  }
  return t;
}

}  // namespace ramvex
