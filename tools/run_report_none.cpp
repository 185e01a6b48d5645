// A build without the program's Qt libraries: the runner writes the
// summary and the CSV files, but no calculation report.
#include <cstdio>

#include "run_results.h"

namespace ramvex::run {

bool PdfAvailable() { return false; }

bool WriteReportPdf(const std::filesystem::path&, const TRunFiles&, TProgramData&, bool, const TResultsSummary&,
                    const TPlotFile&, int, char**) {
  std::fprintf(stderr, "ramvex-run: this build has no PDF report\n");
  return false;
}

}  // namespace ramvex::run
