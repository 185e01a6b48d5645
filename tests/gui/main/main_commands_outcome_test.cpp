// A run that stopped leaves a report without results: the Results Summary
// and the calculation report, which list every problem's outcome, stay
// open to it while the graphs stay closed.
#include <gtest/gtest.h>

#include "MainCommands.h"

namespace ramvex {
namespace {

using C = TCommand;

bool Enabled(const TCommandStates& states, C c) { return states[static_cast<size_t>(c)].Enabled; }

TEST(MainCommandsOutcome, AReportWithoutResultsOpensTheSummaryAndTheCalcReport) {
  TMainState s;
  s.ReportExists = true;
  s.PlotFileExists = true;      // a block without stations, as after a stop
  s.ResultsAvailable = false;   // the plot file could not be read whole
  const TCommandStates states = ComputeCommandStates(s);
  EXPECT_TRUE(Enabled(states, C::CompSummary));
  EXPECT_TRUE(Enabled(states, C::CompCalcReport));
  for (C c : {C::CompDef, C::CompMom, C::Comppy, C::CompCombine, C::ExportExcel})
    EXPECT_FALSE(Enabled(states, c)) << static_cast<int>(c);
  // The soil profile is drawn from the project: there with or without results.
  EXPECT_TRUE(Enabled(states, C::CompLayers));
}

TEST(MainCommandsOutcome, NoReportNoSummary) {
  TMainState s;
  s.PlotFileExists = true;
  s.ResultsAvailable = false;
  const TCommandStates states = ComputeCommandStates(s);
  EXPECT_FALSE(Enabled(states, C::CompSummary));
  EXPECT_FALSE(Enabled(states, C::CompCalcReport));
}

}  // namespace
}  // namespace ramvex
