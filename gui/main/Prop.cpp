#include "Prop.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "AssignError.h"
#include "DataEdit.h"
#include "NumberText.h"
#include "ProgramData.h"

namespace ramvex {

TDlgProp::TDlgProp(TProgramData& data, QMdiArea* area) : TInputDialog(data, area, QStringLiteral("Wall Properties")) {
  auto* grid = new QGridLayout(this);
  increments_ = AddField(grid, 0, QStringLiteral("&Increments (nodes)"), TProjectField::IncrementCount);

  auto* stiffness = new QLabel(QStringLiteral("Wall Stiffness (EI)"), this);
  section_ = new QPushButton(QStringLiteral("Enter Section Data"), this);
  grid->addWidget(stiffness, 1, 0);
  grid->addWidget(section_, 1, 1);
  connect(section_, &QPushButton::clicked, this, [this] { ShowEditor(*data_.Tables().PileSect, area_); });

  choose_ = new QPushButton(QStringLiteral("C&hoose Section..."), this);
  choice_ = new QLabel(this);
  choice_->setObjectName(QStringLiteral("SectionChoice"));
  grid->addWidget(choice_, 2, 0);
  grid->addWidget(choose_, 2, 1);
  connect(choose_, &QPushButton::clicked, this, [this] {
    if (ChooseSection) ChooseSection();
  });
  incrementLength_ = AddField(grid, 3, QStringLiteral("Increment Length"), TProjectField::IncrementLength);
  freeHeight_ = AddField(grid, 4, QStringLiteral("Free Height of Wall"), TProjectField::FreeHeight);
  maxDeflection_ = AddField(grid, 5, QStringLiteral("Maximum Allowable Deflection for computation iteration"),
                            TProjectField::MaxDeflection);
  grid->addWidget(new QLabel(QStringLiteral("(Approx.10% of the wall height)  "), this), 6, 0);
  tolerance_ = AddField(grid, 7, QStringLiteral("Deflection Closure Tolerance"), TProjectField::ClosureTolerance);
  grid->setRowStretch(8, 1);
}

void TDlgProp::Load() {
  choice_->setText(ChoiceText ? ChoiceText() : QString());
  increments_->ShowAsHeld(data_.IncrementCount);
  Loaded(increments_);
  LoadFields();
}

void TDlgProp::Store() {
  if (Edited(increments_)) {
    try {
      int n = static_cast<int>(RoundHalfEven(increments_->Number()));
      if (n != data_.IncrementCount) data_.Modified = true;
      data_.IncrementCount = n;
      Loaded(increments_);
    } catch (const EAssignError&) {
    }
  }
  StoreFields();
}

}  // namespace ramvex
