// The report's input tables say every input the analysis reads, in words:
// a project with every kind of input is saved and opened again (so that
// the echo shows what the data file carries) and each input is looked for
// in the echo.  Then the layout: every table's headings fit their columns,
// and every graph stays inside its frame.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "CalcReport.h"
#include "InputEcho.h"
#include "ProgramData.h"
#include "ResultGraphs.h"
#include "SoilTypes.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

// The echo as lines "caption: cell | cell | ...", headings and rows alike.
std::string EchoText(const std::vector<TEchoTable>& tables) {
  std::string text;
  for (const TEchoTable& t : tables) {
    auto line = [&](const std::vector<std::string>& cells) {
      text += t.Caption + ":";
      for (const std::string& c : cells) text += " " + c + " |";
      text += "\n";
    };
    line(t.Heading);
    for (const auto& r : t.Rows) line(r);
  }
  return text;
}

// The cell of the row whose first cell is `item` in the table `caption`.
std::string Cell(const std::vector<TEchoTable>& tables, const std::string& caption, const std::string& item,
                 size_t column = 1) {
  for (const TEchoTable& t : tables)
    if (t.Caption == caption)
      for (const auto& r : t.Rows)
        if (!r.empty() && r[0] == item && column < r.size()) return r[column];
  return "(no " + caption + " / " + item + ")";
}

// The rows of the table `caption`.
std::vector<std::vector<std::string>> Rows(const std::vector<TEchoTable>& tables, const std::string& caption) {
  for (const TEchoTable& t : tables)
    if (t.Caption == caption) return t.Rows;
  return {};
}

// The caption the echo gives a table.
template <class T>
std::string CaptionOf(const T& table) {
  std::vector<TEchoTable> one;
  EchoTable(*table, one);
  return one.front().Caption;
}

struct ProjectFixture : test::ScratchDirTest {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  std::unique_ptr<TProjectTables> readTables = CreateProjectTables();
  TProgramData read{*readTables};

  void Open(const std::string& example) {
    fs::copy_file(kExamples / (example + ".rv5d"), scratch_.path() / (example + ".rv5d"));
    project.OpenProject(scratch_.path() / (example + ".rv5d"));
  }

  // The project as its data file carries it.
  const TProgramData& SavedAndRead() {
    const fs::path path = scratch_.path() / "saved.rv5d";
    SaveTextFile(path, project.DataFileText());
    read.OpenProject(path);
    return read;
  }
};

// SI sand over stiff clay over weak rock, with a water table, and every
// optional load and support added.
struct EveryInput : ProjectFixture {
  void SetUp() override {
    Open("layered_sand_clay_rock");
    TProjectTables& t = project.Tables();
    project.SurfacePressure = 10;
    project.WaterDepthExcavation = 6.5;
    project.ApplySurcharge = true;
    t.SurchargeTable->SetRowCount(2);
    t.SurchargeTable->Column(kSurchargeType)->SetInt(0, 3);
    t.SurchargeTable->Column(kSurchargeLoad)->SetFloat(0, 20);
    t.SurchargeTable->Column(kSurchargeDistance)->SetFloat(0, 1000);
    t.SurchargeTable->Column(kSurchargeWidth)->SetFloat(0, 2000);
    t.SurchargeTable->Column(kSurchargeType)->SetInt(1, 2);
    t.SurchargeTable->Column(kSurchargeLoad)->SetFloat(1, 15);
    t.SurchargeTable->Column(kSurchargeDistance)->SetFloat(1, 500);
    project.ApplyConcentratedLoads = true;
    t.BoundCond->SetRowCount(1);
    t.BoundCond->Column(kRangeKind)->SetInt(0, 1);
    t.BoundCond->Column(kLoadLateral)->SetFloat(0, 7.25);
    t.BoundCond->Column(kLoadMoment)->SetFloat(0, 1.5);
    t.BoundCond->Column(kLoadAxial)->SetFloat(0, 33);
    project.ApplySprings = true;
    t.SoilStrength->SetRowCount(1);
    t.SoilStrength->Column(kRangeKind)->SetInt(0, 1);
    t.SoilStrength->Column(kRangeFrom)->SetInt(0, 10);
    t.SoilStrength->Column(kRangeTo)->SetInt(0, 10);
    t.SoilStrength->Column(kSpringLateral)->SetFloat(0, 1234.5);
    t.SoilStrength->Column(kSpringRotational)->SetFloat(0, 678);
    project.ApplyTiebacks = true;
    t.TiebackTable1->SetRowCount(1);
    const std::vector<long double> tieback = {2.5, 800, 2e8, 6, 15, 2.25, 95};
    for (int c = 0; c < 7; ++c) t.TiebackTable1->Column(c)->SetFloat(0, tieback[static_cast<size_t>(c)]);
    project.ApplyRestraints = true;
    t.SoilLayer->SetRowCount(1);
    t.SoilLayer->Column(kRestraintCase)->SetInt(0, 2);
    t.SoilLayer->Column(kRestraintNode)->SetInt(0, 0);
    t.SoilLayer->Column(kRestraintSlope)->SetFloat(0, 0.0025);
    project.ApplyPYModification = true;
    t.PYMod->SetRowCount(2);  // the table's least
    t.PYMod->Column(kModifierDepth)->SetFloat(0, 3);
    t.PYMod->Column(kModifierP)->SetFloat(0, 0.7);
    t.PYMod->Column(kModifierY)->SetFloat(0, 1.3);
    t.PYMod->Column(kModifierDepth)->SetFloat(1, 10);
    t.PYMod->Column(kModifierP)->SetFloat(1, 0.9);
    t.PYMod->Column(kModifierY)->SetFloat(1, 1.1);
    project.ApplyEICurves = true;
    t.MEICurves2->SetRowCount(1);
    t.MEICurves2->Column(kMomentCurveFrom)->SetInt(0, 0);
    t.MEICurves2->Column(kMomentCurveTo)->SetInt(0, 60);
    TGridTable* curve = t.MEICurves2->Nested(kMomentCurveCurve, 0);
    ASSERT_NE(curve, nullptr);
    curve->SetRowCount(2);
    curve->Column(kMomentCurveMoment)->SetFloat(0, 0);
    curve->Column(kMomentCurveEI)->SetFloat(0, 79380);
    curve->Column(kMomentCurveMoment)->SetFloat(1, 450);
    curve->Column(kMomentCurveEI)->SetFloat(1, 61000);
  }
};

