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
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

using test::RunResult;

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
    const RunResult r = test::RunRunner(scratch_.path(), "cantilever.rv5d", c.Environment);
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
  const RunResult r = test::RunRunner(scratch_.path(), "walls.rv5d");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("walls.rv5d is a folder, not a data file"), std::string::npos) << r.err;
}

TEST_F(RunnerFailure, AnOutputFolderThatCannotBeMadeIsNamedWithStatusSeven) {
  // A folder inside a regular file stops root as well as anyone.
  const fs::path folder = scratch_.path() / "plain-file" / "out";
  const RunResult r = test::RunRunner(scratch_.path(), "-o '" + folder.string() + "' cantilever.rv5d");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("cannot write the outputs into " + folder.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Not a directory"), std::string::npos) << r.err;
  // The engine's own complaint and the report reader's do not stand in
  // for the reason.
  EXPECT_EQ(r.err.find("CANNOT CREATE"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("report cannot be read"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("report:"), std::string::npos) << r.out;
}

TEST_F(RunnerFailure, AnOutputThatIsAFolderIsNamed) {
  fs::create_directory(scratch_.path() / "cantilever.rv5p");
  const RunResult r = test::RunRunner(scratch_.path(), "cantilever.rv5d");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find((scratch_.path() / "cantilever.rv5p").string() + ": it is a folder"), std::string::npos)
      << r.err;
}

TEST_F(RunnerFailure, AReportPdfOnAFullDiskIsAFailure) {
  if (!RAMVEX_RUNNER_PDF) GTEST_SKIP() << "a build without the calculation report";
  const RunResult r = test::RunRunner(scratch_.path(), "--pdf /dev/full cantilever.rv5d");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("report PDF:"), std::string::npos) << r.out;
}

TEST_F(RunnerFailure, OutputsCutByTheFileSizeLimitAreAFailure) {
  // 2 blocks of 512 bytes: the report of the example is far longer.
  const RunResult r = test::RunRunner(scratch_.path(), "-o out cantilever.rv5d", "ulimit -f 2 &&");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find((scratch_.path() / "out" / "cantilever.rv5o").string() + " is cut short"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("file size limit"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("report:"), std::string::npos) << r.out;
}

TEST_F(RunnerFailure, AReportPdfCutByTheFileSizeLimitIsAFailureAndRemoved) {
  if (!RAMVEX_RUNNER_PDF) GTEST_SKIP() << "a build without the calculation report";
  // 60 blocks hold the engine's files but not the calculation report.
  const RunResult r = test::RunRunner(scratch_.path(), "--pdf report.pdf -o out cantilever.rv5d",
                                       "ulimit -f 60 &&");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("cannot write " + (scratch_.path() / "report.pdf").string() + ": File too large"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(scratch_.path() / "report.pdf"));
  EXPECT_EQ(r.out.find("report PDF:"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ramvex
