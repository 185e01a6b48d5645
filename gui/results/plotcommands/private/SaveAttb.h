// "Save Attributes": the size of a saved graph in inches, and for a bitmap
// its resolution, its size in pixels and its colour depth.  The dialog
// shows only what the format of the file asks for.
#pragma once

#include <QDialog>

#include <array>

#include "GraphSave.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QPushButton;

namespace ramvex {

class TDataEdit;

class TdlgFormat : public QDialog {
  Q_OBJECT

 public:
  // Entry messages go to `messages`; without one the fields show them in
  // information boxes.
  explicit TdlgFormat(QWidget* parent = nullptr, TMessageSink messages = {});

  // Shows the questions of `format` (BMP until set) and names it.
  void SetFormat(TSaveFormat format);
  TSaveFormat Format() const { return format_; }

  void Load(const TBitmapAttributes& attributes);
  // The fields as entered; call after the dialog closed with OK.
  void Store(TBitmapAttributes& attributes) const;

  // OK: the fields are checked first; the dialog stays open on a bad
  // entry.
  void OKClick();

  TDataEdit* Height = nullptr;
  TDataEdit* Width = nullptr;
  TDataEdit* PixelsPerInch = nullptr;
  // In the order of TColorDepth.
  std::array<QRadioButton*, 5> Colors{};
  QGroupBox* ColorsGroup = nullptr;
  QLabel* FormatName = nullptr;
  // The bitmap's size in pixels as the fields stand.
  QLabel* Pixels = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;

 private:
  void UpdatePixels();

  TSaveFormat format_ = TSaveFormat::Bmp;
  QFormLayout* fields_ = nullptr;
};

}  // namespace ramvex
