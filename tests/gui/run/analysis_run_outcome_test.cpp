// After every run through the real engine the user reads how each problem
// ended: the engine's message of an error stop named with its problem or
// stage, and its warnings; the specified completion message only when every
// problem closed without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisRun.h"
#include "ProgramData.h"
#include "ResultGraphs.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";
const char kPlotError[] = "An error occured in running the main program.";

struct AnalysisRunOutcome : ::testing::Test {
  test::ScratchDir scratch;
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TResultGraphs graphs;
  std::vector<std::string> informs, warnings;

  // Writes `text` as a data file, opens it as the user would and runs it.
  TRunOutcome Run(const std::string& name, const std::string& text) {
    const fs::path file = scratch.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    project.NewProject();
    project.OpenProject(file);
    project.DataFileName = file.string();
    TRunEnvironment env;
    env.ProgramFolder = ENGINE_FOLDER;
    env.Inform = [this](const std::string& m) { informs.push_back(m); };
    env.Warn = [this](const std::string& m) { warnings.push_back(m); };
    env.ReadPlotFile = [this](const fs::path& plot, const TRunMessage& errors) {
      return graphs.ReadPlotFile(plot, project, errors);
    };
    return RunAnalysis(project, env);
  }

  static std::string Example(const char* name) { return test::readTextFile(kExamples / name); }
};

TEST_F(AnalysisRunOutcome, AnErrorStopShowsTheEnginesMessageInsteadOfCompletion) {
  // Imposed deflections out of node order, typed into the data file by hand
  // (the checks before a run leave their order to the engine).
  std::string data = Example("cantilever.rv5d");
  const size_t line2 = data.find('\n') + 1;
  ASSERT_EQ(data.compare(line2, 4, "1\t0\t"), 0);
  data.replace(line2 + 2, 1, "2");
  const size_t line4 = data.find('\n', data.find('\n', line2) + 1) + 1;
  data.insert(line4, "1\t5\t0.1\t0\r\n1\t3\t0.1\t0\r\n");
  const TRunOutcome outcome = Run("many.rv5d", data);
  EXPECT_EQ(outcome.Status, TRunStatus::Completed);
  EXPECT_TRUE(informs.empty()) << "neither the completion nor the plot reader's message: " << informs.front();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "The analysis stopped before its end.\n\n"
            "Cantilever sheet-pile wall, user earth pressure and p-y curves: error stop: "
            "ERROR STOP -- STATIONS NOT IN ORDER\n\n" + std::string(kOutcomeHint));
  EXPECT_EQ(outcome.ResultsAvailable, std::optional<bool>(false));
}

TEST_F(AnalysisRunOutcome, AStopInTheSecondStageNamesThatStage) {
  std::string data = Example("three_stages.rv5d");
  const size_t row = data.find("0\t60\t1\t5.336E9", data.find(" Stage No : 2"));
  ASSERT_NE(row, std::string::npos);
  data.replace(row, 4, "60\t0");
  Run("staged.rv5d", data);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string& w = warnings[0];
  EXPECT_EQ(w.rfind("The analysis stopped before its end.\n\nStage 1: closed\nStage 2: error stop: ", 0), 0u) << w;
  EXPECT_NE(w.find("STATIONS NOT IN ORDER"), std::string::npos) << w;
  EXPECT_EQ(w.find("Stage 3"), std::string::npos) << w;
  for (const std::string& i : informs) {
    EXPECT_NE(i, kCompletedMessage);
    EXPECT_NE(i, kPlotError);
  }
}

TEST_F(AnalysisRunOutcome, AWarningOfAClosedRunIsShownWithItsProblem) {
  // Clay so strong that the retained soil pushes on nothing.
  std::string data = Example("soft_clay_generated.rv5d");
  for (const char* row : {"17\t25\t0", "17\t40\t0"}) {
    const size_t at = data.find(row);
    ASSERT_NE(at, std::string::npos) << row;
    data.replace(at, std::string(row).size(), "17\t100\t0");
  }
  const TRunOutcome outcome = Run("strong.rv5d", data);
  EXPECT_TRUE(informs.empty()) << informs.front();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Computations are completed with warnings.\n\n" + project.Title +
                             ": closed\n\nWarnings:\n" + project.Title + ": Net active pressure is negative.\n\n" +
                             kOutcomeHint);
  EXPECT_EQ(outcome.ResultsAvailable, std::optional<bool>(true));
}

TEST_F(AnalysisRunOutcome, EveryProblemClosedKeepsTheCompletionMessage) {
  Run("long_term.rv5d", Example("long_term.rv5d"));
  EXPECT_EQ(informs, std::vector<std::string>{kCompletedMessage});
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace ramvex
