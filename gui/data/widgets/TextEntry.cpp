#include "TextEntry.h"

#include <QMimeData>

namespace ramvex {

TTextEntry::TTextEntry(QWidget* parent) : QPlainTextEdit(parent) {}

bool TTextEntry::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void TTextEntry::insertFromMimeData(const QMimeData* source) {
  // An empty or foreign clipboard pastes nothing; a failed paste must never
  // cost the user the rest of the project.
  if (!source || !source->hasText()) return;
  const QString text = source->text();
  if (text.isEmpty()) return;
  textCursor().insertText(text);
}

}  // namespace ramvex