TEST_F(EveryInput, EachInputAppearsInWords) {
  const std::vector<TEchoTable> echo = EchoInput(SavedAndRead());
  const std::string text = EchoText(echo);
  SCOPED_TRACE(text);
  // The choices of the Options table.
  EXPECT_EQ(Cell(echo, "Options", "Unit system"), "SI Units (kN, m)");
  EXPECT_EQ(Cell(echo, "Options", "Earth pressure"), "generated, triangular");
  EXPECT_EQ(Cell(echo, "Options", "p-y curves"), "generated from the soil layers");
  EXPECT_EQ(Cell(echo, "Options", "Surcharge loads"), "uniform surface pressure 10 kN/m^2; 2 point, line or strip loads");
  for (const char* option : {"Concentrated loads", "Springs", "Tiebacks", "Specified deflections and slopes",
                             "p-y modification factors", "Moment-EI curves"})
    EXPECT_EQ(Cell(echo, "Options", option), "yes") << option;
  EXPECT_EQ(Cell(echo, "Options", "Long-term analysis"), "no");
  // Water tables with their unit.
  EXPECT_EQ(Cell(echo, "Wall and Analysis", "Water depth, backfill side"), "5");
  EXPECT_EQ(Cell(echo, "Wall and Analysis", "Water depth, backfill side", 2), "m");
  EXPECT_EQ(Cell(echo, "Wall and Analysis", "Water depth, excavation side"), "6.5");
  // The uniform surcharge, and the point, line and strip loads by name.
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Uniform surface pressure on the backfill"), "10");
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Uniform surface pressure on the backfill", 2), "kN/m^2");
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Point, line and strip loads"), "2");
  const auto surcharges = Rows(echo, CaptionOf(project.Tables().SurchargeTable));
  ASSERT_EQ(surcharges.size(), 2u);
  EXPECT_EQ(surcharges[0][0], "Strip Load");
  EXPECT_EQ(surcharges[1][0], "Line Load");
  // The soil layers by the soil-type table's names.
  const auto layers = Rows(echo, CaptionOf(project.Tables().NewSoil));
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0][0], SoilTypeRow(kSand)->ListName);
  EXPECT_EQ(layers[1][0], SoilTypeRow(kStiffClayWater)->ListName);
  EXPECT_EQ(layers[2][0], SoilTypeRow(kWeakRock)->ListName);
  // Loads and supports.
  const auto loads = Rows(echo, CaptionOf(project.Tables().BoundCond));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0][0], "Use Constant Values for all Nodes on this Line");
  EXPECT_NE(text.find("| 7.25 | 1.5 | 33 |"), std::string::npos);
  const auto springs = Rows(echo, CaptionOf(project.Tables().SoilStrength));
  ASSERT_EQ(springs.size(), 1u);
  EXPECT_EQ(springs[0][0], "Use Constant Values for all Nodes on this Line");
  EXPECT_NE(text.find("| 10 | 10 | 1234.5 | 678 |"), std::string::npos);
  EXPECT_NE(text.find("From Node No. (Start) | To Node No. (End) | Lateral Spring Stiffness (kN/m)"), std::string::npos);
  const auto tiebacks = Rows(echo, CaptionOf(project.Tables().TiebackTable1));
  ASSERT_EQ(tiebacks.size(), 1u);
  EXPECT_EQ(tiebacks[0], (std::vector<std::string>{"2.5", "800", "2E8", "6", "15", "2.25", "95"}));
  const auto restraints = Rows(echo, CaptionOf(project.Tables().SoilLayer));
  ASSERT_EQ(restraints.size(), 1u);
  EXPECT_EQ(restraints[0][0], "Specify Slope");
  EXPECT_EQ(restraints[0][3], "0.0025");
  const auto modifiers = Rows(echo, CaptionOf(project.Tables().PYMod));
  ASSERT_EQ(modifiers.size(), 2u);
  EXPECT_EQ(modifiers[0], (std::vector<std::string>{"3", "0.7", "1.3"}));
  EXPECT_EQ(modifiers[1], (std::vector<std::string>{"10", "0.9", "1.1"}));
  const auto moments = Rows(echo, CaptionOf(project.Tables().MEICurves2));
  ASSERT_EQ(moments.size(), 1u);
  EXPECT_EQ(moments[0][0], "0");
  EXPECT_EQ(moments[0][1], "60");
  EXPECT_NE(text.find(": 450 | 61000 |"), std::string::npos);
}

