#include "StructuralCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "DefinedTables.h"
#include "ProgramData.h"

namespace ramvex {

namespace {

void Govern(TStructuralGoverning& g, double utilisation, double demand, double capacity, double depth,
            const std::string& problem, const std::string& section) {
  if (g.Valid && utilisation <= g.Utilisation) return;
  g = {true, utilisation, demand, capacity, depth, problem, section};
}

// The axial force at every node: the concentrated axial loads at and above
// it, added down the wall.  A row spreads its value over its nodes, or
// (interpolated) from its value at its first node to the next row's value
// at that row's last node.
std::vector<double> AxialForces(const TProgramData& project, int nodes) {
  std::vector<double> applied(nodes, 0.0);
  if (!project.ApplyConcentratedLoads || !project.Tables().BoundCond) return applied;
  const TGridTable& t = *project.Tables().BoundCond;
  for (int r = 0; r < t.RowCount(); ++r) {
    const int from = std::max(0, t.Int(kRangeFrom, r));
    int to = std::max(from, t.Int(kRangeTo, r));
    const double value = static_cast<double>(t.Float(kLoadAxial, r));
    if (t.Int(kRangeKind, r) == kInterpolateToNextRow && r + 1 < t.RowCount()) {
      to = std::max(from, t.Int(kRangeTo, r + 1));
      const double next = static_cast<double>(t.Float(kLoadAxial, r + 1));
      for (int j = from; j <= to && j < nodes; ++j) {
        const double f = to > from ? double(j - from) / (to - from) : 0;
        applied[j] += value + f * (next - value);
      }
      ++r;  // the next row ends the interpolation
      continue;
    }
    for (int j = from; j <= to && j < nodes; ++j) applied[j] += value;
  }
  // Pounds to kips in a US project, as the results give forces.
  const double scale = project.UnitSystem == kEnglishUnits ? 0.001 : 1;
  std::vector<double> axial(nodes, 0.0);
  double sum = 0;
  for (int j = 0; j < nodes; ++j) {
    sum += applied[j] * scale;
    axial[j] = sum;
  }
  return axial;
}

}  // namespace

TWallDesign WallDesignOf(const TProgramData& project, const TDesignCriteria& criteria,
                         const TSectionLibrary& library) {
  TWallDesign d;
  d.Units = project.UnitSystem;
  const int nodes = std::max(1, project.IncrementCount + 1);
  if (criteria.WallSection.Empty() && criteria.RowSections.empty()) {
    d.Missing = "no section chosen";
    return d;
  }
  d.SectionOf.assign(nodes, "");
  d.Resistance.assign(nodes, TSectionResistance{});
  std::vector<bool> covered(nodes, false);
  const double width = static_cast<double>(project.ActiveWidth);
  const auto resolve = [&](const TSectionChoice& choice, std::string& missing) -> std::optional<TSectionResistance> {
    const TSection* s = library.Section(choice.Section);
    if (!s) {
      missing = "the section \"" + choice.Section + "\" is not in the section library";
      return std::nullopt;
    }
    const TSteelGrade* g = choice.Grade.empty() ? nullptr : library.Grade(choice.Grade);
    if (!choice.Grade.empty() && !g) {
      missing = "the steel grade \"" + choice.Grade + "\" is not in the section library";
      return std::nullopt;
    }
    if (!g && !(s->MomentCapacity > 0)) {
      missing = "the section \"" + choice.Section + "\" needs a steel grade";
      return std::nullopt;
    }
    return SectionResistance(*s, g, width, project.UnitSystem, criteria.Structural);
  };
  const auto name = [](const TSectionChoice& c) { return c.Grade.empty() ? c.Section : c.Section + " " + c.Grade; };
  if (!criteria.WallSection.Empty()) {
    const auto r = resolve(criteria.WallSection, d.Missing);
    if (!r) return d;
    std::fill(d.Resistance.begin(), d.Resistance.end(), *r);
    std::fill(d.SectionOf.begin(), d.SectionOf.end(), name(criteria.WallSection));
    std::fill(covered.begin(), covered.end(), true);
  }
  const TGridTable* rows = project.Tables().PileSect.get();
  for (const auto& [row, choice] : criteria.RowSections) {
    if (choice.Empty()) continue;
    if (!rows || row < 1 || row > rows->RowCount()) {
      d.Missing = "the section of stiffness row " + std::to_string(row) + " names a row the wall does not have";
      return d;
    }
    const auto r = resolve(choice, d.Missing);
    if (!r) return d;
    const int from = std::max(0, rows->Int(kStiffnessFrom, row - 1));
    const int to = std::min(nodes - 1, rows->Int(kStiffnessTo, row - 1));
    for (int j = from; j <= to; ++j) {
      d.Resistance[j] = *r;
      d.SectionOf[j] = name(choice);
      covered[j] = true;
    }
  }
  if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
    d.Missing = "some nodes of the wall have no section: choose one for the whole wall or for every stiffness row";
    return d;
  }
  d.Axial = AxialForces(project, nodes);
  return d;
}

