#include "SaveAttb.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "AssignError.h"
#include "DataEdit.h"

namespace ramvex {

TdlgFormat::TdlgFormat(QWidget* parent, TMessageSink messages) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Save Attributes"));
  auto field = [&](const char* name, const char* caption, long double min, bool integer) {
    auto* edit = new TDataEdit(this);
    edit->SetDisplayDigits(kReadableDigits);
    edit->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(this);
    edit->SetIntegerOnly(integer);
    edit->SetMinVal(min);
    edit->SetCaption(QString::fromLatin1(caption));
    edit->SetEditLabel(label);
    if (messages) {
      edit->SetNotifier([messages](QWidget*, const QString& text) { messages(text.toStdString()); });
    }
    return std::pair{label, edit};
  };
  auto [heightLabel, height] = field("Height", "&Height (in)", kMinBitmapInches, false);
  auto [widthLabel, width] = field("Width", "&Width (in)", kMinBitmapInches, false);
  auto [ppiLabel, ppi] = field("PixelsPerInch", "&Pixels Per Inch", kMinPixelsPerInch, true);
  Height = height;
  Width = width;
  PixelsPerInch = ppi;

  FormatName = new QLabel(this);
  FormatName->setObjectName(QStringLiteral("FormatName"));
  Pixels = new QLabel(this);
  Pixels->setObjectName(QStringLiteral("Pixels"));
  for (TDataEdit* f : {Height, Width, PixelsPerInch}) {
    connect(f, &QLineEdit::textChanged, this, &TdlgFormat::UpdatePixels);
  }

  auto* group = new QGroupBox(QStringLiteral("Colors"), this);
  ColorsGroup = group;
  auto* groupLayout = new QVBoxLayout(group);
  const char* colours[] = {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)",
                           "True Color (24 bit)"};
  for (size_t i = 0; i < Colors.size(); ++i) {
    Colors[i] = new QRadioButton(QString::fromLatin1(colours[i]), group);
    groupLayout->addWidget(Colors[i]);
  }

  OK = new QPushButton(QStringLiteral("&OK"), this);
  Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  OK->setAutoDefault(false);
  Cancel->setAutoDefault(false);
  connect(OK, &QPushButton::clicked, this, &TdlgFormat::OKClick);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields_ = fields;
  fields->addRow(FormatName);
  fields->addRow(heightLabel, Height);
  fields->addRow(widthLabel, Width);
  fields->addRow(ppiLabel, PixelsPerInch);
  fields->addRow(QStringLiteral("Size:"), Pixels);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OK);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(group);
  layout->addLayout(buttons);
  Load(TBitmapAttributes{});
  SetFormat(TSaveFormat::Bmp);
}

void TdlgFormat::SetFormat(TSaveFormat format) {
  format_ = format;
  const TSaveFormatRow& row = SaveFormatRow(format);
  FormatName->setText(QStringLiteral("Format: ") + QLatin1String(row.Name));
  fields_->setRowVisible(PixelsPerInch, row.Asks.PixelsPerInch);
  fields_->setRowVisible(Pixels, row.Asks.PixelsPerInch);
  ColorsGroup->setVisible(row.Asks.Colors);
  adjustSize();
}

void TdlgFormat::UpdatePixels() {
  TBitmapAttributes a;
  try {
    a.HeightIn = Height->Number();
    a.WidthIn = Width->Number();
    const long double ppi = PixelsPerInch->Number();
    a.PixelsPerInch = ppi >= 1 && ppi <= kMaxBitmapSide ? static_cast<int>(std::lround(ppi)) : 0;
  } catch (const EAssignError&) {
    Pixels->setText(QStringLiteral("-"));
    return;
  }
  if (a.PixelsPerInch == 0) {
    Pixels->setText(QStringLiteral("-"));
    return;
  }
  const std::optional<QSize> size = BitmapSize(a);
  Pixels->setText(size ? QStringLiteral("%1 x %2 pixels").arg(size->width()).arg(size->height())
                       : QStringLiteral("too large"));
}

void TdlgFormat::Load(const TBitmapAttributes& a) {
  Height->SetNumber(a.HeightIn);
  Width->SetNumber(a.WidthIn);
  PixelsPerInch->SetNumber(a.PixelsPerInch);
  Colors[static_cast<size_t>(a.Colors)]->setChecked(true);
}

void TdlgFormat::Store(TBitmapAttributes& a) const {
  a.HeightIn = Height->Number();
  a.WidthIn = Width->Number();
  // The field accepts whole numbers only; the range keeps the cast safe.
  const long double ppi = PixelsPerInch->Number();
  a.PixelsPerInch = ppi > 1e9L ? 1000000000 : static_cast<int>(std::lround(ppi));
  for (size_t i = 0; i < Colors.size(); ++i) {
    if (Colors[i]->isChecked()) a.Colors = static_cast<TColorDepth>(i);
  }
}

void TdlgFormat::OKClick() {
  for (TDataEdit* field : {Height, Width, PixelsPerInch}) {
    if (!field->CheckEntry()) return;
  }
  accept();
}

}  // namespace ramvex
