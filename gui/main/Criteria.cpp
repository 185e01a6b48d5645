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
  auto* basis = new QComboBox(&dialog);
  basis->addItems({QStringLiteral("entered per tieback"), QStringLiteral("from the tendon: area x strength x factor")});
  basis->setCurrentIndex(static_cast<int>(shown.TiebackBasis));
  auto* tieback = Field(&dialog, shown.TiebackCapacity, 1e9, 2, QLatin1String(d.ForceUnit));
  auto* strength = Field(&dialog, shown.TendonStrength, 1e6, 2, QLatin1String(d.StressUnit));
  auto* strengthFactor = Field(&dialog, shown.TendonFactor, 1, 3, QString());
  strengthFactor->setMinimum(0.01);
  strengthFactor->setSingleStep(0.05);
  strengthFactor->setSpecialValueText(QString());
  // The fields of the basis not chosen keep their values but take no entry.
  auto showBasis = [=](int k) {
    tieback->setEnabled(k == 0);
    strength->setEnabled(k == 1);
    strengthFactor->setEnabled(k == 1);
  };
  showBasis(basis->currentIndex());
  QObject::connect(basis, &QComboBox::currentIndexChanged, &dialog, showBasis);
  // The fields in the order of the form, each named by its label for
  // tests and screen readers.
  factor->setObjectName(QStringLiteral("PassiveFactor"));
  kind->setObjectName(QStringLiteral("DeflectionKind"));
  deflection->setObjectName(QStringLiteral("Deflection"));
  moment->setObjectName(QStringLiteral("MomentCapacity"));
  basis->setObjectName(QStringLiteral("TiebackBasis"));
  tieback->setObjectName(QStringLiteral("TiebackCapacity"));
  strength->setObjectName(QStringLiteral("TendonStrength"));
  strengthFactor->setObjectName(QStringLiteral("TendonFactor"));
  form->addRow(QStringLiteral("Factor of safety on the passive resistance"), factor);
  form->addRow(QStringLiteral("Deflection limit"), kind);
  form->addRow(QString(), deflection);
  form->addRow(QStringLiteral("Moment capacity per unit width"), moment);
  form->addRow(QStringLiteral("Capacity of a tieback"), basis);
  form->addRow(QStringLiteral("Capacity per tieback"), tieback);
  form->addRow(QStringLiteral("Tendon strength (f_pu, or yield of a bar)"), strength);
  form->addRow(QStringLiteral("Factor on the tendon strength"), strengthFactor);
  auto* note = new QLabel(QStringLiteral("A limit, capacity or strength of 0 is not checked. The tendon's area is "
                                         "taken from the tieback table; 0.6 f_pu is the design load limit of PTI "
                                         "DC35.1 and FHWA GEC 4."),
                          &dialog);
  note->setWordWrap(true);
  form->addRow(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TCriteriaEntry entry{factor->value(),
                             static_cast<TDeflectionLimit>(kind->currentIndex()),
                             deflection->value(),
                             moment->value(),
                             tieback->value(),
                             static_cast<TTiebackCapacity>(basis->currentIndex()),
                             strength->value(),
                             strengthFactor->value()};
  criteria = CriteriaOfEntry(entry, unitSystem, criteria);
  return true;
}

}  // namespace ramvex
