// The main window's undo and redo, its modified mark, and the live preview
// beside the project overview: edits in a dialog and a table are undone and
// redone by the Edit menu with the step named, the caption's mark follows
// the saved state, a stage switch is no step, and the preview analyses the
// project as it stands without touching the user's files.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>

#include <QMenu>

#include <map>

#include "OverviewForm.h"
#include "ProgramSettings.h"
#include "Prop.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class UndoPreviewTest : public MainFormTest {
 protected:
  void OpenExample(const QString& name) {
    form->OpenFileName(Example(name), 0);
    messages.clear();
  }

  TDlgProp* OpenProp() {
    Trigger(C::DataProp);
    return qobject_cast<TDlgProp*>(form->InputDialog(C::DataProp));
  }

  // Runs the event loop until the preview has settled.
  bool WaitForPreview(int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
      const TPreviewStatus s = form->Preview().State().Status;
      if ((s == TPreviewStatus::Ready || s == TPreviewStatus::Failed) && !form->Preview().Running()) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
  }

  QString Text(C c) const { return form->Action(c)->text(); }

  // The user opens the Edit menu.
  void OpenEditMenu() {
    QMenu* edit = form->Menu(QStringLiteral("&Edit"));
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
  }

  std::map<QString, QByteArray> Folder() const {
    std::map<QString, QByteArray> files;
    for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files)) {
      QFile file(f.filePath());
      file.open(QIODevice::ReadOnly);
      files[f.fileName()] = file.readAll();
    }
    return files;
  }
};

TEST_F(UndoPreviewTest, ADialogEditIsUndoneAndRedoneAndTheMarkFollowsTheSavedState) {
  OpenExample("tieback.rv5d");
  const long double freeHeight = form->Data().FreeHeight;
  EXPECT_FALSE(form->windowTitle().endsWith(" *"));
  EXPECT_FALSE(form->Action(C::EditUndo)->isEnabled());
  EXPECT_EQ(Text(C::EditUndo), "&Undo");

  TDlgProp* prop = OpenProp();
  ASSERT_NE(prop, nullptr);
  prop->FreeHeight()->setFocus();
  prop->FreeHeight()->setText("25");
  // Opening the Edit menu takes the entry over: it is the step undone.
  OpenEditMenu();
  EXPECT_EQ(Text(C::EditUndo), "&Undo Wall properties: free height");
  Trigger(C::EditUndo);
  EXPECT_EQ(form->Data().FreeHeight, freeHeight);
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->windowTitle().endsWith(" *")) << form->windowTitle().toStdString();
  EXPECT_TRUE(form->Action(C::EditRedo)->isEnabled());
  EXPECT_EQ(Text(C::EditRedo), "&Redo Wall properties: free height");

  Trigger(C::EditRedo);
  EXPECT_EQ(form->Data().FreeHeight, 300.0L);  // 25 ft
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->windowTitle().endsWith(" *")) << form->windowTitle().toStdString();
  EXPECT_EQ(Text(C::EditUndo), "&Undo Wall properties: free height");

  // Saved, the mark goes; undoing past the save brings it back.
  ASSERT_TRUE(form->FileSave());
  EXPECT_FALSE(form->windowTitle().endsWith(" *"));
  Trigger(C::EditUndo);
  EXPECT_EQ(form->Data().FreeHeight, freeHeight);
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->windowTitle().endsWith(" *"));
  Trigger(C::EditRedo);
  EXPECT_FALSE(form->IsModified());
}

TEST_F(UndoPreviewTest, TableEditsAndRowsAreUndoneInTurn) {
  OpenExample("layered_sand_clay_rock.rv5d");
  TGridTable& soil = *form->Tables().NewSoil;
  const int rows = soil.RowCount();
  const long double depth = soil.Float(1, 1);
  soil.Column(1)->SetFloat(1, depth + 1);
  soil.SetChanged();
  form->NoteProjectChange();
  soil.AddRows();
  soil.SetChanged();
  form->NoteProjectChange();
  EXPECT_EQ(Text(C::EditUndo), "&Undo Soil Layers: rows added");
  Trigger(C::EditUndo);
  EXPECT_EQ(soil.RowCount(), rows);
  EXPECT_EQ(soil.Float(1, 1), depth + 1);
  EXPECT_TRUE(Text(C::EditUndo).startsWith("&Undo Soil Layers: ")) << Text(C::EditUndo).toStdString();
  Trigger(C::EditUndo);
  EXPECT_EQ(soil.Float(1, 1), depth);
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->Action(C::EditUndo)->isEnabled());
}

