// The graph rows against everything that reads them: a row that is not
// whole is refused, and the graph model, the command rules and the export
// list give one entry per row, in the rows' order, with the row's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExportLayout.h"
#include "MainCommands.h"
#include "ResultGraphTable.h"
#include "export_fixture.h"

namespace ramvex {
namespace {

using test::ExportFixture;
using Rows = std::array<TGraphRow, kGraphCount>;

TEST(GraphTable, TheTableIsWhole) { EXPECT_EQ(GraphTableFault(kGraphRows), ""); }

TEST(GraphTable, AnIncompleteRowIsRefused) {
  const struct {
    const char* what;
    void (*spoil)(Rows&);
  } cases[] = {
      {"empty caption", [](Rows& r) { r[3].Caption = ""; }},
      {"no caption", [](Rows& r) { r[3].Caption = nullptr; }},
      {"empty command", [](Rows& r) { r[0].Command = ""; }},
      {"empty menu text", [](Rows& r) { r[5].MenuText = ""; }},
      {"duplicate command", [](Rows& r) { r[4].Command = r[1].Command; }},
      {"rows swapped", [](Rows& r) { std::swap(r[1], r[2]); }},
      {"export place left out in the middle", [](Rows& r) { r[2].ExportPosition = 0; }},
      {"export place twice", [](Rows& r) { r[2].ExportPosition = r[1].ExportPosition; }},
      {"report place beyond the count", [](Rows& r) { r[1].ReportPosition = 9; }},
      {"report place twice", [](Rows& r) { r[7].ReportPosition = 1; }},
  };
  for (const auto& c : cases) {
    Rows rows = kGraphRows;
    c.spoil(rows);
    EXPECT_NE(GraphTableFault(rows), "") << c.what;
  }
  // Leaving out the last place keeps the others 1..n.
  Rows rows = kGraphRows;
  for (TGraphRow& r : rows) {
    if (r.ExportPosition == PlacedCount<&TGraphRow::ExportPosition>()) r.ExportPosition = 0;
  }
  EXPECT_EQ(GraphTableFault(rows), "");
}

TEST(GraphTable, PlacedRowsFollowTheirPlaces) {
  const auto exported = PlacedRows<&TGraphRow::ExportPosition>();
  for (size_t i = 0; i < exported.size(); ++i) EXPECT_EQ(exported[i]->ExportPosition, static_cast<int>(i) + 1);
  const auto reported = PlacedRows<&TGraphRow::ReportPosition>();
  for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i]->ReportPosition, static_cast<int>(i) + 1);
  int placed = 0;
  for (const TGraphRow& r : kGraphRows) placed += r.ExportPosition > 0;
  EXPECT_EQ(static_cast<int>(exported.size()), placed);
}

TEST(GraphTable, TheGraphModelHasOneGraphPerRowAsTheRowDescribesIt) {
  TResultGraphs graphs;
  const std::vector<TGraphPlot*> all = graphs.All();
  ASSERT_EQ(all.size(), kGraphRows.size());
  for (const TGraphRow& r : kGraphRows) {
    SCOPED_TRACE(r.Caption);
    const TGraphPlot& g = graphs.Graph(r.Graph);
    EXPECT_EQ(all[static_cast<size_t>(r.Graph)], &g);
    EXPECT_EQ(g.Caption, r.Caption);
    EXPECT_EQ(g.CurveName, r.CurveName);
    EXPECT_EQ(g.XCaption, r.XCaption);
    EXPECT_EQ(g.XUnits, r.XUnits);
    EXPECT_EQ(g.YCaption, r.YCaption);
    EXPECT_EQ(g.YUnits, r.YUnits);
    EXPECT_EQ(g.XOnTop, r.XOnTop);
  }
  // The names the code uses for one graph apart are the rows' graphs.
  EXPECT_EQ(&graphs.pltDMS, &graphs.Graph(TGraph::pltDMS));
  EXPECT_EQ(&graphs.pltLD, &graphs.Graph(TGraph::pltLD));
  EXPECT_EQ(&graphs.PltCombine, &graphs.Graph(TGraph::PltCombine));
}

TEST_F(ExportFixture, TheExportListHasOneEntryPerExportedRow) {
  ReadStagedExample();
  const auto rows = PlacedRows<&TGraphRow::ExportPosition>();
  const auto entries = ExportEntries(graphs);
  const std::vector<TExportItem> items = ExportItems(graphs, true);
  ASSERT_EQ(items.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_STREQ(entries[i].Command, rows[i]->Command);
    EXPECT_EQ(entries[i].Graph, &graphs.Graph(rows[i]->Graph));
    EXPECT_EQ(items[i].Caption, rows[i]->Caption);
  }
  // Emptied graphs: only the rows that need no curve stay on offer.
  TResultGraphs empty;
  const std::vector<TExportItem> none = ExportItems(empty, true);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(none[i].Enabled, !rows[i]->NeedsCurve) << rows[i]->Caption;
}

TEST(GraphTable, EachRowsCommandFollowsTheRowsRule) {
  TMainState s;
  s.ResultsAvailable = true;
  s.PlotFileExists = true;
  TCommandStates st = ComputeCommandStates(s);
  for (const TGraphRow& r : kGraphRows) {
    EXPECT_EQ(StateOf(st, GraphCommand(r.Graph)).Enabled, !r.NeedsCurve) << r.Caption;
  }
  s.GraphHasData.fill(true);
  st = ComputeCommandStates(s);
  for (const TGraphRow& r : kGraphRows) EXPECT_TRUE(StateOf(st, GraphCommand(r.Graph)).Enabled) << r.Caption;
  s.PlotFileExists = false;
  st = ComputeCommandStates(s);
  for (const TGraphRow& r : kGraphRows) EXPECT_FALSE(StateOf(st, GraphCommand(r.Graph)).Enabled) << r.Caption;
  // One graph with data opens its own command and no other single-graph one.
  for (const TGraphRow& r : kGraphRows) {
    if (r.Graph == TGraph::pltDMS) continue;  // follows the three it draws
    TMainState one;
    one.ResultsAvailable = one.PlotFileExists = true;
    one.GraphHasData[static_cast<size_t>(r.Graph)] = true;
    const TCommandStates t = ComputeCommandStates(one);
    for (const TGraphRow& other : kGraphRows) {
      if (other.Graph == TGraph::pltDMS) continue;
      EXPECT_EQ(StateOf(t, GraphCommand(other.Graph)).Enabled, other.Graph == r.Graph || !other.NeedsCurve)
          << r.Caption << " / " << other.Caption;
    }
  }
}

}  // namespace
}  // namespace ramvex
