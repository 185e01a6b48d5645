#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "ResultsCsv.h"

namespace ramvex {

namespace {

void Govern(TGoverning& g, double value, double depth, const std::string& problem) {
  if (!std::isfinite(value)) return;
  if (!g.Valid || std::fabs(value) > std::fabs(g.Value)) g = TGoverning{true, value, depth, problem};
}

bool SameDepths(const std::vector<TNodeResult>& a, const std::vector<TNodeResult>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::fabs(a[k].Depth - b[k].Depth) > 1e-9 * std::max(1.0, std::fabs(a[k].Depth))) return false;
  }
  return true;
}

}  // namespace

TEnvelope EnvelopeOf(const TResultsSummary& summary) {
  TEnvelope e;
  const std::vector<TNodeResult>* first = nullptr;
  for (const TProblemSummary& p : summary.Problems) {
    if (!p.HasResults || p.Nodes.empty()) {
      e.LeftOut.push_back(p.Name);
      continue;
    }
    if (first == nullptr) {
      first = &p.Nodes;
      for (const TNodeResult& n : p.Nodes) {
        e.Nodes.push_back({n.Depth, n.Deflection, n.Deflection, n.Moment, n.Moment, n.Shear, n.Shear});
      }
    } else if (!SameDepths(*first, p.Nodes)) {
      e.LeftOut.push_back(p.Name);
      continue;
    } else {
      for (size_t k = 0; k < p.Nodes.size(); ++k) {
        TEnvelopeNode& m = e.Nodes[k];
        const TNodeResult& n = p.Nodes[k];
        m.MinDeflection = std::min(m.MinDeflection, n.Deflection);
        m.MaxDeflection = std::max(m.MaxDeflection, n.Deflection);
        m.MinMoment = std::min(m.MinMoment, n.Moment);
        m.MaxMoment = std::max(m.MaxMoment, n.Moment);
        m.MinShear = std::min(m.MinShear, n.Shear);
        m.MaxShear = std::max(m.MaxShear, n.Shear);
      }
    }
    e.Problems.push_back(p.Name);
    for (const TNodeResult& n : p.Nodes) {
      Govern(e.Deflection, n.Deflection, n.Depth, p.Name);
      Govern(e.Moment, n.Moment, n.Depth, p.Name);
      Govern(e.Shear, n.Shear, n.Depth, p.Name);
    }
  }
  return e;
}

TTextTable EnvelopeTable(const TEnvelope& e, const TSummaryUnits& u) {
  TTextTable t;
  t.Heading = {"Quantity", "Governing value", "Depth", "Problem"};
  t.Units = {"", "", u.Depth, ""};
  auto row = [&](const char* name, const TGoverning& g, const std::string& unit) {
    if (!g.Valid) return;
    t.Rows.push_back({name, NumberText(g.Value) + " " + unit, NumberText(g.Depth), g.Problem});
  };
  row("Deflection", e.Deflection, u.Deflection);
  row("Moment", e.Moment, u.Moment);
  row("Shear", e.Shear, u.Shear);
  return t;
}

void WriteEnvelopeCsv(std::ostream& out, const TEnvelope& e, const TSummaryUnits& u) {
  out << "Depth (" << u.Depth << "),Least deflection (" << u.Deflection << "),Largest deflection (" << u.Deflection
      << "),Least moment (" << u.Moment << "),Largest moment (" << u.Moment << "),Least shear (" << u.Shear
      << "),Largest shear (" << u.Shear << ")\r\n";
  for (const TEnvelopeNode& n : e.Nodes) {
    out << CsvNumber(n.Depth) << ',' << CsvNumber(n.MinDeflection) << ',' << CsvNumber(n.MaxDeflection) << ','
        << CsvNumber(n.MinMoment) << ',' << CsvNumber(n.MaxMoment) << ',' << CsvNumber(n.MinShear) << ','
        << CsvNumber(n.MaxShear) << "\r\n";
  }
}

}  // namespace ramvex
