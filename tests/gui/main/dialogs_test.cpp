#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <vector>

#include "CSD.h"
#include "ConLoads.h"
#include "Options.h"
#include "Prop.h"
#include "Stage.h"
#include "NumberText.h"
#include "Title.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class TFakeEditor : public TTableListener {
 public:
  void CellChanged(int, int) override {}
  void StructureChanged() override {}
};

class DialogsTest : public MainFormTest {
 protected:
  template <class T>
  T* Open(C command) {
    Trigger(command);
    auto* d = qobject_cast<T*>(form->InputDialog(command));
    EXPECT_NE(d, nullptr);
    return d;
  }

  // Types into a field as the user would, leaving the focus in it.
  static void Type(TDataEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
  }

  static QString LabelOf(const TDataEdit* field) { return field->EditLabel()->text(); }
};

TEST_F(DialogsTest, FreeHeightInFeetInEnglishUnits) {
  form->Data().FreeHeight = 240;  // inches
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->parentWidget()->windowTitle(), "Wall Properties");
  EXPECT_EQ(prop->FreeHeight()->text(), "20");
  EXPECT_EQ(LabelOf(prop->FreeHeight()), "Free Height of Wall (ft)");
  EXPECT_EQ(LabelOf(prop->IncrementLength()), "Increment Length (in)");
  Type(prop->FreeHeight(), "25");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().FreeHeight, 300.0L);
  EXPECT_TRUE(form->IsModified());
}

TEST_F(DialogsTest, LookingAtADialogChangesNothing) {
  form->Data().FreeHeight = 100;  // 8.333... ft: shown rounded, never stored back
  // The value is the project's as opened: the history takes it as saved.
  form->History().MarkSaved();
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  // A new project shows the increments it saves.
  EXPECT_EQ(prop->Increments()->text(), "80");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().IncrementCount, 80);
  EXPECT_EQ(form->Data().FreeHeight, 100.0L);
  EXPECT_FALSE(form->IsModified());
}

TEST_F(DialogsTest, IncrementsAreWholeNumbersFromOneTo300) {
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  Type(prop->Increments(), "0");
  EXPECT_FALSE(form->CommitActiveWindow());
  EXPECT_EQ(fieldMessages, QStringList{"Increments (nodes) must be between 1 and 300; 0 was entered."});
  EXPECT_EQ(prop->Increments()->text(), "0");
  EXPECT_EQ(form->Data().IncrementCount, 80);  // nothing stored from a failed entry
  Type(prop->Increments(), "500");
  EXPECT_FALSE(form->CommitActiveWindow());
  EXPECT_EQ(fieldMessages.back(), "Increments (nodes) must be between 1 and 300; 500 was entered.");
  EXPECT_EQ(prop->Increments()->text(), "500");
  EXPECT_EQ(form->Data().IncrementCount, 80);
  Type(prop->Increments(), "120");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().IncrementCount, 120);
}

TEST_F(DialogsTest, InvalidEntryStopsACommand) {
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  form->SetModified(false);
  Type(prop->Increments(), "2*");
  Trigger(C::FileNew);  // not run: the entry must be corrected first
  EXPECT_NE(form->InputDialog(C::DataProp), nullptr);
  EXPECT_EQ(fieldMessages, QStringList{"Entry must be a valid integer."});
}

TEST_F(DialogsTest, LeavingADialogWithAnInvalidEntryBringsItBack) {
  Trigger(C::DataTitle);
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  QMdiSubWindow* propWindow = form->MdiArea()->currentSubWindow();
  ASSERT_EQ(propWindow->widget(), prop);
  Type(prop->Increments(), "0.5");
  QMdiSubWindow* titleWindow = qobject_cast<QMdiSubWindow*>(form->InputDialog(C::DataTitle)->parentWidget());
  ASSERT_NE(titleWindow, nullptr);
  form->MdiArea()->setActiveSubWindow(titleWindow);
  EXPECT_EQ(form->MdiArea()->currentSubWindow(), propWindow);
  EXPECT_EQ(fieldMessages, QStringList{"Entry must be an integer."});
  EXPECT_EQ(form->Data().IncrementCount, 80);
  // Corrected, the switch goes through and the value is stored.
  Type(prop->Increments(), "40");
  form->MdiArea()->setActiveSubWindow(titleWindow);
  EXPECT_EQ(form->MdiArea()->currentSubWindow(), titleWindow);
  EXPECT_EQ(form->Data().IncrementCount, 40);
}

