// The runner's failures of its surroundings: a temporary folder it cannot
// use, a folder named as the data file, outputs that cannot be written.
// Each ends with its own exit status and a message that names the file or
// folder and what to do, never with an uncaught exception or a success.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs the runner in `folder`; `environment` is put before the command
// (for example "TMPDIR=/x").
RunResult RunTool(const fs::path& folder, const std::string& environment, const std::string& args) {
  const fs::path runner = fs::path(RAMVEX_BINARY_DIR) / "bin" / "ramvex-run";
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" + runner.string() + "' " +
                              args + " >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = test::readTextFile(folder / "out.txt");
  r.err = test::readTextFile(folder / "err.txt");
  return r;
}

class RunnerFailure : public test::ScratchDirTest {
 protected:
  void SetUp() override {
    test::ScratchDirTest::SetUp();
    fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "cantilever.rv5d", scratch_.path() / "cantilever.rv5d");
    std::ofstream(scratch_.path() / "plain-file") << "not a folder\n";
  }
};

struct TTempCase {
  const char* Name;
  std::string Environment;
  std::string Named;  // what the message names
};

TEST_F(RunnerFailure, AnUnusableTemporaryFolderIsNamedWithStatusFive) {
  const std::string file = (scratch_.path() / "plain-file").string();
  const std::string missing = (scratch_.path() / "no-such-folder").string();
  const TTempCase cases[] = {
      {"empty", "TMPDIR=", "TMPDIR is set but empty"},
      {"missing", "TMPDIR='" + missing + "'", missing},
      {"a file", "TMPDIR='" + file + "'", file},
  };
  for (const TTempCase& c : cases) {
    const RunResult r = RunTool(scratch_.path(), c.Environment, "cantilever.rv5d");
    EXPECT_EQ(r.status, 5) << c.Name << ": " << r.err;
    EXPECT_NE(r.err.find("no working folder can be made"), std::string::npos) << c.Name << ": " << r.err;
    EXPECT_NE(r.err.find(c.Named), std::string::npos) << c.Name << ": " << r.err;
    EXPECT_NE(r.err.find("set "), std::string::npos) << c.Name << ": the message says what to do: " << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << c.Name << ": " << r.err;
    // Nothing was run.
    EXPECT_FALSE(fs::exists(scratch_.path() / "cantilever.rv5o")) << c.Name;
  }
}

TEST_F(RunnerFailure, AFolderGivenAsTheDataFileIsSaid) {
  fs::create_directory(scratch_.path() / "walls.rv5d");
  const RunResult r = RunTool(scratch_.path(), "", "walls.rv5d");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("walls.rv5d is a folder, not a data file"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ramvex
