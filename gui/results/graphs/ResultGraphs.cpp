#include "ResultGraphs.h"

#include <array>

namespace ramvex {

namespace {

// The graph of each row, in the order of the rows.
constexpr std::array<TGraphPlot TResultGraphs::*, kGraphCount> kMembers = {
    &TResultGraphs::pltPY,   &TResultGraphs::pltDef, &TResultGraphs::pltMom, &TResultGraphs::pltShear,
    &TResultGraphs::pltSoil, &TResultGraphs::pltDMS, &TResultGraphs::pltLD,  &TResultGraphs::PltCombine,
};

constexpr bool EachRowHasItsOwnGraph() {
  for (size_t i = 0; i < kMembers.size(); ++i) {
    if (kMembers[i] == nullptr) return false;
    for (size_t j = 0; j < i; ++j) {
      if (kMembers[i] == kMembers[j]) return false;
    }
  }
  return true;
}
static_assert(EachRowHasItsOwnGraph());

}  // namespace

TGraphPlot& TResultGraphs::Graph(TGraph graph) { return this->*kMembers[static_cast<size_t>(graph)]; }
const TGraphPlot& TResultGraphs::Graph(TGraph graph) const { return this->*kMembers[static_cast<size_t>(graph)]; }

TResultGraphs::TResultGraphs() {
  for (const TGraphRow& r : kGraphRows) {
    TGraphPlot& g = Graph(r.Graph);
    g.Caption = r.Caption;
    g.CurveName = r.CurveName;
    g.XCaption = r.XCaption;
    g.XUnits = r.XUnits;
    g.YCaption = r.YCaption;
    g.YUnits = r.YUnits;
    g.XOnTop = r.XOnTop;
    g.ShowLegend = true;
    g.Markers = 1;
  }
}

std::vector<TGraphPlot*> TResultGraphs::All() {
  std::vector<TGraphPlot*> all;
  for (const TGraphRow& r : kGraphRows) all.push_back(&Graph(r.Graph));
  return all;
}

TResultsSummary SummarizeRun(const TProgramData& project, const TResultGraphs& graphs,
                             const std::filesystem::path& reportPath) {
  return SummarizeRun(project, graphs.Values, reportPath);
}

}  // namespace ramvex