TEST_F(DialogsTest, SurfacePressurePerSquareFootAndSlopeLimit) {
  form->Data().SurfacePressure = 1;  // per square inch
  auto* csd = Open<TDlgCSD>(C::DataCSD);
  ASSERT_NE(csd, nullptr);
  EXPECT_EQ(csd->SurfacePressure()->text(), "144");
  EXPECT_EQ(LabelOf(csd->FreeHeight()), "&Free Height of Wall, H (ft)");
  Type(csd->BackfillSlope(), "50");
  EXPECT_FALSE(form->CommitActiveWindow());
  EXPECT_EQ(fieldMessages,
            QStringList{"Slope of the backfill, Beta must be between -45 and 45 deg.; 50 was entered."});
  EXPECT_EQ(csd->BackfillSlope()->text(), "50");
  EXPECT_FALSE(form->CommitActiveWindow());  // nothing put in its place
  EXPECT_EQ(form->Data().BackfillSlope, 0.0L);
  Type(csd->BackfillSlope(), "45");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().BackfillSlope, 45.0L);
  Type(csd->SurfacePressure(), "288");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().SurfacePressure, 2.0L);
}

TEST_F(DialogsTest, UnitSwitchRelabelsAnOpenDialog) {
  form->Data().FreeHeight = 240;
  form->Data().IncrementLength = 12;
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  Trigger(C::UnitsSI);
  EXPECT_EQ(LabelOf(prop->FreeHeight()), "Free Height of Wall (m)");
  EXPECT_EQ(LabelOf(prop->IncrementLength()), "Increment Length (m)");
  // 240 in = 6.096 m, shown without the feet conversion.
  EXPECT_NEAR(prop->FreeHeight()->text().toDouble(), 6.096, 1e-12);
  EXPECT_NEAR(prop->IncrementLength()->text().toDouble(), 0.3048, 1e-12);
  Trigger(C::UnitsOther);
  EXPECT_EQ(LabelOf(prop->FreeHeight()), "Free Height of Wall (L2)");
}

TEST_F(DialogsTest, ClearingConcentratedLoadsClosesTheEditor) {
  form->Data().ApplyConcentratedLoads = true;
  form->UpdateCommands();
  auto* dlg = Open<TDlgConLoads>(C::DataBoundCond);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->Check()->isChecked());
  EXPECT_TRUE(dlg->Button()->isEnabled());
  TFakeEditor editor;
  form->Tables().BoundCond->SetListener(&editor);
  dlg->Check()->click();
  EXPECT_FALSE(form->Tables().BoundCond->EditorOpen());
  EXPECT_FALSE(dlg->Button()->isEnabled());
  EXPECT_TRUE(form->Data().ApplyConcentratedLoads);  // stored when the dialog lets go
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_FALSE(form->Data().ApplyConcentratedLoads);
  EXPECT_TRUE(form->IsModified());
}

TEST_F(DialogsTest, TitleIsOneLineOfEightyCharacters) {
  auto* title = Open<TDlgTitle>(C::DataTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->TitleBox()->toPlainText(), "New Wall");
  title->TitleBox()->setFocus();
  title->TitleBox()->setPlainText(QString(50, QLatin1Char('a')) + "\n" + QString(50, QLatin1Char('b')));
  QTest::keyClick(title->TitleBox(), Qt::Key_Return);
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().Title, std::string(50, 'a') + " " + std::string(29, 'b'));
  EXPECT_TRUE(form->IsModified());
}

