// The section chooser of Wall Properties: a family, a section of it and a
// steel grade, for the whole wall or one stiffness row, with what the
// library says of the section.  Every rule it follows is in SectionChoice.
#pragma once

#include <QDialog>

#include <functional>

#include "SectionChoice.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace ramvex {

class TDlgSection : public QDialog {
  Q_OBJECT

 public:
  // Opens on the pick's row with the row's section (the pick's section and
  // grade when it names them).
  TDlgSection(const TSectionLibrary& library, const TProgramData& project, const TDesignCriteria& criteria,
              const TSectionPick& pick, QWidget* parent = nullptr);

  TSectionPick Pick() const;
  QComboBox* Family() const { return family_; }
  QComboBox* Sections() const { return sections_; }
  QComboBox* Grades() const { return grades_; }
  QComboBox* Scope() const { return scope_; }
  QLabel* Details() const { return details_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  // Tells the user why a pick cannot be taken; a message box unless
  // replaced.
  std::function<void(const QString& text)> Warn;

  // OK: the pick is taken only when it can be written; otherwise the user
  // is told why and stays.
  void accept() override;

 private:
  void ShowPick(const TSectionPick& pick);
  void FillSections(TSectionFamily family);
  void FillGrades();
  void ShowDetails();
  const TSection* CurrentSection() const;

  const TSectionLibrary& library_;
  const TProgramData& project_;
  const TDesignCriteria& criteria_;
  QComboBox* family_;
  QComboBox* sections_;
  QComboBox* grades_;
  QComboBox* scope_;
  QLabel* details_;
  QDialogButtonBox* buttons_;
};

// Shows the chooser over parent; true with the user's pick when OK was
// pressed.
bool ChooseSection(QWidget* parent, const TSectionLibrary& library, const TProgramData& project,
                   const TDesignCriteria& criteria, TSectionPick& pick);

}  // namespace ramvex
