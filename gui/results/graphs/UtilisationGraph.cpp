#include "UtilisationGraph.h"

#include <algorithm>

namespace ramvex {

void FillUtilisation(TGraphPlot& graph, const std::vector<TStationCheck>& stations, const std::string& prefix) {
  constexpr TCurveList P1 = TCurveList::Panel1;
  if (stations.empty()) {
    graph.SetCurveCount(P1, 0);
    return;
  }
  const int n = static_cast<int>(stations.size());
  graph.SetCurveCount(P1, 4);
  for (int c = 0; c < 3; ++c) graph.Curve(P1, c).Points.assign(static_cast<size_t>(n), {});
  for (int i = 0; i < n; ++i) {
    const TStationCheck& s = stations[static_cast<size_t>(i)];
    const long double depth = s.Depth;
    graph.Point(P1, 0, i) = {s.Bending, depth};
    graph.Point(P1, 1, i) = {s.ShearUse, depth};
    graph.Point(P1, 2, i) = {s.Interaction, depth};
  }
  const auto [top, bottom] = std::minmax_element(stations.begin(), stations.end(),
                                                 [](const TStationCheck& a, const TStationCheck& b) { return a.Depth < b.Depth; });
  graph.Curve(P1, 3).Points = {{1, top->Depth}, {1, bottom->Depth}};
  // Below the limit everywhere, the axis would end at 1.0 and the frame
  // would hide the limit line.
  graph.XReach = 1.1L;
  for (int c = 0; c < 4; ++c) {
    TLine& line = graph.Curve(P1, c);
    line.Name = prefix.empty() ? kUtilisationCurves[c] : prefix + ", " + kUtilisationCurves[c];
    line.LabelValue = c + 1;
  }
}

bool SectionChosen(const TDesignCriteria& criteria) {
  if (!criteria.WallSection.Empty()) return true;
  return std::any_of(criteria.RowSections.begin(), criteria.RowSections.end(),
                     [](const auto& row) { return !row.second.Empty(); });
}

}  // namespace ramvex
