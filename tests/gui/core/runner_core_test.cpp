// The runner's summary and CSV files come from the results core in every
// build; the calculation report only where the program's Qt libraries are
// built, and a build without them refuses --pdf.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden.h"
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

using test::RunResult;

TEST(RunnerCore, SummaryAndCsvFilesInEveryBuild) {
  test::ScratchDir scratch;
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "tieback.rv5d", scratch.path() / "tieback.rv5d");
  const RunResult r = test::RunRunner(scratch.path(), "--summary --csv tieback.rv5d");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Max moment"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Force per tieback"), std::string::npos) << r.out;
  const std::string csv = test::readTextFile(scratch.path() / "tieback-results.csv");
  EXPECT_EQ(csv.rfind("Problem,Depth (ft),Deflection (in)", 0), 0u) << csv.substr(0, 80);
  EXPECT_EQ(test::readTextFile(scratch.path() / "tieback-py.csv").rfind("Problem,Curve,", 0), 0u);
}

TEST(RunnerCore, PdfOnlyWithTheReport) {
  test::ScratchDir scratch;
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "cantilever.rv5d", scratch.path() / "cantilever.rv5d");
  const RunResult r = test::RunRunner(scratch.path(), "--pdf report.pdf cantilever.rv5d");
  if (RAMVEX_RUNNER_PDF) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(scratch.path() / "report.pdf"));
  } else {
    // Refused before the run, with the wrong-command-line status.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("this build has no PDF report"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch.path() / "cantilever.rv5o"));
    EXPECT_FALSE(fs::exists(scratch.path() / "report.pdf"));
  }
}

}  // namespace
}  // namespace ramvex
