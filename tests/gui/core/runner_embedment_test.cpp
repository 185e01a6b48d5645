// The runner's --embedment option: the limit-equilibrium table and the
// mobilised resistance of every problem, from the same results core as the
// program, in every build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ResultsSummary.h"
#include "golden.h"
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

using test::RunResult;

// Runs `ramvex-run --embedment` on a copy of an example.
RunResult RunOnExample(const test::ScratchDir& scratch, const char* name) {
  fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / (std::string(name) + ".rv5d"), scratch.path() / "wall.rv5d");
  return test::RunRunner(scratch.path(), "--embedment wall.rv5d");
}

TEST(RunnerEmbedment, TheSandCantileverByFixedEarthSupport) {
  test::ScratchDir scratch;
  const RunResult r = RunOnExample(scratch, "sand_generated");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Embedment safety by limit equilibrium\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fixed earth support"), std::string::npos) << r.out;
  // 12 ft of dry sand, phi 32 deg, factor 1.5 on Kp: the toe where
  // Ka (H + d)^3 = (Kp / 1.5) d^3, then 20 % more.
  const double ka = std::pow(std::tan(29.0 / 57.2958), 2), kp = std::pow(std::tan(61.0 / 57.2958), 2);
  const double d = 12 / (std::cbrt(kp / 1.5 / ka) - 1);
  EXPECT_NE(r.out.find(NumberText(1.2 * d) + " ft"), std::string::npos) << NumberText(1.2 * d) << "\n" << r.out;
  EXPECT_NE(r.out.find("Embedment provided"), std::string::npos);
  EXPECT_NE(r.out.find("18 ft"), std::string::npos);
  EXPECT_NE(r.out.find("Mobilised soil resistance below the excavation"), std::string::npos);
  EXPECT_NE(r.out.find("Sum p / Sum pu"), std::string::npos);
}

TEST(RunnerEmbedment, AStagedWallIsCheckedAtItsLastStage) {
  test::ScratchDir scratch;
  const RunResult r = RunOnExample(scratch, "three_stages");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Embedment safety by limit equilibrium, Stage 3"), std::string::npos) << r.out;
  for (const char* stage : {"Stage 1", "Stage 2", "Stage 3"}) EXPECT_NE(r.out.find(stage), std::string::npos);
  // Its earth pressure and p-y curves are typed in: no layers to work from.
  EXPECT_NE(r.out.find("No soil layers"), std::string::npos) << r.out;
}

TEST(RunnerEmbedment, HelpNamesTheOption) {
  test::ScratchDir scratch;
  const RunResult r = test::RunRunner(scratch.path(), "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("[--embedment]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  --embedment "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ramvex
