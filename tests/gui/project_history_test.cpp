// Undo and redo put the project back exactly.  Long seeded sequences of
// edits of every kind (cells of plain and nested tables, rows added,
// inserted and deleted, a soil type changed, options, settings, unit
// switches, stage counts and stage switches) are applied to every example;
// undoing all of them must give the data file's text as it was, byte for
// byte, and redoing all of them the edited text.  A save along the way
// marks that state as the one the project is unmodified at.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "ProjectHistory.h"
#include "example_project.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const char* const kExamples[] = {"cantilever.rv5d",       "layered_sand_clay_rock.rv5d", "long_term.rv5d",
                                 "sand_generated.rv5d",   "sand_triangular.rv5d",        "soft_clay_generated.rv5d",
                                 "three_stages.rv5d",     "tieback.rv5d",                "trapezoid_tieback.rv5d"};

struct ProjectHistoryTest : test::ExampleProjectTest {
  // The data file the project would be saved as, every stage included.
  std::string Text() { return project.AnalysisText(); }
};

// A random cell of a random table (nested tables included) set to a value
// its column takes.  Returns false when nothing was set.
bool EditCell(TGridTable& t, std::mt19937& rng, int depth = 0) {
  if (t.RowCount() == 0 || t.ColumnCount() == 0) return false;
  const int row = std::uniform_int_distribution<int>(0, t.RowCount() - 1)(rng);
  const int col = std::uniform_int_distribution<int>(0, t.ColumnCount() - 1)(rng);
  TColumn* c = t.Column(col);
  if (TGridTable* nested = c->GetTable(row)) return depth < 2 && EditCell(*nested, rng, depth + 1);
  if (auto* e = dynamic_cast<TEnumColumn*>(c)) {
    if (e->Choices().empty()) return false;
    c->SetInt(row, std::uniform_int_distribution<int>(0, int(e->Choices().size()) - 1)(rng));
  } else if (auto* i = dynamic_cast<TIntColumn*>(c)) {
    const int lo = std::max(i->Minimum(), 0), hi = std::min(i->Maximum(), 60);
    if (lo > hi) return false;
    c->SetInt(row, std::uniform_int_distribution<int>(lo, hi)(rng));
  } else if (dynamic_cast<TFloatColumn*>(c)) {
    c->SetFloat(row, std::uniform_int_distribution<int>(1, 400)(rng) / 8.0L);
  } else if (dynamic_cast<TStringColumn*>(c)) {
    c->SetText(row, "text " + std::to_string(rng() % 100));
  } else {
    return false;
  }
  return true;
}

// One edit of a random kind, as the program's commands make them.
void RandomEdit(TProgramData& p, std::mt19937& rng) {
  TProjectTables& t = p.Tables();
  const std::vector<TGridTable*> plain = {t.PileSect.get(),     t.SoilLayer.get(),     t.SoilStrength.get(),
                                          t.PYMod.get(),        t.DistLoad.get(),      t.BoundCond.get(),
                                          t.NewSoil.get(),      t.SurchargeTable.get(), t.TiebackTable1.get(),
                                          t.PYCurves2.get(),    t.MEICurves2.get()};
  TGridTable& table = *plain[rng() % plain.size()];
  switch (rng() % 12) {
    case 0:
    case 1:
    case 2:
    case 3: EditCell(table, rng); break;
    case 4:
      if (table.MaxRows() == 0 || table.RowCount() < table.MaxRows()) table.AddRows();
      break;
    case 5:
      if (table.RowCount() > 0 && (table.MaxRows() == 0 || table.RowCount() < table.MaxRows())) {
        table.InsertRows(int(rng() % unsigned(table.RowCount())));
      }
      break;
    case 6:
      if (table.CanDeleteRows()) table.DeleteRows(int(rng() % unsigned(table.RowCount())));
      break;
    case 7: {
      bool TProgramData::*options[] = {&TProgramData::ApplySprings, &TProgramData::ApplyTiebacks,
                                       &TProgramData::ApplySurcharge, &TProgramData::ApplyConcentratedLoads,
                                       &TProgramData::ApplyPYModification, &TProgramData::LongTermAnalysis};
      bool TProgramData::*o = options[rng() % std::size(options)];
      p.*o = !(p.*o);
      break;
    }
    case 8: {
      long double TProgramData::*values[] = {&TProgramData::IncrementLength, &TProgramData::FreeHeight,
                                             &TProgramData::MaxDeflection, &TProgramData::SurfacePressure,
                                             &TProgramData::WaterDepthBackfill};
      p.*values[rng() % std::size(values)] = std::uniform_int_distribution<int>(1, 200)(rng) / 4.0L;
      break;
    }
    case 9: p.Title = "Wall " + std::to_string(rng() % 1000); break;
    case 10: p.SwitchUnits(p.UnitSystem == kEnglishUnits ? kSIUnits : kEnglishUnits); break;
    case 11: p.ChangeStageCount(1 + int(rng() % 3)); break;
  }
}

