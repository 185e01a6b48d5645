// The results and tieback tables of an engine report, read by
// whitespace-separated words, independently of the program's fixed-column
// report reader: the tests' reference for what the report says.
#pragma once

#include <string>
#include <vector>

namespace ramvex::test {

// One problem's tables, in the report's units (inches and pounds in US).
struct ReportProblem {
  int iterations = 0;
  std::vector<std::vector<double>> rows;      // station, x, defl, slope, moment, shear, reaction, EI
  std::vector<std::vector<double>> tiebacks;  // n, station, x, horizontal, anchor, per tieback
};

// Every problem of the report that has a results table, in order.
std::vector<ReportProblem> readReportTables(const std::string& text);

}  // namespace ramvex::test
