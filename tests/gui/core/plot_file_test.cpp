// The plot data file as the results core reads it, against the engine's
// report of the same run: every bundled example's golden plot file has one
// block per problem of the report, and each block's nodes are the report's
// results table (the report rounds to three significant digits, the plot
// file to four).  The report is read here by whitespace-separated words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlotFile.h"
#include "ProgramData.h"
#include "ResultsSummary.h"
#include "golden.h"
#include "report_tables.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

// Half a unit of the report's third significant digit, with room for the
// plot file's own rounding.
double Tolerance(double reportValue) {
  if (reportValue == 0) return 1e-12;
  return 0.55 * std::pow(10.0, std::floor(std::log10(std::fabs(reportValue))) - 2);
}

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.path().extension() == ".rv5d") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlotFileExamples, EveryBlockIsTheReportsResultsTable) {
  const std::vector<std::string> names = ExampleNames();
  ASSERT_GE(names.size(), 9u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const TPlotFile plot = LoadPlotFile(kExamples / "golden" / (name + ".rv5p"));
    EXPECT_TRUE(plot.Complete) << plot.Error;
    EXPECT_TRUE(plot.Error.empty());
    const auto tables = test::readReportTables(test::readTextFile(kExamples / "golden" / (name + ".rv5o")));
    ASSERT_FALSE(tables.empty());
    ASSERT_EQ(plot.BlockCount, static_cast<int>(tables.size()));
    ASSERT_EQ(plot.Blocks.size(), tables.size());
    for (size_t k = 0; k < tables.size(); ++k) {
      SCOPED_TRACE(k);
      const TPlotBlock& b = plot.Blocks[k];
      const auto& rows = tables[k].rows;
      EXPECT_TRUE(b.Complete());
      EXPECT_EQ(b.Sets, plot.BlockCount);
      EXPECT_TRUE(b.Units == 1 || b.Units == 2);
      EXPECT_EQ(b.NodeUnits, b.Units);
      EXPECT_EQ(b.Pressure.size(), static_cast<size_t>(b.PressureCount));
      EXPECT_EQ(b.PYCurves.size(), static_cast<size_t>(b.PYCount));
      for (const TPYCurve& c : b.PYCurves) EXPECT_EQ(c.Points.size(), static_cast<size_t>(c.PointCount));
      ASSERT_EQ(b.NodeCount, static_cast<int>(rows.size()));
      ASSERT_EQ(b.Nodes.size(), rows.size());

      // The top deflection and every node's depth.
      EXPECT_NEAR(static_cast<double>(b.Nodes[0].Deflection), rows[0][2], Tolerance(rows[0][2]));
      for (size_t j = 0; j < rows.size(); ++j)
        EXPECT_NEAR(static_cast<double>(b.Nodes[j].Depth), rows[j][1], Tolerance(rows[j][1]));
      // The largest moment, in the block's own units (pound-inches in US).
      size_t largest = 0;
      for (size_t j = 0; j < rows.size(); ++j)
        if (std::fabs(rows[j][4]) > std::fabs(rows[largest][4])) largest = j;
      long double plotLargest = 0;
      for (const TPlotNode& n : b.Nodes)
        if (std::fabs(n.Moment) > std::fabs(plotLargest)) plotLargest = n.Moment;
      EXPECT_NEAR(static_cast<double>(plotLargest), rows[largest][4], Tolerance(rows[largest][4]));
    }
  }
}

TEST(PlotFileExamples, TheSummaryTakesTheBlocksAsTheGraphsShowThem) {
  // Feet and in-kips in the US example, metres and m-kN in the SI one.
  for (const char* name : {"three_stages", "soft_clay_generated"}) {
    SCOPED_TRACE(name);
    test::ScratchDir scratch;
    fs::copy_file(kExamples / (std::string(name) + ".rv5d"), scratch.path() / "wall.rv5d");
    auto tables = CreateProjectTables();
    TProgramData project(*tables);
    project.OpenProject(scratch.path() / "wall.rv5d");
    const TPlotFile plot = LoadPlotFile(kExamples / "golden" / (std::string(name) + ".rv5p"));
    const TResultsSummary s = SummarizeRun(project, plot, kExamples / "golden" / (std::string(name) + ".rv5o"));
    ASSERT_EQ(s.Problems.size(), plot.Blocks.size());
    EXPECT_EQ(s.Units, plot.Units());
    const bool us = plot.Units() == 1;
    for (size_t k = 0; k < plot.Blocks.size(); ++k) {
      const TPlotBlock& b = plot.Blocks[k];
      const TProblemSummary& p = s.Problems[k];
      ASSERT_EQ(p.Nodes.size(), b.Nodes.size());
      EXPECT_EQ(p.TopDeflection, static_cast<double>(b.Nodes[0].Deflection));
      const TPlotNode& last = b.Nodes.back();
      EXPECT_EQ(p.Nodes.back().Depth, static_cast<double>(us ? last.Depth / 12 : last.Depth));
      EXPECT_EQ(p.Nodes.back().Moment, static_cast<double>(us ? last.Moment / 1000 : last.Moment));
      EXPECT_EQ(p.Nodes.back().Reaction, static_cast<double>(last.Reaction));
    }
  }
}

