#include "report_tables.h"

#include <exception>
#include <locale>
#include <sstream>

namespace ramvex::test {

namespace {

// A line of numbers only; empty for any other line.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    try {
      size_t used = 0;
      v.push_back(std::stod(word, &used));
      if (used != word.size()) return {};
    } catch (const std::exception&) {
      return {};
    }
  }
  return v;
}

}  // namespace

std::vector<ReportProblem> readReportTables(const std::string& text) {
  std::vector<ReportProblem> problems;
  std::istringstream in(text);
  std::string line;
  enum { None, Results, Tiebacks } mode = None;
  bool rows = false;
  while (std::getline(in, line)) {
    if (line.find("RESULTS -- ITERATION") != std::string::npos) {
      problems.emplace_back();
      problems.back().iterations = std::stoi(line.substr(line.find("ITERATION") + 9));
      mode = Results;
      rows = false;
    } else if (line.find("TIE BACK RESULTS") != std::string::npos) {
      mode = Tiebacks;
      rows = false;
    } else if (mode != None) {
      // Rows follow the heading's line of dashes and end at the first line
      // that is not a row.
      std::vector<double> v = Numbers(line);
      if (mode == Results && v.size() == 8) {
        problems.back().rows.push_back(v);
        rows = true;
      } else if (mode == Tiebacks && v.size() == 6) {
        problems.back().tiebacks.push_back(v);
        rows = true;
      } else if (rows) {
        mode = None;
      }
    }
  }
  return problems;
}

}  // namespace ramvex::test