TStationCheck CheckStation(const TSectionResistance& r, double depth, double moment, double shear, double axial) {
  TStationCheck c;
  c.Depth = depth;
  c.Moment = std::fabs(moment);
  c.Shear = std::fabs(shear);
  c.Axial = std::fabs(axial);
  c.MomentRd = r.Moment;
  c.ShearRd = r.Shear;
  if (r.Moment > 0) c.Bending = c.Moment / r.Moment;
  if (r.Shear > 0) c.ShearUse = c.Shear / r.Shear;
  const double n = r.Axial > 0 ? c.Axial / r.Axial : 0;
  if (r.Rule == TStructuralRule::AllowableStress) {
    // The stresses of the axial force and the moment add; shear is checked
    // on its own.
    c.ReducedMomentRd = r.Moment * std::max(0.0, 1 - n);
    c.Interaction = n + c.Bending;
    return c;
  }
  // EN 1993-5 cl. 5.2.2(9) and EN 1993-1-1 cl. 6.2.8: above half the shear
  // resistance the webs lose rho of their moment.
  double reduced = r.Moment;
  if (r.Shear > 0 && c.Shear > 0.5 * r.Shear) {
    const double rho = std::pow(std::min(2 * c.Shear / r.Shear - 1, 1.0), 2);
    reduced = std::max(0.0, r.Moment - rho * r.WebMoment);
  }
  // Axial force (EN 1993-5 cl. 5.2.3, EN 1993-1-1 cl. 6.2.9) on the moment
  // left by the shear.
  if (n > r.AxialFree) reduced = std::min(reduced, std::max(0.0, r.AxialFactor * reduced * (1 - n)));
  c.ReducedMomentRd = reduced;
  if (reduced > 0) {
    c.Interaction = c.Moment / reduced;
  } else if (r.Moment > 0) {
    // Nothing left for the moment: the shear or the axial force alone
    // reaches its resistance.
    c.Interaction = std::max({1.0, n, c.ShearUse});
  }
  return c;
}

TStructuralCheck StructuralCheckOf(const TWallDesign& design, const TResultsSummary& summary,
                                   const TEnvelope& envelope) {
  TStructuralCheck out;
  out.Missing = design.Missing;
  if (!design.Missing.empty() || design.Resistance.empty()) {
    if (out.Missing.empty()) out.Missing = "no section chosen";
    return out;
  }
  const auto at = [&](size_t j) { return std::min(j, design.Resistance.size() - 1); };
  const auto axial = [&](size_t j) { return design.Axial.empty() ? 0.0 : design.Axial[std::min(j, design.Axial.size() - 1)]; };
  const auto record = [&](const TStationCheck& c, size_t j, const std::string& problem) {
    const std::string& section = design.SectionOf[at(j)];
    if (c.MomentRd > 0) Govern(out.Bending, c.Bending, c.Moment, c.MomentRd, c.Depth, problem, section);
    if (c.ShearRd > 0) Govern(out.Shear, c.ShearUse, c.Shear, c.ShearRd, c.Depth, problem, section);
    if (c.MomentRd > 0) Govern(out.Interaction, c.Interaction, c.Moment, c.ReducedMomentRd, c.Depth, problem, section);
  };
  for (const TProblemSummary& p : summary.Problems) {
    if (!p.HasResults) continue;
    out.Problems.push_back(p.Name);
    std::vector<TStationCheck>& stations = out.Stations.emplace_back();
    for (size_t j = 0; j < p.Nodes.size(); ++j) {
      const TNodeResult& node = p.Nodes[j];
      stations.push_back(CheckStation(design.Resistance[at(j)], node.Depth, node.Moment, node.Shear, axial(j)));
      record(stations.back(), j, p.Name);
    }
  }
  for (size_t j = 0; j < envelope.Nodes.size(); ++j) {
    const TEnvelopeNode& e = envelope.Nodes[j];
    const double moment = std::max(std::fabs(e.MinMoment), std::fabs(e.MaxMoment));
    const double shear = std::max(std::fabs(e.MinShear), std::fabs(e.MaxShear));
    out.Envelope.push_back(CheckStation(design.Resistance[at(j)], e.Depth, moment, shear, axial(j)));
  }
  return out;
}

}  // namespace ramvex
