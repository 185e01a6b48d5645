// The design criteria in the program: Options, Design Criteria changes them
// and marks the project changed; Save writes the criteria file beside the
// data file, Open reads it back, New starts from the defaults, and a file
// that does not read is named and leaves the defaults.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Criteria.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class CriteriaTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    form->ChooseCriteria = [this](TDesignCriteria& c, int units) {
      shownUnits = units;
      if (!chosen) return false;
      c = *chosen;
      return true;
    };
  }
  static std::string Bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
  }
  std::optional<TDesignCriteria> chosen;
  int shownUnits = 0;
};

TEST_F(CriteriaTest, ChosenCriteriaAreSavedBesideTheDataFileAndReadBack) {
  const QString wall = Example("layered_sand_clay_rock.rv5d");
  form->OpenFileName(wall, 0);
  EXPECT_EQ(form->DesignCriteria(), TDesignCriteria{});
  TDesignCriteria c;
  c.PassiveFactor = 2;
  c.DeflectionKind = TDeflectionLimit::ExcavationRatio;
  c.Deflection = 150;
  c.MomentCapacity = 250;
  chosen = c;
  Trigger(C::OptionsDesignCriteria);
  EXPECT_EQ(shownUnits, 2);  // the SI example
  EXPECT_EQ(form->DesignCriteria(), c);
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->windowTitle().endsWith(" *"));

  const QString sidecar = Path("layered_sand_clay_rock.rv5c");
  EXPECT_FALSE(QFile::exists(sidecar));
  ASSERT_TRUE(form->FileSave());
  ASSERT_TRUE(QFile::exists(sidecar));
  EXPECT_EQ(ParseDesignCriteria(Bytes(sidecar)), c);

  form->FileNew();
  EXPECT_EQ(form->DesignCriteria(), TDesignCriteria{});
  form->OpenFileName(wall, 0);
  EXPECT_EQ(form->DesignCriteria(), c);

  // Cancelled, nothing changes.
  chosen.reset();
  Trigger(C::OptionsDesignCriteria);
  EXPECT_EQ(form->DesignCriteria(), c);
  EXPECT_FALSE(form->IsModified());
}

TEST_F(CriteriaTest, TheWindowKeepsWhatItDoesNotShow) {
  // The wall's sections and the structural factors are chosen elsewhere:
  // OK in the Design Criteria window must not drop them.
  TDesignCriteria c;
  c.PassiveFactor = 1.8;
  c.MomentCapacity = 120;
  c.WallSection = {"AZ 18-700", "S355GP"};
  c.RowSections[2] = {"PU 22", "S270GP"};
  c.Structural.GammaM0 = 1.1;
  c.Structural.BetaB = 0.8;
  c.OtherLines = {"factor DA1-2 tan phi = 1.3"};
  for (int units : {1, 2}) {
    TDesignCriteria edited = c;
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    ASSERT_TRUE(EditDesignCriteria(nullptr, edited, units));
    EXPECT_EQ(edited.WallSection, c.WallSection);
    EXPECT_EQ(edited.RowSections, c.RowSections);
    EXPECT_EQ(edited.Structural, c.Structural);
    EXPECT_EQ(edited.OtherLines, c.OtherLines);
    EXPECT_NEAR(edited.MomentCapacity, c.MomentCapacity, 1e-4 * c.MomentCapacity);
    EXPECT_DOUBLE_EQ(edited.PassiveFactor, c.PassiveFactor);
  }
}

TEST_F(CriteriaTest, AProjectWithoutCriteriaWritesNoFile) {
  const QString wall = Example("cantilever.rv5d");
  form->OpenFileName(wall, 0);
  form->SetModified(true);
  ASSERT_TRUE(form->FileSave());
  EXPECT_FALSE(QFile::exists(Path("cantilever.rv5c")));
}