TEST_F(DialogsTest, DialogsExistOnceAndStoreWhenClosed) {
  Open<TDlgTitle>(C::DataTitle);
  auto* title = Open<TDlgTitle>(C::DataTitle);
  // The dialog and the project overview, open with the project.
  EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
  ASSERT_NE(title, nullptr);
  title->TitleBox()->setPlainText("Edited");
  form->SetModified(false);
  // Closing stores; the main window forgets the instance.
  title->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->Data().Title, "Edited");
  EXPECT_EQ(form->InputDialog(C::DataTitle), nullptr);
}

TEST_F(DialogsTest, TextEditorOption) {
  auto* options = Open<TDlgOptions>(C::OptionofTexeEditor1);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->EditorBox()->text(), "xdg-open");
  options->ChooseProgram = [](const QString& preset) { return preset == "xdg-open" ? QString("/usr/bin/vi") : QString(); };
  options->BrowseButton()->click();
  EXPECT_EQ(options->EditorBox()->text(), "/usr/bin/vi");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->EditorPath(), "/usr/bin/vi");
}

// Every bound field of both dialogs against its range: the message names
// the field, the range in the project's units and the value; the field keeps
// the text; the dialog stays open and the project keeps its value.
TEST_F(DialogsTest, FieldsOutsideTheirRangeAreToldAndKept) {
  form->OpenFileName(Example("sand_generated.rv5d"), 0);
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  struct Case {
    TDataEdit* field;
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {prop->IncrementLength(), "-5", "Increment Length must be greater than 0 in; -5 was entered."},
      {prop->IncrementLength(), "-0.1", "Increment Length must be greater than 0 in; -0.1 was entered."},
      {prop->IncrementLength(), "0", "Increment Length must be greater than 0 in; 0 was entered."},
      {prop->IncrementLength(), "1E999",
       "Increment Length must be less than or equal to 1E300 in and greater than 0 in; 1E999 was entered."},
      {prop->IncrementLength(), "6", ""},
      {prop->FreeHeight(), "-5", "Free Height of Wall must be between 0 and 1000000 ft; -5 was entered."},
      {prop->FreeHeight(), "1E999", "Free Height of Wall must be between 0 and 1000000 ft; 1E999 was entered."},
      {prop->FreeHeight(), "0", ""},
      {prop->FreeHeight(), "12", ""},
      {prop->MaxDeflection(), "0", "Maximum Allowable Deflection must be greater than 0 in; 0 was entered."},
      {prop->MaxDeflection(), "10", ""},
      {prop->Tolerance(), "-5", "Deflection Closure Tolerance must be greater than 0 in; -5 was entered."},
      {prop->Tolerance(), "0.0001", ""},
      {prop->Increments(), "301", "Increments (nodes) must be between 1 and 300; 301 was entered."},
      {prop->Increments(), "300", ""},
      {prop->Increments(), "60", ""},
  };
  auto enter = [this](QWidget* dialog, const Case& c) {
    fieldMessages.clear();
    Type(c.field, c.text);
    const bool ok = *c.message == '\0';
    EXPECT_EQ(form->CommitActiveWindow(), ok) << c.text;
    EXPECT_EQ(fieldMessages, ok ? QStringList() : QStringList{c.message}) << c.text;
    if (!ok) {
      EXPECT_EQ(c.field->text(), c.text);
      EXPECT_EQ(dialog->focusWidget(), c.field);
    }
  };
  const std::string saved = form->Data().DataFileText();
  for (const Case& c : cases) enter(prop, c);
  // Every value typed last was valid and is the file's value again.
  EXPECT_EQ(form->Data().DataFileText(), saved);

  fieldMessages.clear();
  auto* csd = Open<TDlgCSD>(C::DataCSD);
  ASSERT_NE(csd, nullptr) << fieldMessages.join('|').toStdString();
  const Case widths[] = {
      {csd->ActiveWidth(), "-5",
       "Width for Active Earth Press. Calculation, Wa must be greater than 0 in and at most 1200 in; -5 was entered."},
      {csd->ActiveWidth(), "0",
       "Width for Active Earth Press. Calculation, Wa must be greater than 0 in and at most 1200 in; 0 was entered."},
      {csd->ActiveWidth(), "1201",
       "Width for Active Earth Press. Calculation, Wa must be less than or equal to 1200 in and greater than 0 in; "
       "1201 was entered."},
      {csd->ActiveWidth(), "1200", ""},
      {csd->PYWidth(), "-0.1",
       "Width for Generating p-y Soil Resistance, Wp must be greater than 0 in and at most 120 in; -0.1 was "
       "entered."},
      {csd->PYWidth(), "1E999",
       "Width for Generating p-y Soil Resistance, Wp must be less than or equal to 120 in and greater than 0 in; "
       "1E999 was entered."},
      {csd->PYWidth(), "12", ""},
  };
  for (const Case& c : widths) enter(csd, c);
  EXPECT_EQ(form->Data().ActiveWidth, 1200.0L);
  EXPECT_EQ(form->Data().PYWidth, 12.0L);
}