// A staged file of two blocks of two nodes each, cut inside the second
// block's second node: the first block stays whole, the second keeps what
// was read of it (its node count asks for more values than are left, so it
// stops there), and only the first counts for the views.
TEST(PlotFileFaults, ACutFileKeepsWhatWasReadBeforeTheCut) {
  const std::string first = "1\n 0 2 1.5 0.5\n2 1\n 3.5 2\n -1 -4\n 1 4\n2 2 2\n 0 1 10 100 7\n 1 2 20 200 8\n";
  const std::string second = "0\n2 0\n2 2 2\n 0 3 30 300 9\n 1 4 40";
  const TPlotFile plot = ParsePlotFile(first + second);
  EXPECT_FALSE(plot.Complete);
  EXPECT_EQ(plot.Error, "This file either invalid or incomplete.");
  EXPECT_EQ(plot.BlockCount, 2);
  ASSERT_EQ(plot.Blocks.size(), 2u);

  const TPlotBlock& a = plot.Blocks[0];
  EXPECT_TRUE(a.Complete());
  ASSERT_EQ(a.Pressure.size(), 1u);
  EXPECT_EQ(a.Pressure[0].Total, 2);
  EXPECT_EQ(a.Pressure[0].Surcharge, 0.5L);
  ASSERT_EQ(a.PYCurves.size(), 1u);
  EXPECT_EQ(a.PYCurves[0].Label, 3.5L);
  ASSERT_EQ(a.PYCurves[0].Points.size(), 2u);
  EXPECT_EQ(a.PYCurves[0].Points[1].P, 4);
  ASSERT_EQ(a.Nodes.size(), 2u);
  EXPECT_EQ(a.Nodes[1].Shear, 200);

  const TPlotBlock& b = plot.Blocks[1];
  EXPECT_FALSE(b.Complete());
  EXPECT_EQ(b.Read, TPlotPart::Sets);
  EXPECT_EQ(b.Sets, 2);
  EXPECT_TRUE(b.Nodes.empty());

  // The views: the earth pressure of both blocks (the second's unit code
  // was read), the nodes and p-y curves of the whole block only.
  const TPlotValues values = PlotValues(plot);
  EXPECT_EQ(values.EarthPressure.size(), 2u);
  ASSERT_EQ(values.Nodes.size(), 1u);
  EXPECT_EQ(values.Nodes[0][1].Moment, 20);
  EXPECT_EQ(values.Units, 2);
  EXPECT_EQ(PYCurves(plot).size(), 1u);
}

// A value that is not a number stops the read inside the nodes: the nodes
// before it are kept, the node it belongs to is not.
TEST(PlotFileFaults, ANodeWithAWordIsNotKept) {
  const TPlotFile plot = ParsePlotFile("0\n1 0\n1 3 1\n 0 1 2 3 4\n 12 2 3 4 x\n 24 3 4 5 6\n");
  EXPECT_FALSE(plot.Complete);
  EXPECT_NE(plot.Error.find("Error on Line 5"), std::string::npos) << plot.Error;
  ASSERT_EQ(plot.Blocks.size(), 1u);
  const TPlotBlock& b = plot.Blocks[0];
  EXPECT_EQ(b.Read, TPlotPart::NodeUnits);
  EXPECT_EQ(b.NodeCount, 3);
  ASSERT_EQ(b.Nodes.size(), 1u);
  EXPECT_EQ(b.Nodes[0].Reaction, 4);
  const TPlotValues values = PlotValues(plot);
  EXPECT_EQ(values.Units, 1);
  EXPECT_TRUE(values.Nodes.empty());
}

