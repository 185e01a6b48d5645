// Reads arbitrary text as a plot data file.  The read either completes or
// stops with the token reader's message; what it keeps is consistent with
// the counts it read, and the views of it (the values the graphs and the
// summary show, the p-y curves of the CSV files) take only what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PlotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ramvex::TPlotFile plot = ramvex::ParsePlotFile(text);
  if (plot.Complete != plot.Error.empty()) std::abort();
  if (plot.Complete && static_cast<int>(plot.Blocks.size()) != plot.BlockCount) std::abort();
  for (const ramvex::TPlotBlock& b : plot.Blocks) {
    if (b.Pressure.size() > static_cast<size_t>(b.PressureCount) || b.PYCurves.size() > static_cast<size_t>(b.PYCount) ||
        b.Nodes.size() > static_cast<size_t>(b.NodeCount))
      std::abort();
    for (const ramvex::TPYCurve& c : b.PYCurves) {
      if (c.PointCount < 0 ? !c.Points.empty() || c.CutY : c.Points.size() > static_cast<size_t>(c.PointCount))
        std::abort();
      if (b.Complete() && (c.CutY || c.Points.size() != static_cast<size_t>(c.PointCount))) std::abort();
    }
  }
  const ramvex::TPlotValues values = ramvex::PlotValues(plot);
  if (values.Nodes.size() > plot.Blocks.size() || ramvex::PYCurves(plot).size() != values.Nodes.size()) std::abort();
  return 0;
}
