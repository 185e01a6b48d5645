// The envelope graph of a job of several problems: its largest and least
// curves equal, at every node, the largest and the least value over the
// problems of the runner's results CSV, read here on its own; a job of one
// problem has no envelope graph.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramData.h"
#include "ResultGraphs.h"
#include "golden.h"
#include "../core/runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

struct TRange {
  double Least = 1e300, Largest = -1e300;
  int Count = 0;
  void Take(double v) {
    Least = std::min(Least, v);
    Largest = std::max(Largest, v);
    ++Count;
  }
};

// Per depth text as the CSV writes it: deflection, moment, shear.
struct TCsvEnvelope {
  std::vector<std::string> Depths;  // in file order of the first problem
  std::map<std::string, TRange> Deflection, Moment, Shear;
  std::set<std::string> Problems;
};

TCsvEnvelope ReadResultsCsv(const fs::path& file) {
  TCsvEnvelope e;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);  // heads
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> c;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) c.push_back(cell);
    // Problem, depth, deflection, slope, moment, shear, reaction.
    EXPECT_EQ(c.size(), 7u) << line;
    if (c.size() != 7) continue;
    e.Problems.insert(c[0]);
    if (e.Deflection.count(c[1]) == 0) e.Depths.push_back(c[1]);
    e.Deflection[c[1]].Take(std::stod(c[2]));
    e.Moment[c[1]].Take(std::stod(c[4]));
    e.Shear[c[1]].Take(std::stod(c[5]));
  }
  return e;
}

class EnvelopeGraph : public test::ScratchDirTest {};

TEST_F(EnvelopeGraph, CurvesAreTheLargestAndLeastOverTheProblemsOfTheRunnersCsv) {
  for (const char* name : {"three_stages", "long_term"}) {
    SCOPED_TRACE(name);
    const fs::path folder = scratch_.path() / name;
    fs::create_directories(folder);
    fs::copy_file(kExamples / (std::string(name) + ".rv5d"), folder / (std::string(name) + ".rv5d"));
    const test::RunResult run = test::RunRunner(folder, std::string("--csv -o out ") + name + ".rv5d");
    ASSERT_EQ(run.status, 0) << run.err;
    const TCsvEnvelope csv = ReadResultsCsv(folder / "out" / (std::string(name) + "-results.csv"));
    ASSERT_GT(csv.Depths.size(), 10u);

    auto tables = CreateProjectTables();
    TProgramData project(*tables);
    project.OpenProject(folder / (std::string(name) + ".rv5d"));
    TResultGraphs graphs;
    ASSERT_TRUE(graphs.ReadPlotFile(folder / "out" / (std::string(name) + ".rv5p"), project));
    const TGraphPlot& env = graphs.pltEnv;
    ASSERT_TRUE(env.HasData());
    EXPECT_TRUE(env.ShowThree);
    const int problems = graphs.pltDef.CurveCount();
    ASSERT_GE(problems, 2);
    EXPECT_EQ(graphs.Envelope.Problems.size(), static_cast<size_t>(problems));
    const std::map<std::string, TRange>* quantities[] = {&csv.Deflection, &csv.Moment, &csv.Shear};
    for (int panel = 0; panel < 3; ++panel) {
      const TCurveList list = PanelList(panel);
      ASSERT_EQ(env.CurveCount(list), 2);
      EXPECT_EQ(env.Curve(list, 0).LegendText(), "Largest");
      EXPECT_EQ(env.Curve(list, 1).LegendText(), "Least");
      const TLine& largest = env.Curve(list, 0);
      const TLine& least = env.Curve(list, 1);
      ASSERT_EQ(largest.PointCount(), static_cast<int>(csv.Depths.size()));
      ASSERT_EQ(least.PointCount(), static_cast<int>(csv.Depths.size()));
      for (size_t k = 0; k < csv.Depths.size(); ++k) {
        const TRange& r = quantities[panel]->at(csv.Depths[k]);
        ASSERT_EQ(r.Count, problems) << csv.Depths[k];
        const double depth = std::stod(csv.Depths[k]);
        // The CSV writes every value in full; the graphs hold the plot
        // file's values.
        auto near = [](long double a, double b) { return std::fabs(static_cast<double>(a) - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
        EXPECT_TRUE(near(largest.Points[k].Y, depth)) << k;
        EXPECT_TRUE(near(largest.Points[k].X, r.Largest)) << "panel " << panel << " node " << k << ": "
                                                          << static_cast<double>(largest.Points[k].X) << " vs " << r.Largest;
        EXPECT_TRUE(near(least.Points[k].X, r.Least)) << "panel " << panel << " node " << k << ": "
                                                      << static_cast<double>(least.Points[k].X) << " vs " << r.Least;
      }
    }
    // The envelope's panels are captioned as the three single graphs.
    EXPECT_EQ(env.XCaption2, graphs.pltMom.XCaption);
    EXPECT_EQ(env.XCaption3, graphs.pltShear.XCaption);
    EXPECT_EQ(env.YCaption, graphs.pltDef.YCaption);

    // A job of one problem read into the same graphs: no envelope.
    const fs::path single = scratch_.path() / (std::string(name) + "-single");
    fs::create_directories(single);
    fs::copy_file(kExamples / "cantilever.rv5d", single / "cantilever.rv5d");
    ASSERT_EQ(test::RunRunner(single, "-o out cantilever.rv5d").status, 0);
    auto tables1 = CreateProjectTables();
    TProgramData one(*tables1);
    one.OpenProject(single / "cantilever.rv5d");
    ASSERT_TRUE(graphs.ReadPlotFile(single / "out" / "cantilever.rv5p", one));
    EXPECT_FALSE(graphs.pltEnv.HasData());
    EXPECT_TRUE(graphs.Envelope.Nodes.empty());
  }
}

}  // namespace
}  // namespace ramvex
