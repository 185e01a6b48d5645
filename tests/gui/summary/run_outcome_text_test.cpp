// The message after a run: how the run ended, each problem's outcome with
// the engine's words, and every warning with its problem.  The reports are
// bundled examples' reports with the engine's lines put where it writes
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ReportOutcome.h"
#include "ResultsSummary.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

std::string Report(const char* name) {
  return test::readTextFile(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "golden" / (std::string(name) + ".rv5o"));
}

// Inserts `lines` before the first occurrence of `before`.
std::string Inserted(std::string report, const std::string& before, const std::string& lines) {
  const size_t at = report.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  return report.insert(at, lines);
}

std::string Text(const std::string& report) {
  return RunOutcomeText(SummarizeResults("Title", ParseReport(report), {}, 1));
}

TEST(RunOutcomeText, NothingToSayWhenEveryProblemClosedWithoutAWarning) {
  EXPECT_EQ(Text(Report("cantilever")), "");
  EXPECT_EQ(Text(Report("three_stages")), "");
}

TEST(RunOutcomeText, TheNegativeNetActivePressureIsAWarning) {
  // Written by the earth-pressure step after its force table, without the
  // word "WARNING".
  std::string report = Report("cantilever");
  const size_t results = report.rfind('\n', report.find("RESULTS -- ITERATION")) + 1;
  report.insert(results, "\n     Net active pressure is negative.\n\n");
  const TReportOutcome r = ParseReport(report);
  ASSERT_EQ(r.Problems.size(), 1u);
  EXPECT_EQ(r.Problems[0].Warnings, std::vector<std::string>{"Net active pressure is negative."});
  EXPECT_EQ(r.Problems[0].Outcome(), TOutcome::Closed);
  const std::string text = RunOutcomeText(SummarizeResults("Title", r, {}, 1));
  EXPECT_EQ(text.rfind("Computations are completed with warnings.\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nWarnings:\nCantilever sheet-pile wall, user earth pressure and p-y curves: Net active "
                      "pressure is negative."),
            std::string::npos)
      << text;
}

TEST(RunOutcomeText, ASolutionThatDidNotCloseIsNamed) {
  const std::string text = Text(Inserted(Report("cantilever"), "     --------------------\n",
                                         "     --------------------\n"
                                         "\n     ***** SOLUTION NOT CLOSED WITHIN SPECIFIED'TOLERANCE *****\n"));
  EXPECT_EQ(text,
            "Computations are completed, but not every problem closed.\n\n"
            "Cantilever sheet-pile wall, user earth pressure and p-y curves: not closed: SOLUTION NOT CLOSED WITHIN "
            "SPECIFIED'TOLERANCE");
}

TEST(RunOutcomeText, AReportThatCannotBeReadIsSaid) {
  TResultsSummary s;
  EXPECT_EQ(RunOutcomeText(s), "The analysis stopped before its end.\n\nThe report cannot be read: there are no results.");
}

TEST(RunOutcomeText, ARunCutBeforeItsEndSaysSo) {
  std::string report = Report("three_stages");
  report = report.substr(0, report.find("END OF ANALYSIS"));
  const std::string text = Text(report);
  EXPECT_EQ(text.rfind("The analysis stopped before its end.\n", 0), 0u) << text;
  EXPECT_NE(text.find("later problems were not analysed"), std::string::npos) << text;
}

}  // namespace
}  // namespace ramvex
