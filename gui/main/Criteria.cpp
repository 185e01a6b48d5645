#include "Criteria.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace ramvex {

namespace {

QDoubleSpinBox* Field(QWidget* parent, double value, double max, int decimals, const QString& unit) {
  auto* f = new QDoubleSpinBox(parent);
  f->setDecimals(decimals);
  f->setRange(0, max);
  f->setValue(value);
  f->setSuffix(unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
  f->setSpecialValueText(QStringLiteral("not checked"));
  return f;
}

}  // namespace

bool EditDesignCriteria(QWidget* parent, TDesignCriteria& criteria, int unitSystem) {
  const TCriteriaDisplay d = CriteriaDisplay(unitSystem);
  const TCriteriaEntry shown = CriteriaEntry(criteria, unitSystem);
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Design Criteria"));
  auto* form = new QFormLayout(&dialog);
  auto* factor = Field(&dialog, shown.PassiveFactor, 10, 2, QString());
  factor->setMinimum(1);
  factor->setSpecialValueText(QString());
  auto* kind = new QComboBox(&dialog);
  kind->addItems({QStringLiteral("none"), QStringLiteral("absolute"), QStringLiteral("a fraction of the excavation, H/n")});
  kind->setCurrentIndex(static_cast<int>(shown.DeflectionKind));
  auto* deflection = Field(&dialog, 0, 1e6, 3, QString());
  auto* moment = Field(&dialog, shown.MomentCapacity, 1e9, 2, QLatin1String(d.MomentUnit));
  auto* tieback = Field(&dialog, shown.TiebackCapacity, 1e9, 2, QLatin1String(d.ForceUnit));
  // The deflection field shows a length or n of H/n as the kind says.
  auto showDeflection = [&, d](int k) {
    deflection->setEnabled(k != 0);
    deflection->setSuffix(k == 1 ? QStringLiteral(" ") + QLatin1String(d.LengthUnit) : QString());
    deflection->setPrefix(k == 2 ? QStringLiteral("H/") : QString());
  };
  showDeflection(kind->currentIndex());
  deflection->setValue(shown.Deflection);
  QObject::connect(kind, &QComboBox::currentIndexChanged, &dialog, showDeflection);
  form->addRow(QStringLiteral("Factor of safety on the passive resistance"), factor);
  form->addRow(QStringLiteral("Deflection limit"), kind);
  form->addRow(QString(), deflection);
  form->addRow(QStringLiteral("Moment capacity per unit width"), moment);
  form->addRow(QStringLiteral("Capacity of a tieback"), tieback);
  form->addRow(new QLabel(QStringLiteral("A limit or capacity of 0 is not checked."), &dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TCriteriaEntry entry{factor->value(), static_cast<TDeflectionLimit>(kind->currentIndex()),
                             deflection->value(), moment->value(), tieback->value()};
  criteria = CriteriaOfEntry(entry, unitSystem, criteria);
  return true;
}

}  // namespace ramvex
