// The straightforward readers the faster ones replaced: a token reader that
// keeps a string per line and per word, reals through the library's long
// double conversion, and the report read with a cleaned copy of every line.
// The tests hold the faster readers to their results.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "NumberText.h"
#include "PlotFile.h"
#include "ReportOutcome.h"
#include "WordRead.h"

namespace ramvex::previous {

RealParse ParseReal(std::string_view text, long double& value);
RealParse ParseEngineReal(std::string_view text, long double& value);

struct TWordContainer {
  std::string Line;                // the line as read, without its line end
  std::vector<std::string> Words;  // empty for a line of blanks
};

// Same interface and messages as ramvex::TWordReader (EInOutError).
class TWordReader {
 public:
  static TWordReader FromText(std::string_view text);

  bool AtEnd() const { return line_ == lines_.size(); }
  int WordCount() const;
  std::string NextWord();
  long double ReadReal();
  int ReadInteger();
  std::string ReadLine();
  std::size_t LineIndex() const { return line_; }
  std::size_t WordIndex() const { return word_; }
  std::size_t LineCount() const { return lines_.size(); }

 private:
  TWordReader() = default;
  void Split(std::string_view text);
  [[noreturn]] void FailItem(const char* expected) const;

  std::vector<TWordContainer> lines_;
  std::size_t line_ = 0;
  std::size_t word_ = 0;
};

TPlotFile ParsePlotFile(const std::string& text);
TReportOutcome ParseReport(std::string_view text);

}  // namespace ramvex::previous
