#include "DataEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include "AssignError.h"
#include "Expression.h"

// fontconfig keeps its configuration until FcFini, which Qt never calls;
// LeakSanitizer is told so.  Unused without the sanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ramvex {
namespace {

// A dialog holding a labelled entry field and a second control to move the
// focus to; the field's messages are recorded instead of shown.
class DataEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "gui_widget_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }

  void SetUp() override {
    auto* layout = new QVBoxLayout(&dialog);
    label = new QLabel(&dialog);
    field = new TDataEdit(&dialog);
    other = new QLineEdit(&dialog);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(other);
    field->SetEditLabel(label);
    field->SetNotifier([this](QWidget*, const QString& m) { messages << m; });
  }

  // Types text into the field as the user would, replacing what is there.
  void Type(const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  }

  QDialog dialog;
  QLabel* label = nullptr;
  TDataEdit* field = nullptr;
  QLineEdit* other = nullptr;
  QStringList messages;
};

TEST_F(DataEditTest, ValuesOutsideTheLimitsAreToldAndKeptAsTyped) {
  field->SetMinVal(1);
  field->SetMaxVal(300);
  field->setText("500");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(field->text(), "500");
  field->setText("0");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(field->text(), "0");
  EXPECT_EQ(messages, QStringList({"Entry must be between 1 and 300; 500 was entered.",
                                   "Entry must be between 1 and 300; 0 was entered."}));
  field->setText("300");
  EXPECT_TRUE(field->CheckEntry());
  EXPECT_EQ(messages.size(), 2);
}

// A field given a range and a name: every message names the field, the
// range in the field's unit and the value, and the text stays as typed.
TEST_F(DataEditTest, RangeMessagesNameTheFieldAndKeepTheEntry) {
  field->SetCaption("&Increment Length");
  field->SetUnitsString("L2");
  field->SetUnits(1);
  field->SetRange(kPositive, "Increment Length");
  struct Case {
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"-5", "Increment Length must be greater than 0 ft; -5 was entered."},
      {"-0.1", "Increment Length must be greater than 0 ft; -0.1 was entered."},
      {"0", "Increment Length must be greater than 0 ft; 0 was entered."},
      {"1E999", "Increment Length must be less than or equal to 1E300 ft and greater than 0 ft; 1E999 was entered."},
      {"1E300", ""},
      {"1E-300", ""},
      {"0.5", ""},
  };
  for (const Case& k : cases) {
    messages.clear();
    field->setText(k.text);
    const bool ok = *k.message == '\0';
    EXPECT_EQ(field->CheckEntry(), ok) << k.text;
    EXPECT_EQ(messages, ok ? QStringList() : QStringList{k.message}) << k.text;
    if (!ok) {
      EXPECT_EQ(field->text(), k.text);
    }
  }
  // Without a name the caption names the field.
  field->SetRange({1, 300, false, false, true});
  field->setText("500");
  messages.clear();
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(messages, QStringList{"Increment Length must be between 1 and 300 ft; 500 was entered."});
}

TEST_F(DataEditTest, IntegerOnlyMessages) {
  field->SetIntegerOnly(true);
  field->setText("2.5");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(field->text(), "2.5");
  field->setText("2*");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(field->text(), "2*");
  field->setText("7/2*2");
  EXPECT_TRUE(field->CheckEntry());
  EXPECT_EQ(field->text(), "7");
  EXPECT_EQ(messages, QStringList({"Entry must be an integer.", "Entry must be a valid integer."}));
  // The limits were clamped to the 32-bit range.
  EXPECT_EQ(field->MaxVal(), 2147483647.0L);
  EXPECT_EQ(field->MinVal(), -2147483648.0L);
}

TEST_F(DataEditTest, EvaluatorMessageAndTextAsTyped) {
  field->setText("2*sin(-0.5)");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(field->text(), "2*sin(-0.5)");
  field->setText("1/0");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(messages, QStringList({entry_messages::kInvalidCharacters, entry_messages::kDivisionByZero}));
  EXPECT_THROW(field->Number(), EAssignError);
}

TEST_F(DataEditTest, EnterShowsTheValueAndIsNotPassedOn) {
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  int exits = 0;
  QObject::connect(field, &TDataEdit::exited, [&] { ++exits; });
  dialog.show();
  field->setFocus();
  Type("1/4");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), "0.25");
  EXPECT_EQ(field->selectedText(), "0.25");
  EXPECT_EQ(field->Number(), 0.25L);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataEditTest, OperatorOverTheSelectedTextExtendsTheExpression) {
  field->SetNumber(12);
  field->selectAll();
  QTest::keyClick(field, '*');
  QTest::keyClick(field, '2');
  EXPECT_EQ(field->text(), "12*2");
  EXPECT_TRUE(field->CheckEntry());
  EXPECT_EQ(field->text(), "24");
  // A digit over the selected text replaces it as usual.
  field->selectAll();
  QTest::keyClick(field, '5');
  EXPECT_EQ(field->text(), "5");
}

