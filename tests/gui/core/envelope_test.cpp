// The envelope of a job equals, at every node, the least and the largest
// value over its problems as the results CSV gives them, and each governing
// value is the largest magnitude over the problems with its problem and
// depth.  The runner writes the envelope beside the results of a job of
// several problems only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Envelope.h"
#include "ResultsCsv.h"
#include "golden.h"
#include "golden_summary.h"
#include "runner_tool.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

using test::GoldenSummary;

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(cell);
  return out;
}

TEST(Envelope, EveryNodeIsTheLeastAndLargestOverTheProblemsOfTheCsv) {
  for (const char* name : {"three_stages", "long_term"}) {
    SCOPED_TRACE(name);
    const TResultsSummary s = GoldenSummary(name);
    std::ostringstream csv;
    WriteResultsCsv(csv, s);
    // Problem, depth, deflection, slope, moment, shear, reaction; rows of
    // the same depth over the problems.
    struct TRange {
      double MinD = 1e300, MaxD = -1e300, MinM = 1e300, MaxM = -1e300, MinV = 1e300, MaxV = -1e300;
    };
    std::map<std::string, TRange> byDepth;
    std::istringstream in(csv.str());
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> c = Split(line);
      ASSERT_EQ(c.size(), 7u) << line;
      TRange& r = byDepth[c[1]];
      const double d = std::stod(c[2]), m = std::stod(c[4]), v = std::stod(c[5]);
      r.MinD = std::min(r.MinD, d), r.MaxD = std::max(r.MaxD, d);
      r.MinM = std::min(r.MinM, m), r.MaxM = std::max(r.MaxM, m);
      r.MinV = std::min(r.MinV, v), r.MaxV = std::max(r.MaxV, v);
      ++rows;
    }
    const TEnvelope e = EnvelopeOf(s);
    ASSERT_GE(e.Problems.size(), 2u);
    EXPECT_TRUE(e.LeftOut.empty());
    ASSERT_EQ(e.Nodes.size(), byDepth.size());
    EXPECT_EQ(static_cast<size_t>(rows), e.Nodes.size() * e.Problems.size());
    for (const TEnvelopeNode& n : e.Nodes) {
      const TRange& r = byDepth.at(CsvNumber(n.Depth));
      EXPECT_EQ(n.MinDeflection, r.MinD);
      EXPECT_EQ(n.MaxDeflection, r.MaxD);
      EXPECT_EQ(n.MinMoment, r.MinM);
      EXPECT_EQ(n.MaxMoment, r.MaxM);
      EXPECT_EQ(n.MinShear, r.MinV);
      EXPECT_EQ(n.MaxShear, r.MaxV);
    }
  }
}

TEST(Envelope, TheGoverningValueIsTheLargestMagnitudeOverTheProblems) {
  const TResultsSummary s = GoldenSummary("three_stages");
  const TEnvelope e = EnvelopeOf(s);
  const TProblemSummary* governing = nullptr;
  for (const TProblemSummary& p : s.Problems) {
    if (!governing || std::fabs(p.Moment.Value) > std::fabs(governing->Moment.Value)) governing = &p;
  }
  ASSERT_NE(governing, nullptr);
  ASSERT_TRUE(e.Moment.Valid);
  EXPECT_EQ(e.Moment.Value, governing->Moment.Value);
  EXPECT_EQ(e.Moment.Depth, governing->Moment.Depth);
  EXPECT_EQ(e.Moment.Problem, governing->Name);
  const TTextTable t = EnvelopeTable(e, s.Labels);
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Rows[1][0], "Moment");
  EXPECT_EQ(t.Rows[1][3], governing->Name);
}

TEST(Envelope, AProblemWithoutResultsOrWithOtherNodesIsLeftOutAndNamed) {
  TResultsSummary s = GoldenSummary("three_stages");
  s.Problems[1].HasResults = false;
  s.Problems[2].Nodes.pop_back();
  const TEnvelope e = EnvelopeOf(s);
  EXPECT_EQ(e.Problems, std::vector<std::string>{s.Problems[0].Name});
  EXPECT_EQ(e.LeftOut, (std::vector<std::string>{s.Problems[1].Name, s.Problems[2].Name}));
  // With one problem the envelope is that problem.
  for (size_t k = 0; k < e.Nodes.size(); ++k) {
    EXPECT_EQ(e.Nodes[k].MinMoment, s.Problems[0].Nodes[k].Moment);
    EXPECT_EQ(e.Nodes[k].MaxMoment, s.Problems[0].Nodes[k].Moment);
  }
}

TEST(Envelope, TheRunnerWritesItForAJobOfSeveralProblems) {
  test::ScratchDir scratch;
  for (const char* name : {"three_stages.rv5d", "cantilever.rv5d"}) {
    fs::copy_file(fs::path(RAMVEX_SOURCE_DIR) / "examples" / name, scratch.path() / name);
  }
  test::RunResult r = test::RunRunner(scratch.path(), "--csv three_stages.rv5d");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string staged = test::readTextFile(scratch.path() / "three_stages-envelope.csv");
  EXPECT_EQ(staged.rfind("Depth (ft),Least deflection (in)", 0), 0u) << staged.substr(0, 80);
  r = test::RunRunner(scratch.path(), "--csv cantilever.rv5d");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(scratch.path() / "cantilever-envelope.csv"));
}

}  // namespace
}  // namespace ramvex