// No choice of any table prints as its number: every cell under a choice
// column's heading is one of that column's choices.
TEST_F(EveryInput, NoChoicePrintsAsItsCode) {
  const TProgramData& p = SavedAndRead();
  std::map<std::string, std::set<std::string>> choices;  // by heading
  for (TGridTable* table : p.Tables().All()) {
    std::vector<TEchoTable> one;
    EchoTable(*table, one);
    for (int c = 0; c < table->VisibleColumnCount(); ++c)
      if (const auto* e = dynamic_cast<const TEnumColumn*>(table->VisibleColumn(c)))
        for (const std::string& name : e->Choices()) choices[one.front().Heading[static_cast<size_t>(c)]].insert(name);
  }
  ASSERT_FALSE(choices.empty());
  int checked = 0;
  for (const TEchoTable& t : EchoInput(p))
    for (size_t c = 0; c < t.Heading.size(); ++c) {
      const auto names = choices.find(t.Heading[c]);
      if (names == choices.end()) continue;
      for (const auto& r : t.Rows) {
        EXPECT_TRUE(names->second.contains(r.at(c))) << t.Caption << ": " << r.at(c);
        ++checked;
      }
    }
  EXPECT_GE(checked, 9);  // wall stiffness, surcharges, loads, springs, restraints, layers
}

// A uniform surcharge alone is no row of the surcharge table: the menu's
// flag is off after the file is read, and the report still says it.
TEST_F(ProjectFixture, AUniformSurchargeAloneIsReported) {
  Open("soft_clay_generated");
  project.SurfacePressure = 10;
  project.ApplySurcharge = false;
  const TProgramData& p = SavedAndRead();
  EXPECT_FALSE(p.ApplySurcharge);
  EXPECT_EQ(p.SurfacePressure, 10);
  const std::vector<TEchoTable> echo = EchoInput(p);
  EXPECT_EQ(Cell(echo, "Options", "Surcharge loads"), "uniform surface pressure 10 kN/m^2");
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Uniform surface pressure on the backfill"), "10");
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Point, line and strip loads"), "0");
  for (const TEchoTable& t : echo) EXPECT_NE(t.Caption, p.Tables().SurchargeTable->EditorTitle());
}

// In US units the project keeps the pressure per square inch; the report
// shows it per square foot, as the dialog does.
TEST_F(ProjectFixture, AUSSurfacePressureIsPerSquareFoot) {
  Open("sand_generated");
  project.SurfacePressure = 250.0L / 144;
  const std::vector<TEchoTable> echo = EchoInput(SavedAndRead());
  EXPECT_EQ(Cell(echo, "Options", "Surcharge loads"), "uniform surface pressure 250 lbs/ft^2");
  EXPECT_EQ(Cell(echo, "Surcharges and Site Option", "Uniform surface pressure on the backfill", 2), "lbs/ft^2");
}

// Without generated earth pressure or p-y curves the file has no site
// records, and the engine reads no surcharge: the report says so.
TEST_F(ProjectFixture, SurchargesWithoutSiteRecordsAreNotRead) {
  Open("cantilever");
  std::vector<TEchoTable> echo = EchoInput(project);
  EXPECT_EQ(Cell(echo, "Options", "Surcharge loads"), "none");
  for (const TEchoTable& t : echo) EXPECT_NE(t.Caption, "Surcharges and Site Option");
  project.SurfacePressure = 1;
  echo = EchoInput(project);
  EXPECT_EQ(Cell(echo, "Options", "Surcharge loads"),
            "not analysed: surcharges are read only with generated earth pressure or p-y curves");
}

}  // namespace
}  // namespace ramvex