// An invalid field that has lost the focus still stops the dialog from
// closing: the user is taken back to it.
TEST_F(DialogsTest, ClosingIsRefusedWhileAnEditedFieldIsInvalid) {
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  prop->IncrementLength()->setText("-5");
  prop->Tolerance()->setFocus();
  EXPECT_FALSE(form->CommitActiveWindow());
  EXPECT_EQ(fieldMessages, QStringList{"Increment Length must be greater than 0 in; -5 was entered."});
  EXPECT_EQ(prop->IncrementLength()->text(), "-5");
  EXPECT_EQ(form->Data().IncrementLength, 0.0L);
}

// A new project's increments: the dialog shows the count the file holds.
TEST_F(DialogsTest, ANewProjectShowsAndSavesTheSameIncrements) {
  Trigger(C::FileNew);
  auto* prop = Open<TDlgProp>(C::DataProp);
  ASSERT_NE(prop, nullptr);
  const QString shown = prop->Increments()->text();
  const std::string file = form->Data().DataFileText();
  const size_t line = file.find("\r\n", file.find("\r\n") + 2) + 2;  // the third line
  EXPECT_EQ(shown, "80");
  EXPECT_EQ(file.substr(line, file.find('\t', line) - line), shown.toStdString());
}

TEST(StageDialog, TheCountTakesTwoToFiveAsItsLabelSays) {
  EnsureApplication();
  TDlgStage dlg;
  QStringList messages;
  dlg.Count()->SetNotifier([&messages](QWidget*, const QString& m) { messages << m; });
  int accepted = 0;
  dlg.OnAccept = [&accepted](int n) {
    accepted = n;
    return true;
  };
  EXPECT_EQ(dlg.Count()->EditLabel()->text(), "Enter the total number of stages (Max. = 5, Min =2)");
  struct Case {
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"1", "Total number of stages must be between 2 and 5; 1 was entered."},
      {"0", "Total number of stages must be between 2 and 5; 0 was entered."},
      {"6", "Total number of stages must be between 2 and 5; 6 was entered."},
      {"2.5", "Entry must be an integer."},
      {"2", ""},
      {"5", ""},
  };
  for (const Case& c : cases) {
    dlg.Activate(3);
    messages.clear();
    accepted = 0;
    dlg.Count()->setText(c.text);
    dlg.OkButton()->click();
    const bool ok = *c.message == '\0';
    EXPECT_EQ(messages, ok ? QStringList() : QStringList{c.message}) << c.text;
    EXPECT_EQ(accepted, ok ? QString(c.text).toInt() : 0) << c.text;
    if (!ok) {
      EXPECT_EQ(dlg.Count()->text(), c.text);
    }
  }
  // A cleared box is one stage, whatever the disabled field held.
  dlg.Activate(3);
  dlg.Check()->click();
  EXPECT_EQ(dlg.Count()->text(), "1");
  dlg.OkButton()->click();
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST(StageDialog, CheckBoxAndSpinControl) {
  EnsureApplication();
  TDlgStage dlg;
  dlg.Activate(1);
  EXPECT_FALSE(dlg.Check()->isChecked());
  EXPECT_FALSE(dlg.Count()->isEnabled());
  EXPECT_FALSE(dlg.Up()->isEnabled());
  dlg.Check()->click();
  EXPECT_EQ(dlg.Count()->text(), "2");
  EXPECT_TRUE(dlg.Count()->isEnabled());
  for (int i = 0; i < 6; ++i) dlg.Up()->click();
  EXPECT_EQ(dlg.Count()->text(), "5");
  for (int i = 0; i < 6; ++i) dlg.Down()->click();
  EXPECT_EQ(dlg.Count()->text(), "2");
  dlg.Check()->click();
  EXPECT_EQ(dlg.Count()->text(), "1");

  int accepted = 0;
  dlg.OnAccept = [&accepted](int n) {
    accepted = n;
    return true;
  };
  dlg.Activate(4);
  EXPECT_TRUE(dlg.Check()->isChecked());
  dlg.Up()->click();
  dlg.OkButton()->click();
  EXPECT_EQ(accepted, 5);
}

