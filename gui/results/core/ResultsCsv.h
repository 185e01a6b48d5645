// CSV results for spreadsheets and scripts: one row per node and problem,
// and the p-y curves of every problem.  Numbers are written with a point as
// decimal separator whatever the user's locale, in the summary's units,
// which the header names.
#pragma once

#include <iosfwd>
#include <string>

#include "PlotFile.h"
#include "ResultsSummary.h"

namespace ramvex {

// Problem, depth, deflection, slope, moment, shear, net reaction.
void WriteResultsCsv(std::ostream& out, const TResultsSummary& summary);
// Problem, curve, label, point, y, p: the p-y curves of every block of the
// plot file read whole, each problem's own (the graphs keep only the last
// block's curves, padded to one length).
void WritePYCsv(std::ostream& out, const TResultsSummary& summary, const TPlotFile& plot);

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);
// A number in full precision (17 significant digits at most, shortest form
// that reads back to the same value).
std::string CsvNumber(double value);

}  // namespace ramvex
