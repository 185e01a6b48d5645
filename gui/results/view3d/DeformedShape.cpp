/*
 * The dialog edits the view's scene options through a reference and calls the rebuild callback
 * after each change, so the three-dimensional scene follows every click or keystroke. FormActivate
 * copies the options into the widgets when the dialog is built and each time it is shown. Each
 * handler then writes one option back and rebuilds. A typed factor is applied only when it parses
 * to a finite number; otherwise FactorMessage says why and the option keeps its last value. The
 * undeformed-model box, the factor edit and its arrows are enabled only while the deformed shape
 * is ticked.
 */
#include "DeformedShape.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "View3dState.h"

namespace ramvex {

// The 'g' format drops trailing zeros and switches to an exponent for very large or small factors,
// so 2.5 shows as "2.5" and 1e-20 as "1e-20".
QString FactorText(double factor) { return QString::number(factor, 'g', 15); }

// The user's locale is tried first; text it rejects is tried again in the C locale. *value is
// written only on success, so a failed parse leaves the caller's number as it was.
bool ParseFactor(const QString& text, double* value) {
  bool ok = false;
  double v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
  // Non-finite results are refused here as well as text that is not a number.
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

TDlgDeformedShape::TDlgDeformedShape(TSceneOptions& options, std::function<void()> rebuild, QWidget* parent)
    : QDialog(parent), options_(options), rebuild_(std::move(rebuild)) {
  setWindowTitle(tr("Deformed Shape"));
  // Closing the dialog deletes it, so whoever opened it must not keep the pointer after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  CheckBoxDeformedShape = new QCheckBox(tr("Show Deformed Shape"), this);
  CheckBoxDeformedShape->setObjectName("CheckBoxDeformedShape");
  CheckBoxUndeformedModel = new QCheckBox(tr("Show Undeformed Model"), this);
  CheckBoxUndeformedModel->setObjectName("CheckBoxUndeformedModel");
  auto* label = new QLabel(tr("Deformed Shape Factor"), this);
  EditDefFactor = new QLineEdit(this);
  EditDefFactor->setObjectName("EditDefFactor");
  UpDownDefFactorUp = new QToolButton(this);
  UpDownDefFactorUp->setObjectName("UpDownDefFactorUp");
  UpDownDefFactorUp->setArrowType(Qt::UpArrow);
  UpDownDefFactorDown = new QToolButton(this);
  UpDownDefFactorDown->setObjectName("UpDownDefFactorDown");
  UpDownDefFactorDown->setArrowType(Qt::DownArrow);
  FactorMessage = new QLabel(this);
  FactorMessage->setStyleSheet("color: #b00000");
  auto* close = new QPushButton(tr("Close"), this);

  auto* upDown = new QVBoxLayout;
  upDown->setSpacing(0);
  upDown->addWidget(UpDownDefFactorUp);
  upDown->addWidget(UpDownDefFactorDown);
  auto* factorRow = new QHBoxLayout;
  factorRow->addWidget(label);
  factorRow->addWidget(EditDefFactor, 1);
  factorRow->addLayout(upDown);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckBoxDeformedShape);
  layout->addWidget(CheckBoxUndeformedModel);
  layout->addLayout(factorRow);
  layout->addWidget(FactorMessage);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(CheckBoxDeformedShape, &QCheckBox::clicked, this, &TDlgDeformedShape::DeformedShapeClick);
  connect(CheckBoxUndeformedModel, &QCheckBox::clicked, this, &TDlgDeformedShape::UndeformedModelClick);
  // textEdited fires only on typing, not on the setText calls in FormActivate and StepFactor, so
  // filling the edit never re-enters FactorEdited or rebuilds the scene.
  connect(EditDefFactor, &QLineEdit::textEdited, this, &TDlgDeformedShape::FactorEdited);
  connect(UpDownDefFactorUp, &QToolButton::clicked, this, [this] { StepFactor(true); });
  connect(UpDownDefFactorDown, &QToolButton::clicked, this, [this] { StepFactor(false); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // This fills the widgets before the first show; showEvent refills them on every later show.
  FormActivate();
}

void TDlgDeformedShape::showEvent(QShowEvent* e) {
  // This reloads the options so that a reopened dialog shows them as they are now, not as it last
  // left them.
  FormActivate();
  QDialog::showEvent(e);
}

void TDlgDeformedShape::FormActivate() {
  EditDefFactor->setText(FactorText(options_.DeformationFactor));
  CheckBoxDeformedShape->setChecked(options_.DeformedShape);
  CheckBoxUndeformedModel->setChecked(options_.UndeformedModel);
  FactorMessage->clear();
  UpdateEnabling();
}

void TDlgDeformedShape::UpdateEnabling() {
  const bool on = CheckBoxDeformedShape->isChecked();
  CheckBoxUndeformedModel->setEnabled(on);
  EditDefFactor->setEnabled(on);
  UpDownDefFactorUp->setEnabled(on);
  UpDownDefFactorDown->setEnabled(on);
}

// clicked fires only on user clicks, not on setChecked in FormActivate, so loading the options
// never triggers a rebuild.
void TDlgDeformedShape::DeformedShapeClick() {
  options_.DeformedShape = CheckBoxDeformedShape->isChecked();
  UpdateEnabling();
  if (rebuild_) rebuild_();
}

void TDlgDeformedShape::UndeformedModelClick() {
  options_.UndeformedModel = CheckBoxUndeformedModel->isChecked();
  if (rebuild_) rebuild_();
}

void TDlgDeformedShape::FactorEdited(const QString& text) {
  // Clearing the field keeps the last accepted factor.
  if (text.isEmpty()) return;
  double v = 0;
  // Said in the dialog, not in a message box: a box at every keystroke
  // would interrupt typing "-2" or "1e3" half way.
  if (!ParseFactor(text, &v)) {
    FactorMessage->setText(tr("'%1' is not a valid floating point value").arg(text));
    return;
  }
  FactorMessage->clear();
  options_.DeformationFactor = v;
  if (rebuild_) rebuild_();
}

// The step starts from the stored factor, not from the edit's text, so after an invalid entry the
// arrows continue from the last accepted value and overwrite the bad text.
void TDlgDeformedShape::StepFactor(bool up) {
  options_.DeformationFactor = StepDeformationFactor(options_.DeformationFactor, up);
  EditDefFactor->setText(FactorText(options_.DeformationFactor));
  FactorMessage->clear();
  if (rebuild_) rebuild_();
}

}  // namespace ramvex
