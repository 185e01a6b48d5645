// Paste into the text fields of the dialogs.  Run on the offscreen platform
// with the other dialog tests, and under a virtual X server, where nothing
// owns the clipboard at the start: Ctrl+V then once ended the program.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "Prop.h"
#include "Title.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

class PasteTest : public MainFormTest {
 protected:
  TDlgTitle* OpenTitle() {
    Trigger(TCommand::DataTitle);
    return qobject_cast<TDlgTitle*>(form->InputDialog(TCommand::DataTitle));
  }
};

// Runs first in its process, before any test has put text on the clipboard.
TEST_F(PasteTest, AnEmptyClipboardPastesNothing) {
  TDlgTitle* title = OpenTitle();
  ASSERT_NE(title, nullptr);
  QPlainTextEdit* box = title->TitleBox();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->toPlainText(), "New Wall");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().Title, "New Wall");
}

// Also before any test has put text on the clipboard.
TEST_F(PasteTest, AnEmptyClipboardPastesNothingIntoANumberField) {
  Trigger(TCommand::DataProp);
  auto* prop = qobject_cast<TDlgProp*>(form->InputDialog(TCommand::DataProp));
  ASSERT_NE(prop, nullptr);
  TDataEdit* field = prop->FreeHeight();
  const QString before = field->text();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), before);
  EXPECT_TRUE(form->CommitActiveWindow());
}

TEST_F(PasteTest, PastedLinesBecomeOneTitleLine) {
  TDlgTitle* title = OpenTitle();
  ASSERT_NE(title, nullptr);
  QGuiApplication::clipboard()->setText(QStringLiteral("Anchored wall\nstage 2"));
  QPlainTextEdit* box = title->TitleBox();
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->toPlainText(), "Anchored wall stage 2");
  EXPECT_TRUE(form->CommitActiveWindow());
  EXPECT_EQ(form->Data().Title, "Anchored wall stage 2");
}

TEST_F(PasteTest, PastedTextKeepsToEightyCharacters) {
  TDlgTitle* title = OpenTitle();
  ASSERT_NE(title, nullptr);
  QGuiApplication::clipboard()->setText(QString(200, QLatin1Char('x')));
  QPlainTextEdit* box = title->TitleBox();
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->toPlainText(), QString(80, QLatin1Char('x')));
}

}  // namespace
}  // namespace ramvex::testing