TEST_F(CriteriaTest, ACriteriaFileThatDoesNotReadIsNamedAndTheDefaultsApply) {
  const QString wall = Example("cantilever.rv5d");
  {
    QFile f(Path("cantilever.rv5c"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RAMVEX design criteria 1\nmoment capacity = lots\n");
  }
  messages.clear();
  form->OpenFileName(wall, 0);
  EXPECT_EQ(form->DesignCriteria(), TDesignCriteria{});
  bool named = false;
  for (const QString& m : messages) named = named || (m.contains("cantilever.rv5c") && m.contains("line 2"));
  EXPECT_TRUE(named) << messages.join("\n").toStdString();
}

// A change in the Design Criteria window is one step of the undo history:
// seeded random sequences of criteria changes (some to the criteria as they
// are, some cancelled), ordinary edits, undo, redo and saves are checked
// after every action against a model of the history, a list of states
// (criteria and data file text) with the one shown and the one saved: the
// criteria, the project, the modified mark in the caption and the Undo
// command must all be the model's.
TEST_F(CriteriaTest, CriteriaChangesAreUndoneAndRedoneAmongOrdinaryEditsAsTheModelSays) {
  form->Preview().SetEnabled(false);
  struct TState {
    TDesignCriteria Criteria;
    std::string Text;
    bool ByCriteria = false;
  };
  auto pool = [] {
    std::vector<TDesignCriteria> out(5);
    out[1].TiebackCapacity = 200;
    out[2].TiebackBasis = TTiebackCapacity::Tendon;
    out[2].TendonStrength = 1860000;
    out[3] = out[2];
    out[3].TendonFactor = 0.7;
    out[4].MomentCapacity = 250;
    out[4].DeflectionKind = TDeflectionLimit::ExcavationRatio;
    out[4].Deflection = 150;
    return out;
  }();
  int steps = 0, criteriaUndone = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    form->OpenFileName(Example(seed % 2 ? "tieback.rv5d" : "layered_sand_clay_rock.rv5d"), 0);
    std::vector<TState> states = {{form->DesignCriteria(), form->Data().AnalysisText(), false}};
    size_t at = 0;
    std::optional<size_t> saved = 0;
    std::mt19937 rng(seed * 104729u);
    auto push = [&](bool byCriteria) {
      const TState now{form->DesignCriteria(), form->Data().AnalysisText(), byCriteria};
      if (now.Criteria == states[at].Criteria && now.Text == states[at].Text) return;
      states.resize(at + 1);
      if (saved && *saved > at) saved.reset();
      states.push_back(now);
      at = states.size() - 1;
      ++steps;
    };
    for (int k = 0; k < 80; ++k) {
      const unsigned action = rng() % 10;
      std::string what;
      if (action < 3) {
        what = "criteria";
        chosen = pool[rng() % pool.size()];
        Trigger(C::OptionsDesignCriteria);
        push(true);
      } else if (action == 3) {
        what = "cancelled criteria";
        chosen.reset();
        Trigger(C::OptionsDesignCriteria);
      } else if (action < 6) {
        what = "edit";
        if (rng() % 2) {
          form->Data().Title = "Wall " + std::to_string(rng() % 3);
        } else {
          form->Data().FreeHeight = 10 + static_cast<long double>(rng() % 3);
        }
        form->NoteProjectChange();
        push(false);
      } else if (action < 8) {
        what = "undo";
        if (at > 0 && states[at].ByCriteria) ++criteriaUndone;
        Trigger(C::EditUndo);
        if (at > 0) --at;
      } else if (action == 8) {
        what = "redo";
        Trigger(C::EditRedo);
        if (at + 1 < states.size()) ++at;
      } else {
        what = "save";
        ASSERT_TRUE(form->FileSave());
        saved = at;
      }
      SCOPED_TRACE("action " + std::to_string(k) + ": " + what);
      ASSERT_EQ(form->DesignCriteria(), states[at].Criteria);
      ASSERT_EQ(form->Data().AnalysisText(), states[at].Text);
      const bool modified = !saved || *saved != at;
      EXPECT_EQ(form->IsModified(), modified);
      EXPECT_EQ(form->windowTitle().endsWith(" *"), modified) << form->windowTitle().toStdString();
      EXPECT_EQ(form->Action(C::EditUndo)->isEnabled(), at > 0);
      EXPECT_EQ(form->Action(C::EditRedo)->isEnabled(), at + 1 < states.size());
      if (at > 0 && states[at].ByCriteria && states[at].Text == states[at - 1].Text) {
        EXPECT_TRUE(form->Action(C::EditUndo)->text().startsWith("&Undo Design criteria"))
            << form->Action(C::EditUndo)->text().toStdString();
      }
    }
    // What was saved last is on disk: the criteria file reads as the saved
    // state's criteria.
    if (saved && QFile::exists(Path(seed % 2 ? "tieback.rv5c" : "layered_sand_clay_rock.rv5c"))) {
      EXPECT_EQ(ParseDesignCriteria(Bytes(Path(seed % 2 ? "tieback.rv5c" : "layered_sand_clay_rock.rv5c"))),
                states[*saved].Criteria);
    }
  }
  EXPECT_GT(steps, 100);
  EXPECT_GT(criteriaUndone, 10);
}

}  // namespace
}  // namespace ramvex::testing