TEST_F(UndoPreviewTest, AStageSwitchIsNoStepAndUndoReturnsToTheStageOfTheEdit) {
  OpenExample("three_stages.rv5d");
  ASSERT_EQ(form->Data().StageCount, 3);
  ASSERT_EQ(form->Data().CurrentStage, 1);
  const long double freeHeight = form->Data().FreeHeight;
  form->Data().FreeHeight = freeHeight + 12;
  form->NoteProjectChange();
  Trigger(C::Stage2);
  ASSERT_EQ(form->Data().CurrentStage, 2);
  EXPECT_EQ(Text(C::EditUndo), "&Undo Wall properties: free height");
  Trigger(C::EditUndo);
  EXPECT_EQ(form->Data().CurrentStage, 1);
  EXPECT_EQ(form->Data().FreeHeight, freeHeight);
  EXPECT_FALSE(form->IsModified());
  // Redo returns to where the user was: stage 2, stage 1 edited.
  Trigger(C::EditRedo);
  EXPECT_EQ(form->Data().CurrentStage, 2);
  Trigger(C::Stage1);
  EXPECT_EQ(form->Data().FreeHeight, freeHeight + 12);
  EXPECT_TRUE(form->IsModified());
}

TEST_F(UndoPreviewTest, ThePreviewShowsTheProjectAsItStandsBesideTheSection) {
  OpenExample("tieback.rv5d");
  ASSERT_TRUE(WaitForPreview());
  const TPreviewState& s = form->Preview().State();
  ASSERT_EQ(s.Status, TPreviewStatus::Ready) << s.Message;
  ASSERT_NE(form->Overview(), nullptr);
  form->resize(1280, 900);
  form->show();
  form->Overview()->parentWidget()->resize(1000, 700);
  QCoreApplication::processEvents();
  ASSERT_GE(form->Overview()->Canvas()->width(), 720) << form->Overview()->Canvas()->width();
  const TPreviewLayout shown = form->Overview()->CurrentPreviewLayout();
  EXPECT_EQ(shown.Heading, QString(kPreviewHeading));
  ASSERT_EQ(shown.Panels.size(), 3u);
  // The panels stand on the section's depth scale: the wall's top node
  // is level with the top of the section.
  const TOverviewLayout section = form->Overview()->CurrentLayout();
  EXPECT_NEAR(shown.Panels[0].Line.first().y(), section.Top, 1e-6);
  EXPECT_FALSE(shown.TiebackLines.isEmpty());

  // An edit is analysed anew; the user's folder stays as it is.
  const auto before = Folder();
  const int runs = s.Completed;
  const double moment = s.Summary.Problems.at(0).Moment.Value;
  TGridTable& pile = *form->Tables().PileSect;
  pile.Column(kStiffnessEI)->SetFloat(0, pile.Float(kStiffnessEI, 0) * 4);
  pile.SetChanged();
  form->NoteProjectChange();
  ASSERT_TRUE(WaitForPreview());
  EXPECT_GT(form->Preview().State().Completed, runs);
  EXPECT_NE(form->Preview().State().Summary.Problems.at(0).Moment.Value, moment);
  EXPECT_EQ(Folder(), before);
}

TEST_F(UndoPreviewTest, TheLivePreviewSwitchIsRememberedAndLeavesTheSectionAlone) {
  OpenExample("cantilever.rv5d");
  ASSERT_TRUE(form->Action(C::OptionsLivePreview)->isChecked());
  Trigger(C::OptionsLivePreview);
  EXPECT_FALSE(form->Action(C::OptionsLivePreview)->isChecked());
  EXPECT_EQ(form->Preview().State().Status, TPreviewStatus::Off);
  ASSERT_NE(form->Overview(), nullptr);
  EXPECT_TRUE(form->Overview()->CurrentSplit().Preview.isEmpty());
  QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
  settings.beginGroup(QLatin1String(kSettingsGroup));
  EXPECT_EQ(settings.value(QLatin1String(kLivePreviewKey)).toString(), "false");

  // A new window reads the switch.
  {
    THookedMainForm second;
    second.ReadSettings();
    EXPECT_FALSE(second.Preview().Enabled());
  }
  Trigger(C::OptionsLivePreview);
  EXPECT_TRUE(form->Preview().Enabled());
  ASSERT_TRUE(WaitForPreview());
  EXPECT_EQ(form->Preview().State().Status, TPreviewStatus::Ready);
}

}  // namespace
}  // namespace ramvex::testing
