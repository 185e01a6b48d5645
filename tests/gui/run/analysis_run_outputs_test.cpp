// A run whose files cannot be written, or are cut short, is a failure with
// the file and the reason; never "Computations are completed".
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

struct AnalysisRunOutputs : ::testing::Test {
  test::ScratchDir scratch;
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TResultGraphs graphs;
  std::vector<std::string> informs, warnings;
  bool engineCalled = false;

  void SetUp() override {
    project.NewProject();
    const fs::path copy = scratch.path() / "cantilever.rv5d";
    fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "cantilever.rv5d", copy);
    project.OpenProject(copy);
    project.DataFileName = copy.string();
    project.WriteDataFile();
  }

  TRunEnvironment Env() {
    TRunEnvironment env;
    env.ProgramFolder = ENGINE_FOLDER;
    env.Inform = [this](const std::string& m) { informs.push_back(m); };
    env.Warn = [this](const std::string& m) { warnings.push_back(m); };
    env.BeginWait = [this] { engineCalled = true; };
    env.ReadPlotFile = [this](const fs::path& plot, const TRunMessage& errors) {
      return graphs.ReadPlotFile(plot, project, errors);
    };
    return env;
  }
};

TEST_F(AnalysisRunOutputs, AFolderInPlaceOfThePlotFileStopsBeforeTheRun) {
  const fs::path plot = RunFilesOf(project.DataFileName).Plot;
  fs::create_directory(plot);
  const TRunOutcome outcome = RunAnalysis(project, Env());
  EXPECT_EQ(outcome.Status, TRunStatus::OutputFailed);
  EXPECT_FALSE(engineCalled);
  EXPECT_TRUE(informs.empty()) << informs.front();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], std::string(kOutputsNotWrittenMessage) + "\ncannot write " + plot.string() + ": it is a folder");
}

// The run in a child process whose files may not grow beyond `limit` bytes,
// as on a disk that fills up; the child writes what the user was told into
// `told`, one message a line, warnings first marked "W ".
int RunWithFileSizeLimit(AnalysisRunOutputs& t, rlim_t limit, const fs::path& told) {
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit r{limit, limit};
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &r);
    const TRunOutcome outcome = RunAnalysis(t.project, t.Env());
    // Lifted again, so that the messages can be written whole.
    rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
    std::ofstream out(told);
    for (const std::string& w : t.warnings) out << "W " << w << "\n--\n";
    for (const std::string& i : t.informs) out << "I " << i << "\n--\n";
    out << "results " << (outcome.ResultsAvailable ? (*outcome.ResultsAvailable ? "yes" : "no") : "unset") << '\n';
    out.close();
    _exit(static_cast<int>(outcome.Status));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AnalysisRunOutputs, FilesCutByTheFileSizeLimitAreNotCompletedComputations) {
  const fs::path told = scratch.path() / "told.txt";
  const int status = RunWithFileSizeLimit(*this, 2048, told);
  EXPECT_EQ(status, static_cast<int>(TRunStatus::OutputFailed));
  const std::string text = test::readTextFile(told);
  EXPECT_EQ(text.find(kCompletedMessage), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("W ") + kOutputsNotWrittenMessage), std::string::npos) << text;
  EXPECT_NE(text.find(RunFilesOf(project.DataFileName).Report.string() + " is cut short"), std::string::npos) << text;
  EXPECT_NE(text.find("file size limit"), std::string::npos) << text;
  EXPECT_NE(text.find("results no"), std::string::npos) << text;
}

}  // namespace
}  // namespace ramvex
