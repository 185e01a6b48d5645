// The section chooser of Wall Properties on the offscreen platform: the
// user opens Wall Properties, presses Choose Section, picks a family, a
// section and a grade and presses OK; the Wall Stiffness table then holds
// the section's EI for the width Wa, Wall Properties names the section, and
// Edit, Undo takes both back as one step.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Prop.h"
#include "SectionDlg.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class SectionChooserTest : public MainFormTest {
 protected:
  TDlgProp* OpenProp() {
    Trigger(C::DataProp);
    return qobject_cast<TDlgProp*>(form->InputDialog(C::DataProp));
  }

  static void Select(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
  }

  std::vector<long double> EIs() {
    TGridTable& t = *form->Tables().PileSect;
    std::vector<long double> out;
    for (int r = 0; r < t.RowCount(); ++r) out.push_back(t.Float(kStiffnessEI, r));
    return out;
  }
};

TEST_F(SectionChooserTest, ASectionPickedInTheChooserIsWrittenAndUndoneAsOneStep) {
  form->OpenFileName(Example("soft_clay_generated.rv5d"), 0);
  messages.clear();
  form->Data().ActiveWidth = 1.5L;
  form->NoteProjectChange();
  const std::vector<long double> before = EIs();
  const TDesignCriteria criteriaBefore = form->DesignCriteria();
  TDlgProp* prop = OpenProp();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->ChoiceLabel()->text(), "Section: none chosen");

  // The user's part, once the chooser shows.
  QString details;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TDlgSection*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    Select(dialog->Family(), "Z-piles");
    Select(dialog->Sections(), "AZ 18-700");
    Select(dialog->Grades(), "S355GP");
    details = dialog->Details()->text();
    dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
  });
  prop->ChooseButton()->click();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(details.contains("EI per metre of wall: 79380 kN-m^2")) << details.toStdString();
  EXPECT_TRUE(details.contains("Source: ")) << details.toStdString();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

  // 79 380 kN-m^2 per metre (I = 37 800 cm^4/m, E = 210 000 MPa) for 1.5 m.
  for (long double ei : EIs()) EXPECT_NEAR(double(ei), 119070, 1);
  EXPECT_EQ(form->DesignCriteria().WallSection, (TSectionChoice{"AZ 18-700", "S355GP"}));
  EXPECT_EQ(prop->ChoiceLabel()->text(), "Section: AZ 18-700, S355GP");
  EXPECT_TRUE(form->windowTitle().endsWith(" *"));
  EXPECT_EQ(form->Action(C::EditUndo)->text(), "&Undo Wall section");

  Trigger(C::EditUndo);
  EXPECT_EQ(EIs(), before);
  EXPECT_EQ(form->DesignCriteria(), criteriaBefore);
  EXPECT_EQ(prop->ChoiceLabel()->text(), "Section: none chosen");
  EXPECT_EQ(form->Action(C::EditUndo)->text(), "&Undo Wall properties: width for active pressure");

  Trigger(C::EditRedo);
  for (long double ei : EIs()) EXPECT_NEAR(double(ei), 119070, 1);
  EXPECT_EQ(form->DesignCriteria().WallSection, (TSectionChoice{"AZ 18-700", "S355GP"}));

  // Saved, the choice is in the criteria file beside the data file and
  // comes back with the project.
  ASSERT_TRUE(form->FileSave());
  form->OpenFileName(Path("soft_clay_generated.rv5d"), 0);
  EXPECT_EQ(form->DesignCriteria().WallSection, (TSectionChoice{"AZ 18-700", "S355GP"}));
  for (long double ei : EIs()) EXPECT_NEAR(double(ei), 119070, 1);
}

TEST_F(SectionChooserTest, CancelChangesNothingAndARowPickWritesThatRow) {
  form->OpenFileName(Example("cantilever.rv5d"), 0);
  TGridTable& t = *form->Tables().PileSect;
  t.SetRowCount(2);
  t.Column(kStiffnessFrom)->SetInt(1, 30);
  t.Column(kStiffnessTo)->SetInt(0, 30);
  t.Column(kStiffnessTo)->SetInt(1, 60);
  t.Column(kStiffnessEI)->SetFloat(1, 4e9L);
  form->Data().ActiveWidth = 18;
  form->NoteProjectChange();
  const std::vector<long double> before = EIs();
  form->PickSection = [](TSectionPick&) { return false; };
  form->ChooseWallSection();
  EXPECT_EQ(EIs(), before);

  form->PickSection = [](TSectionPick& pick) {
    pick = {"PZ 27", "A572 Gr 50", 2};
    return true;
  };
  form->ChooseWallSection();
  // PZ 27: 29e6 psi x 184.2 in^4/ft x 18/12 ft = 8.0127e9 lbs-in^2.
  EXPECT_EQ(EIs()[0], before[0]);
  EXPECT_NEAR(double(EIs()[1]), 8.0127e9, 1e4);
  EXPECT_EQ(form->Action(C::EditUndo)->text(), "&Undo Wall section, row 2");
}

TEST_F(SectionChooserTest, TheChooserShowsTheRowsChoiceAndKeepsTheUserOnAPickThatCannotBeWritten) {
  form->OpenFileName(Example("cantilever.rv5d"), 0);
  form->Data().ActiveWidth = 0;
  TDesignCriteria criteria;
  criteria.RowSections[1] = {"HP12x74", "A992"};
  TDlgSection dialog(form->SectionLibrary(), form->Data(), criteria, {"", "", 1});
  QStringList warnings;
  dialog.Warn = [&](const QString& text) { warnings << text; };
  EXPECT_EQ(dialog.Family()->currentText(), "H-piles");
  EXPECT_EQ(dialog.Sections()->currentText(), "HP12x74");
  EXPECT_EQ(dialog.Grades()->currentText(), "A992");
  EXPECT_TRUE(dialog.Details()->text().contains("EI per pile")) << dialog.Details()->text().toStdString();
  // The whole wall has no section yet: a sheet pile, which needs Wa.
  dialog.Scope()->setCurrentIndex(0);
  EXPECT_EQ(dialog.Family()->currentText(), "Z-piles");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.front().contains("Wa")) << warnings.front().toStdString();
  // An H-pile's stiffness is the pile's own: no Wa needed.
  Select(dialog.Family(), "H-piles");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Pick().Row, 0);
  EXPECT_EQ(dialog.Pick().Grade, "A992");
}

// The design criteria are part of every state: a change in the Design
// Criteria window is a step of its own, and undoing it keeps the modified
// mark right.
TEST_F(SectionChooserTest, ADesignCriteriaChangeIsUndoneLikeAnyOther) {
  form->OpenFileName(Example("cantilever.rv5d"), 0);
  const TDesignCriteria before = form->DesignCriteria();
  form->ChooseCriteria = [](TDesignCriteria& c, int) {
    c.PassiveFactor = 2;
    return true;
  };
  Trigger(C::OptionsDesignCriteria);
  EXPECT_EQ(form->DesignCriteria().PassiveFactor, 2);
  EXPECT_TRUE(form->IsModified());
  EXPECT_EQ(form->Action(C::EditUndo)->text(), "&Undo Design criteria: passive factor");
  Trigger(C::EditUndo);
  EXPECT_EQ(form->DesignCriteria(), before);
  EXPECT_FALSE(form->IsModified());
  Trigger(C::EditRedo);
  EXPECT_EQ(form->DesignCriteria().PassiveFactor, 2);
  EXPECT_TRUE(form->IsModified());
}

}  // namespace
}  // namespace ramvex::testing
