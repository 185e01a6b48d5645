// A plain-text entry box whose paste takes only plain text.
//
// Qt's own paste of a QPlainTextEdit goes through the rich-text fragment
// machinery, which ends the program on X11 when nothing owns the clipboard
// (Ctrl+V before anything was copied).  Every multi-line text field of the program
// pastes through here instead.
#pragma once

#include <QPlainTextEdit>

namespace ramvex {

class TTextEntry : public QPlainTextEdit {
 public:
  explicit TTextEntry(QWidget* parent = nullptr);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace ramvex
