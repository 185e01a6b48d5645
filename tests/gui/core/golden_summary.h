// The summary of an example's golden report and plot data, as the engine
// wrote them, for tests of what is worked out from a run's results.
#pragma once

#include <filesystem>
#include <string>

#include "ResultsSummary.h"

namespace ramvex::test {

inline TResultsSummary GoldenSummary(const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(RAMVEX_SOURCE_DIR) / "examples" / "golden";
  const TPlotValues values = PlotValues(LoadPlotFile(golden / (name + ".rv5p")));
  return SummarizeResults(name, ReadReport(golden / (name + ".rv5o")), values, values.Units);
}

}  // namespace ramvex::test
