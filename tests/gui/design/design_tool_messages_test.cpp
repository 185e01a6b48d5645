// The design tool's messages name the user's own files and never its
// private working folder; an unusable temporary folder is named with what to
// do.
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

struct TToolRun {
  int Status = -1;
  std::string Err;
};

TToolRun RunDesign(const fs::path& folder, const std::string& environment, const std::string& arguments) {
  const fs::path tool = fs::path(RAMVEX_BINARY_DIR) / "bin" / "ramvex-design";
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" + tool.string() + "' " +
                              arguments + " >/dev/null 2>err.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), test::readTextFile(folder / "err.txt")};
}

class DesignToolMessages : public test::ScratchDirTest {};

TEST_F(DesignToolMessages, AProjectThatCannotBeReadIsNamedByTheUsersPath) {
  std::ofstream(scratch_.path() / "garbage.rv5d") << "garbage\nfoo bar\n";
  fs::create_directories(scratch_.path() / "tmp");
  const TToolRun r = RunDesign(scratch_.path(), "TMPDIR='" + (scratch_.path() / "tmp").string() + "'",
                               "mesh garbage.rv5d");
  EXPECT_EQ(r.Status, 3) << r.Err;
  EXPECT_NE(r.Err.find((scratch_.path() / "garbage.rv5d").string()), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("ramvex-design-"), std::string::npos) << "the private folder shows: " << r.Err;
  EXPECT_EQ(r.Err.find((scratch_.path() / "tmp").string()), std::string::npos) << r.Err;
  // One line, its parts separated.
  EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
  EXPECT_EQ(r.Err.find("rv5dError"), std::string::npos) << r.Err;
}

TEST_F(DesignToolMessages, AnUnusableTemporaryFolderIsNamed) {
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / "cantilever.rv5d", scratch_.path() / "cantilever.rv5d");
  std::ofstream(scratch_.path() / "plain-file") << "x\n";
  const std::string file = (scratch_.path() / "plain-file").string();
  for (const std::string& environment : {std::string("TMPDIR="), "TMPDIR='" + file + "'"}) {
    const TToolRun r = RunDesign(scratch_.path(), environment, "mesh cantilever.rv5d");
    EXPECT_EQ(r.Status, 5) << environment << ": " << r.Err;
    EXPECT_NE(r.Err.find("no working folder can be made"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("set TMPDIR"), std::string::npos) << r.Err;
  }
  EXPECT_NE(RunDesign(scratch_.path(), "TMPDIR='" + file + "'", "mesh cantilever.rv5d").Err.find(file),
            std::string::npos);
}

}  // namespace
}  // namespace ramvex