TEST_F(ProjectHistoryTest, UndoingEveryEditGivesTheOpenedProjectBackByteForByte) {
  int steps = 0;
  for (const char* example : kExamples) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(example) + " seed " + std::to_string(seed));
      Open(example);
      const std::string original = Text();
      TProjectHistory history(project, 100000);
      std::mt19937 rng(seed * 7919u);
      std::vector<std::string> texts = {original};
      // The project is saved once along the way, after a random step.
      const int saveAfter = int(rng() % 60);
      size_t savedStep = 0;
      for (int k = 0; k < 60; ++k) {
        try {
          RandomEdit(project, rng);
        } catch (const std::exception&) {
          // A refused edit (a unit switch that would overflow, a stage that
          // cannot be dropped) may have changed nothing or a part.
        }
        if (history.Record()) texts.push_back(Text());
        // Writing the text derives codes, as a save does; the project is
        // the same.
        EXPECT_FALSE(history.Record()) << history.UndoText();
        // Stage switches are no change of the project: the history takes
        // the state anew.
        if (project.StageCount > 1 && rng() % 4 == 0) {
          project.SwitchStage(1 + int(rng() % unsigned(project.StageCount)));
          history.Refresh();
          EXPECT_EQ(Text(), texts.back());
        }
        if (k == saveAfter) {
          project.WriteDataFile();
          history.MarkSaved();
          savedStep = texts.size() - 1;
          EXPECT_FALSE(history.Modified());
        }
      }
      const std::string edited = Text();
      ASSERT_EQ(history.Size(), texts.size());
      steps += int(texts.size()) - 1;

      // Undo one by one: every intermediate text comes back, and the
      // project is unmodified exactly at the saved step.
      for (size_t k = texts.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        ASSERT_EQ(Text(), texts[k - 1]) << "after undoing step " << k << ": " << history.RedoText();
        EXPECT_EQ(history.Modified(), k - 1 != savedStep) << "at step " << k - 1;
      }
      EXPECT_FALSE(history.CanUndo());
      EXPECT_EQ(Text(), original);
      while (history.CanRedo()) history.Redo();
      EXPECT_EQ(Text(), edited);
      EXPECT_EQ(history.Modified(), texts.size() - 1 != savedStep);
    }
  }
  // The sequences must have done something.
  EXPECT_GT(steps, 9 * 3 * 20);
}

TEST_F(ProjectHistoryTest, ASaveInTheMiddleIsWhereTheProjectIsUnmodified) {
  Open("tieback.rv5d");
  TProjectHistory history(project);
  EXPECT_FALSE(history.Modified());
  project.Title = "A";
  ASSERT_TRUE(history.Record());
  EXPECT_TRUE(history.Modified());
  project.IncrementLength *= 2;
  ASSERT_TRUE(history.Record());
  project.WriteDataFile();
  history.MarkSaved();
  EXPECT_FALSE(history.Modified());
  const std::string saved = Text();
  project.FreeHeight += 1;
  ASSERT_TRUE(history.Record());
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(Text(), saved);
  history.Undo();
  EXPECT_TRUE(history.Modified());
  history.Redo();
  EXPECT_FALSE(history.Modified());
  // A new edit after undoing past the save leaves no state that is saved.
  history.Undo();
  project.Title = "B";
  ASSERT_TRUE(history.Record());
  EXPECT_FALSE(history.CanRedo());
  history.Undo();
  history.Redo();
  EXPECT_TRUE(history.Modified());
}

TEST_F(ProjectHistoryTest, EachStepIsNamedByWhatChanged) {
  Open("layered_sand_clay_rock.rv5d");
  TProjectHistory history(project);
  EXPECT_EQ(history.UndoText(), "Undo");
  TGridTable& soil = *tables->NewSoil;
  ASSERT_GE(soil.RowCount(), 2);
  soil.Column(1)->SetFloat(1, soil.Float(1, 1) + 0.5L);
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo Soil Layers: " + soil.Column(1)->Headers().front() + ", row 2");
  project.IncrementLength *= 2;
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo Wall properties: increment length");
  tables->PileSect->AddRows();
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo " + tables->PileSect->Caption() + ": rows added");
  project.SwitchUnits(project.UnitSystem == kEnglishUnits ? kSIUnits : kEnglishUnits);
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo Units");
  history.Undo();
  EXPECT_EQ(history.RedoText(), "Redo Units");
  EXPECT_EQ(history.UndoText(), "Undo " + tables->PileSect->Caption() + ": rows added");
}

TEST_F(ProjectHistoryTest, AnOptionSwitchedOffAndOnKeepsItsRows) {
  Open("tieback.rv5d");
  TProjectHistory history(project);
  const int rows = tables->TiebackTable1->RowCount();
  ASSERT_GT(rows, 0);
  const std::string before = Text();
  project.ApplyTiebacks = false;
  ASSERT_TRUE(history.Record());
  EXPECT_NE(Text(), before);
  EXPECT_EQ(tables->TiebackTable1->RowCount(), rows);
  project.ApplyTiebacks = true;
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(Text(), before);
  history.Undo();
  history.Undo();
  EXPECT_EQ(Text(), before);
}