TEST_F(DataEditTest, LeavingTheFieldChecksItAndKeepsTheFocus) {
  field->SetMaxVal(300);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  Type("500");
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_EQ(messages, QStringList({"Entry must be less than or equal to 300; 500 was entered."}));
  EXPECT_EQ(field->text(), "500");
  EXPECT_TRUE(field->hasFocus());

  Type("2^8");
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_EQ(field->text(), "256");
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(DataEditTest, LabelShowsCaptionAndUnitOfTheSystem) {
  field->SetCaption("&Free Height of Wall, H");
  field->SetUnitsString("L2");
  EXPECT_EQ(label->text(), "&Free Height of Wall, H (ft)");
  field->SetUnits(2);
  EXPECT_EQ(label->text(), "&Free Height of Wall, H (m)");
  field->SetUnits(3);
  EXPECT_EQ(label->text(), "&Free Height of Wall, H (L2)");
  field->SetUnits(0);
  EXPECT_EQ(field->Units(), 1);
  field->SetUnits(7);
  EXPECT_EQ(field->Units(), 3);
  field->SetUnitsString("");
  EXPECT_EQ(label->text(), "&Free Height of Wall, H");
  EXPECT_EQ(label->buddy(), field);
  field->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());
  field->setEnabled(true);
  EXPECT_TRUE(label->isEnabled());
}

TEST_F(DataEditTest, LimitSetters) {
  EXPECT_EQ(field->text(), "0");
  field->SetMaxVal(10);
  field->SetMinVal(20);  // above the maximum: lowered to it
  EXPECT_EQ(field->MinVal(), 10.0L);
  EXPECT_EQ(field->text(), "10");  // the value 0 was below the new minimum
  field->SetMinVal(-5);
  field->SetMaxVal(-10);  // below the minimum: raised to it
  EXPECT_EQ(field->MaxVal(), -5.0L);
  EXPECT_EQ(field->text(), "-5");
  field->SetNumber(100);
  EXPECT_EQ(field->text(), "-5");

  // Loading stores everything as given.
  field->SetLoading(true);
  field->SetMinVal(50);
  field->SetNumber(1000);
  EXPECT_EQ(field->MinVal(), 50.0L);
  EXPECT_EQ(field->text(), "1000");
  field->SetLoading(false);
}

TEST_F(DataEditTest, DefaultLimitsAndDisplayFormats) {
  EXPECT_EQ(field->Display(field->MinVal()), "-1.18973149535723176E4932");
  EXPECT_EQ(field->Display(field->MaxVal()), "1.18973149535723176E4932");
  field->SetNumber(1.0L / 3.0L);
  EXPECT_EQ(field->text(), "0.333333333333333333");
  field->SetHex(true);
  field->SetNumber(31);
  EXPECT_EQ(field->text(), "$001F");
  field->SetNumber(-1);
  EXPECT_EQ(field->text(), "$FFFFFFFF");
  EXPECT_EQ(field->Number(), -1.0L);
  field->SetNumber(0x12345);
  EXPECT_EQ(field->text(), "$12345");
  field->SetNumber(2.5L);  // halves to even
  EXPECT_EQ(field->text(), "$0002");
  field->SetNumber(1e12L);  // beyond 32 bits: shown in decimal
  EXPECT_EQ(field->text(), "1000000000000");
}

// A field with readable digits shows what matters of a value and still
// holds the value itself: leaving it unedited neither rounds nor changes it.
TEST_F(DataEditTest, ReadableDigitsShowWhatMattersAndKeepTheValue) {
  struct TCase {
    long double value;
    const char* shown;
  };
  // Shown texts worked by hand: ten significant digits, rounded half up,
  // trailing zeros dropped, an exponent below 1E-5 and from 1E10 on.
  const TCase cases[] = {
      {20.000000000000004L, "20"},                 // 6.096 m in feet, through inches
      {240.00000000000003L / 12.0L, "20"},
      {1.0L / 3.0L, "0.3333333333"},
      {6.096L, "6.096"},
      {0.1L + 0.2L, "0.3"},
      {-2.54e-7L / 3.0L, "-8.466666667E-8"},
      {123456789012.0L, "1.23456789E11"},
      {9999999999.6L, "1E10"},
      {1234.56789012L, "1234.56789"},
      {0.0L, "0"},
  };
  field->SetDisplayDigits(kReadableDigits);
  dialog.show();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.shown);
    field->SetNumber(c.value);
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(field->Number(), c.value);
    // Entered and left without an edit: the exit check keeps the value.
    field->setFocus();
    other->setFocus();
    EXPECT_TRUE(field->CheckEntry());
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(field->Number(), c.value);
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataEditTest, ReadableDigitsTakeATypedValueAsEvaluated) {
  field->SetDisplayDigits(kReadableDigits);
  dialog.show();
  field->setFocus();
  Type("1/3");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), "0.3333333333");
  EXPECT_EQ(field->Number(), Evaluate("1/3"));
  // An edit away from the shown text is read as typed.
  Type("0.3333333333*3");
  EXPECT_EQ(field->Number(), Evaluate("0.3333333333*3"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), "0.9999999999");
  // Limits are told in the same digits.
  field->SetMaxVal(2.0L / 3.0L);
  Type("1");
  EXPECT_FALSE(field->CheckEntry());
  EXPECT_EQ(messages, QStringList{"Entry must be less than or equal to 0.6666666667; 1 was entered."});
  EXPECT_EQ(field->Number(), 1.0L);
  // Fewer digits chosen later show the value held, not its old text.
  field->SetNumber(1.0L / 7.0L);
  field->SetDisplayDigits(4);
  EXPECT_EQ(field->text(), "0.1429");
  EXPECT_EQ(field->Number(), 1.0L / 7.0L);
}

}  // namespace
}  // namespace ramvex
