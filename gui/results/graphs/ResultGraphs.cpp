#include "ResultGraphs.h"

#include <array>

namespace ramvex {

namespace {

// The graph of each row, in the order of the rows.
constexpr std::array<TGraphPlot TResultGraphs::*, kGraphCount> kMembers = {
    &TResultGraphs::pltPY,   &TResultGraphs::pltDef, &TResultGraphs::pltMom, &TResultGraphs::pltShear,
    &TResultGraphs::pltSoil, &TResultGraphs::pltDMS, &TResultGraphs::pltLD,  &TResultGraphs::PltCombine,
    &TResultGraphs::pltEnv,
    &TResultGraphs::pltUtil,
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

void TResultGraphs::RestoreDesignedSettings() {
  const TGraphPlot designed;
  for (const TGraphRow& r : kGraphRows) {
    TGraphPlot& g = Graph(r.Graph);
    g.ShowLegend = true;
    g.ShowLayers = designed.ShowLayers;
    g.ShowWall = designed.ShowWall;
    g.Markers = 1;
    g.SizeFont = designed.SizeFont;
    g.WidthLine = designed.WidthLine;
    g.UserTitle = designed.UserTitle;
    g.TitleOnTop = designed.TitleOnTop;
    // The soil-layer list is named by the reader alone; the panels may carry
    // names typed for the other project.
    for (TCurveList list : {TCurveList::Panel1, TCurveList::Panel2, TCurveList::Panel3}) {
      for (int i = 0; i < g.CurveCount(list); ++i) {
        TLine& line = g.Curve(list, i);
        line.Name.clear();
        line.Shown = true;
        line.Included = true;
      }
    }
  }
}

TResultsSummary SummarizeRun(const TProgramData& project, const TResultGraphs& graphs,
                             const std::filesystem::path& reportPath) {
  return SummarizeRun(project, graphs.Values, reportPath);
}

}  // namespace ramvex