// A part beside the project object joins every state: undo and redo put
// its text back, a change of it alone is a step named by it, and the
// project object's name stays the same over such steps (what was worked
// out of the project still belongs to it) and comes back with undo.
TEST_F(ProjectHistoryTest, APartBesideTheProjectIsUndoneWithItAndKeepsTheProjectsName) {
  Open("tieback.rv5d");
  std::string side = "a";
  int puts = 0;
  TProjectPart part;
  part.Name = "Side";
  part.Take = [&] { return side; };
  part.Put = [&](const std::string& text) {
    side = text;
    ++puts;
  };
  TProjectHistory history(project, 500, {part});
  const auto opened = history.ProjectId();
  side = "b";
  ASSERT_TRUE(history.Record());
  EXPECT_TRUE(history.OnlyPartsChanged());
  EXPECT_EQ(history.ProjectId(), opened);
  EXPECT_EQ(history.UndoText(), "Undo Side");
  EXPECT_TRUE(history.Modified());
  project.Title = "Changed";
  ASSERT_TRUE(history.Record());
  EXPECT_FALSE(history.OnlyPartsChanged());
  const auto changed = history.ProjectId();
  EXPECT_NE(changed, opened);
  EXPECT_EQ(history.UndoText(), "Undo Title");
  side = "c";
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.ProjectId(), changed);
  EXPECT_FALSE(history.Record());  // nothing changed

  history.Undo();  // side back to "b"
  EXPECT_EQ(side, "b");
  EXPECT_TRUE(history.OnlyPartsChanged());
  EXPECT_EQ(history.ProjectId(), changed);
  history.Undo();  // the title back
  EXPECT_FALSE(history.OnlyPartsChanged());
  EXPECT_EQ(project.Title, "Anchored sheet-pile wall with one tieback row");
  EXPECT_EQ(history.ProjectId(), opened);
  EXPECT_EQ(side, "b");
  history.Undo();
  EXPECT_EQ(side, "a");
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(history.ProjectId(), opened);
  const int before = puts;
  history.Redo();
  history.Redo();
  history.Redo();
  EXPECT_EQ(side, "c");
  EXPECT_EQ(project.Title, "Changed");
  // Put only where the part's text differs: the step of the title alone
  // leaves it.
  EXPECT_EQ(puts, before + 2);
  // A part's own words for its change.
  part.Describe = [](const std::string& a, const std::string& b) { return "Side: " + a + " to " + b; };
  TProjectHistory described(project, 500, {part});
  side = "d";
  ASSERT_TRUE(described.Record());
  EXPECT_EQ(described.UndoText(), "Undo Side: c to d");
}

// Data kept beside the data file is part of every state: a step that
// changes it and a table together is one step, named by the part, and undo
// and redo put both back.
TEST_F(ProjectHistoryTest, APartAndATableChangedTogetherAreOneStepNamedByThePart) {
  Open("cantilever.rv5d");
  std::string side = "first";
  std::vector<std::string> restored;
  TProjectPart part;
  part.Name = "Design criteria";
  part.Take = [&] { return side; };
  part.Put = [&](const std::string& text) {
    side = text;
    restored.push_back(text);
  };
  part.Describe = [](const std::string& before, const std::string& after) { return before + " to " + after; };
  TProjectHistory history(project, 500, {part});
  const std::string original = Text();
  TGridTable& stiffness = *tables->PileSect;
  stiffness.Column(kStiffnessEI)->SetFloat(0, stiffness.Float(kStiffnessEI, 0) * 2);
  side = "second";
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo first to second");
  const std::string edited = Text();
  // The attachment alone is a step too.
  side = "third";
  ASSERT_TRUE(history.Record());
  EXPECT_EQ(history.UndoText(), "Undo second to third");
  EXPECT_FALSE(history.Record());
  history.Undo();
  EXPECT_EQ(side, "second");
  EXPECT_EQ(Text(), edited);
  history.Undo();
  EXPECT_EQ(side, "first");
  EXPECT_EQ(Text(), original);
  EXPECT_FALSE(history.Modified());
  history.Redo();
  history.Redo();
  EXPECT_EQ(side, "third");
  EXPECT_EQ(Text(), edited);
  EXPECT_EQ(restored, (std::vector<std::string>{"second", "first", "second", "third"}));
  // Without a describing function the step is the design criteria's.
  part.Describe = nullptr;
  TProjectHistory plain(project, 500, {part});
  side = "fourth";
  ASSERT_TRUE(plain.Record());
  EXPECT_EQ(plain.UndoText(), "Undo Design criteria");
}

}  // namespace
}  // namespace ramvex
