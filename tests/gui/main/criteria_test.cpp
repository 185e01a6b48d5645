// The design criteria in the program: Options, Design Criteria changes them
// and marks the project changed; Save writes the criteria file beside the
// data file, Open reads it back, New starts from the defaults, and a file
// that does not read is named and leaves the defaults.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <optional>
#include <string>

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
  for (int units : {1, 2}) {
    TDesignCriteria edited = c;
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    ASSERT_TRUE(EditDesignCriteria(nullptr, edited, units));
    EXPECT_EQ(edited.WallSection, c.WallSection);
    EXPECT_EQ(edited.RowSections, c.RowSections);
    EXPECT_EQ(edited.Structural, c.Structural);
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

}  // namespace
}  // namespace ramvex::testing
