// Wall properties dialog: discretisation of the wall and control of the
// iteration.
#pragma once

#include <functional>

#include "InputDialog.h"

class QLabel;
class QPushButton;

namespace ramvex {

class TDlgProp : public TInputDialog {
  Q_OBJECT

 public:
  TDlgProp(TProgramData& data, QMdiArea* area);

  TDataEdit* Increments() const { return increments_; }
  TDataEdit* IncrementLength() const { return incrementLength_; }
  TDataEdit* FreeHeight() const { return freeHeight_; }
  TDataEdit* MaxDeflection() const { return maxDeflection_; }
  TDataEdit* Tolerance() const { return tolerance_; }
  QPushButton* SectionButton() const { return section_; }
  QPushButton* ChooseButton() const { return choose_; }
  QLabel* ChoiceLabel() const { return choice_; }

  // The main window's: opens the section chooser, and the wall's sections
  // in words.
  std::function<void()> ChooseSection;
  std::function<QString()> ChoiceText;

 protected:
  void Load() override;
  void Store() override;

 private:
  TDataEdit* increments_;
  TDataEdit* incrementLength_;
  TDataEdit* freeHeight_;
  TDataEdit* maxDeflection_;
  TDataEdit* tolerance_;
  QPushButton* section_;
  QPushButton* choose_;
  QLabel* choice_;
};

}  // namespace ramvex