// Significant digits of a field's text: the digits of the mantissa from the
// first one that is not zero.
int SignificantDigits(const QString& text) {
  QString mantissa = text.section(QLatin1Char('E'), 0, 0);
  mantissa.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
  while (mantissa.startsWith(QLatin1Char('0'))) mantissa.remove(0, 1);
  return static_cast<int>(mantissa.size());
}

// A project switched from SI to English units holds converted values whose
// last bits are noise; every numeric field of every dialog shows them in
// readable digits, and looking at them and leaving them changes nothing.
TEST_F(DialogsTest, EnglishUnitFieldsShowReadableDigitsAndKeepTheValues) {
  form->OpenFileName(Example("layered_sand_clay_rock.rv5d"), 0);
  ASSERT_EQ(form->Data().UnitSystem, 2);
  Trigger(C::UnitsEnglish);
  ASSERT_EQ(form->Data().UnitSystem, 1);
  TProgramData& d = form->Data();
  const std::vector<long double TProgramData::*> bound = {
      &TProgramData::FreeHeight, &TProgramData::IncrementLength, &TProgramData::MaxDeflection,
      &TProgramData::ClosureTolerance, &TProgramData::ActiveWidth, &TProgramData::WaterDepthBackfill,
      &TProgramData::PYWidth, &TProgramData::WaterDepthExcavation, &TProgramData::ActivePressureFactor,
      &TProgramData::BackfillSlope, &TProgramData::SurfacePressure};
  std::vector<long double> before;
  for (auto field : bound) before.push_back(d.*field);
  // The conversion left a value a person would not type.
  EXPECT_GT(SignificantDigits(QString::fromStdString(FormatGeneral(d.FreeHeight / 12, 18))), 10);
  form->SetModified(false);

  int fields = 0;
  for (C command : {C::DataTitle, C::DataProp, C::DataCSD, C::DataRebar, C::DataBoundCond, C::TiebackGroundAnchorData1,
                    C::DataSoilSpring, C::OptionofTexeEditor1}) {
    form->Action(command)->setEnabled(true);
    Trigger(command);
    TInputDialog* dialog = form->InputDialog(command);
    ASSERT_NE(dialog, nullptr) << static_cast<int>(command);
    for (TDataEdit* field : dialog->findChildren<TDataEdit*>()) {
      SCOPED_TRACE(LabelOf(field).toStdString());
      ++fields;
      EXPECT_LE(SignificantDigits(field->text()), kReadableDigits) << field->text().toStdString();
      // Entered and left without an edit.
      field->setFocus();
      EXPECT_TRUE(field->CheckEntry());
      EXPECT_LE(SignificantDigits(field->text()), kReadableDigits) << field->text().toStdString();
    }
    EXPECT_TRUE(form->CommitActiveWindow());
  }
  EXPECT_GE(fields, 12);
  for (size_t i = 0; i < bound.size(); ++i) EXPECT_EQ(d.*bound[i], before[i]) << "field " << i;
  EXPECT_FALSE(form->IsModified());
}

}  // namespace
}  // namespace ramvex::testing
