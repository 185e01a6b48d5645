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
  std::vector<TEnvelopeProblem> problems;
  for (const TProblemSummary& p : summary.Problems) {
    problems.push_back({p.Name, p.HasResults ? &p.Nodes : nullptr});
  }
  return EnvelopeOf(problems);
}

TEnvelope EnvelopeOf(const std::vector<TEnvelopeProblem>& problems) {
  TEnvelope e;
  const std::vector<TNodeResult>* first = nullptr;
  for (const TEnvelopeProblem& p : problems) {
    if (p.Nodes == nullptr || p.Nodes->empty()) {
      e.LeftOut.push_back(p.Name);
      continue;
    }
    const int at = static_cast<int>(e.Problems.size());
    if (first == nullptr) {
      first = p.Nodes;
      for (const TNodeResult& n : *p.Nodes) {
        TEnvelopeNode m;
        m.Depth = n.Depth;
        m.MinDeflection = m.MaxDeflection = n.Deflection;
        m.MinMoment = m.MaxMoment = n.Moment;
        m.MinShear = m.MaxShear = n.Shear;
        e.Nodes.push_back(m);
      }
    } else if (!SameDepths(*first, *p.Nodes)) {
      e.LeftOut.push_back(p.Name);
      continue;
    } else {
      auto less = [at](double& m, int& of, double v) {
        if (v < m) m = v, of = at;
      };
      auto more = [at](double& m, int& of, double v) {
        if (v > m) m = v, of = at;
      };
      for (size_t k = 0; k < p.Nodes->size(); ++k) {
        TEnvelopeNode& m = e.Nodes[k];
        const TNodeResult& n = (*p.Nodes)[k];
        less(m.MinDeflection, m.MinDeflectionOf, n.Deflection);
        more(m.MaxDeflection, m.MaxDeflectionOf, n.Deflection);
        less(m.MinMoment, m.MinMomentOf, n.Moment);
        more(m.MaxMoment, m.MaxMomentOf, n.Moment);
        less(m.MinShear, m.MinShearOf, n.Shear);
        more(m.MaxShear, m.MaxShearOf, n.Shear);
      }
    }
    e.Problems.push_back(p.Name);
    for (const TNodeResult& n : *p.Nodes) {
      Govern(e.Deflection, n.Deflection, n.Depth, p.Name);
      Govern(e.Moment, n.Moment, n.Depth, p.Name);
      Govern(e.Shear, n.Shear, n.Depth, p.Name);
    }
  }
  return e;
}

namespace {

// The fields of a node that hold the largest or least value of a quantity
// and its problem.
struct TEnvelopeFields {
  double TEnvelopeNode::*Value;
  int TEnvelopeNode::*Of;
};

TEnvelopeFields FieldsOf(TEnvelopeQuantity q, bool largest) {
  using N = TEnvelopeNode;
  switch (q) {
    case TEnvelopeQuantity::Moment:
      return largest ? TEnvelopeFields{&N::MaxMoment, &N::MaxMomentOf} : TEnvelopeFields{&N::MinMoment, &N::MinMomentOf};
    case TEnvelopeQuantity::Shear:
      return largest ? TEnvelopeFields{&N::MaxShear, &N::MaxShearOf} : TEnvelopeFields{&N::MinShear, &N::MinShearOf};
    case TEnvelopeQuantity::Deflection: break;
  }
  return largest ? TEnvelopeFields{&N::MaxDeflection, &N::MaxDeflectionOf}
                 : TEnvelopeFields{&N::MinDeflection, &N::MinDeflectionOf};
}

}  // namespace

double EnvelopeValue(const TEnvelopeNode& n, TEnvelopeQuantity q, bool largest) { return n.*FieldsOf(q, largest).Value; }

int EnvelopeProblem(const TEnvelopeNode& n, TEnvelopeQuantity q, bool largest) { return n.*FieldsOf(q, largest).Of; }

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
