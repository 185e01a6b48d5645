// Numeric entry field: a one-line text box that takes a numeric expression,
// checks it against limits and an integer requirement when the user leaves
// it or presses Enter, and keeps an attached label showing its caption and
// its unit in the current unit system.  A value outside the limits is told
// by a message naming the field, its range and the value, and stays in the
// field as typed: nothing is put in its place.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

#include "ValueRanges.h"

namespace ramvex {

class TDataEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Shows an entry message to the user; the default is an information box
  // with an OK button.  Replaceable so that the field runs without a user.
  using Notifier = std::function<void(QWidget* field, const QString& message)>;

  explicit TDataEdit(QWidget* parent = nullptr);

  // Reading evaluates the text (EAssignError when it does not evaluate);
  // writing clamps to [MinVal, MaxVal] and shows the display format.
  long double Number() const;
  void SetNumber(long double value);
  // Shows a value as it is, outside the limits too: a dialog shows what the
  // project holds, never a value put in its place.
  void ShowAsHeld(long double value);

  long double MinVal() const { return minVal_; }
  void SetMinVal(long double value);
  long double MaxVal() const { return maxVal_; }
  void SetMaxVal(long double value);
  bool IntegerOnly() const { return integerOnly_; }
  void SetIntegerOnly(bool value);
  // The limits, their openness and the integer requirement in one, and the
  // field's name in messages (the caption without its accelerator when
  // empty).
  void SetRange(const TValueRange& range, const QString& name = QString());
  TValueRange Range() const;
  // Empty when value may be entered, otherwise the message the exit check
  // shows.
  QString RangeError(long double value) const;
  bool Hex() const { return hex_; }
  void SetHex(bool value);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QLabel* EditLabel() const { return label_; }
  void SetEditLabel(QLabel* label);
  QString UnitsString() const { return unitsString_; }
  void SetUnitsString(const QString& unitsString);
  int Units() const { return units_; }
  void SetUnits(int system);

  // While loading, MinVal, MaxVal and Number are stored as given, so that
  // a dialog may set them in any order.
  void SetLoading(bool loading) { loading_ = loading; }
  bool Loading() const { return loading_; }

  // Runs the exit check; false keeps a closing dialog open.
  bool CheckEntry();

  // Text of a value in the field's display format.
  QString Display(long double value) const;
  // Significant digits of the display format (1 to 18, 18 by default).  A
  // field showing fewer still holds the value it was given exactly: while
  // its text is the one it showed, Number returns that value, so a value
  // merely looked at is never rounded to its display.
  int DisplayDigits() const { return displayDigits_; }
  void SetDisplayDigits(int digits);

  void SetNotifier(Notifier notifier) { notifier_ = std::move(notifier); }
  // Notifier of fields that have none of their own.
  static void SetDefaultNotifier(Notifier notifier);

 signals:
  // Ordinary exit handling, emitted at the start of every exit check.
  void exited();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ExitCheck();
  void Fail(const QString& message);
  void UpdateLabel();
  bool CurrentValue(long double& value) const;
  void Show(long double value);

  long double minVal_;
  long double maxVal_;
  bool minOpen_ = false;
  bool maxOpen_ = false;
  QString name_;
  bool integerOnly_ = false;
  bool hex_ = false;
  QString caption_;
  QPointer<QLabel> label_;
  QString unitsString_;
  int units_ = 1;
  bool loading_ = false;
  bool valid_ = false;
  bool checking_ = false;
  Notifier notifier_;
  int displayDigits_ = 18;
  // The value last shown and its text.
  long double shownValue_ = 0;
  QString shownText_ = QStringLiteral("0");
};

// Digits a person needs of an entered or converted value: every digit of a
// typed value, none of the noise a unit conversion leaves in the last bits
// (20.000000000000004 ft shows as 20).
constexpr int kReadableDigits = 10;

}  // namespace ramvex