// Inside the p-y curves the read keeps a curve from its label on, and the y
// of a pair whose p is not a number, so that the p-y graph shows what it
// showed of a damaged file.
TEST(PlotFileFaults, ACurveIsKeptFromItsLabelOn) {
  const TPlotFile cutInPair = ParsePlotFile("0\n2 1\n 4.5 2\n -1 -3\n 1 x\n1 1 2\n 0 1 2 3 4\n");
  ASSERT_EQ(cutInPair.Blocks.size(), 1u);
  const TPlotBlock& a = cutInPair.Blocks[0];
  EXPECT_EQ(a.Read, TPlotPart::PYCount);
  ASSERT_EQ(a.PYCurves.size(), 1u);
  EXPECT_EQ(a.PYCurves[0].PointCount, 2);
  ASSERT_EQ(a.PYCurves[0].Points.size(), 1u);
  EXPECT_EQ(a.PYCurves[0].Points[0].P, -3);
  ASSERT_TRUE(a.PYCurves[0].CutY.has_value());
  EXPECT_EQ(*a.PYCurves[0].CutY, 1);

  const TPlotFile cutAfterLabel = ParsePlotFile("0\n2 2\n 4.5 1\n -1 -3\n 7.25 y\n 0 0\n1 1 2\n 0 1 2 3 4\n");
  const TPlotBlock& b = cutAfterLabel.Blocks[0];
  ASSERT_EQ(b.PYCurves.size(), 2u);
  EXPECT_EQ(b.PYCurves[0].PointCount, 1);
  EXPECT_FALSE(b.PYCurves[0].CutY.has_value());
  EXPECT_EQ(b.PYCurves[1].Label, 7.25L);
  EXPECT_EQ(b.PYCurves[1].PointCount, -1);
  EXPECT_TRUE(b.PYCurves[1].Points.empty());
  EXPECT_TRUE(PYCurves(cutAfterLabel).empty());
}

TEST(PlotFileFaults, DamagedFilesStopWithTheTokenReadersMessage) {
  struct Case {
    const char* name;
    std::string text;
    size_t blocks;
    TPlotPart read;
  } cases[] = {
      {"empty", "", 1, TPlotPart::Nothing},
      {"not a number where a node value belongs", "0\n2 0\n1 2 2\n 0 1 x 1 1\n 1 2 2 2 2\n", 1, TPlotPart::NodeUnits},
      {"a count beyond the file", "2147483647\n 0 0 0 0\n", 1, TPlotPart::Nothing},
      {"more blocks announced than the file can hold", "0 2 0 2147483647 1 2 0 0 0 0 0", 1, TPlotPart::PYCurves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlotFile plot = ParsePlotFile(c.text);
    EXPECT_FALSE(plot.Complete);
    EXPECT_FALSE(plot.Error.empty());
    ASSERT_EQ(plot.Blocks.size(), c.blocks);
    EXPECT_EQ(plot.Blocks.back().Read, c.read);
    EXPECT_TRUE(PlotValues(plot).Nodes.empty());
  }
}

TEST(PlotFileFaults, AMissingFileHasNoBlocks) {
  const TPlotFile plot = LoadPlotFile("no-such-folder/none.rv5p");
  EXPECT_FALSE(plot.Complete);
  EXPECT_TRUE(plot.Blocks.empty());
  EXPECT_NE(plot.Error.find("none.rv5p"), std::string::npos);
}

TEST(PlotFileFaults, TokensAfterTheAnnouncedBlocksAreIgnored) {
  const TPlotFile plot = ParsePlotFile("0\n2 0\n1 1 2\n 0 1 2 3 4\n" + std::string("left over"));
  EXPECT_TRUE(plot.Complete);
  EXPECT_EQ(plot.Blocks.size(), 1u);
  EXPECT_EQ(plot.Units(), 2);
}

}  // namespace
}  // namespace ramvex

namespace ramvex {
namespace {

// Results below 1E-99 reach the plot file in Fortran's form without E.
TEST(PlotFileValues, RealsWithThreeDigitExponentsAreRead) {
  const TPlotFile plot = ParsePlotFile("0\n1 0\n1 2 1\n 0 0.9794-101 2 3 4\n 12 1 -0.5+105 3 0.25-120\n");
  EXPECT_TRUE(plot.Complete) << plot.Error;
  ASSERT_EQ(plot.Blocks.size(), 1u);
  ASSERT_EQ(plot.Blocks[0].Nodes.size(), 2u);
  EXPECT_EQ(plot.Blocks[0].Nodes[0].Deflection, 0.9794e-101L);
  EXPECT_EQ(plot.Blocks[0].Nodes[1].Moment, -0.5e105L);
  EXPECT_EQ(plot.Blocks[0].Nodes[1].Reaction, 0.25e-120L);
}

}  // namespace
}  // namespace ramvex
