#include "ScrollingForm.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ramvex {

namespace {

// A scroll area that wants the size its contents want: a window places
// itself at the size of its contents where they fit, and scrolls only
// where they do not (Qt's own wants a few dozen characters at most).
class TContentsScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    // With room for the vertical scroll bar, so that a window shorter
    // than its contents does not scroll sideways as well.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
  }
};

}  // namespace

QVBoxLayout* ScrollingContents(QWidget* form) {
  auto* scroll = new TContentsScrollArea(form);
  scroll->setFrameShape(QFrame::NoFrame);
  // The contents take the window's size when it is larger than their
  // least size, and keep their least size, scrolled, when it is not.
  scroll->setWidgetResizable(true);
  auto* contents = new QWidget(scroll);
  auto* layout = new QVBoxLayout(contents);
  scroll->setWidget(contents);
  auto* outer = new QVBoxLayout(form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  return layout;
}

int TableHeightForRows(const QTableView& table, int rows) {
  // A header without columns yet (a table of results before its first
  // run) has no height of its own: it is given a row's.
  const QHeaderView& top = *table.horizontalHeader();
  const int header = top.isHidden() ? 0
                     : top.count() > 0 ? top.sizeHint().height()
                                       : table.verticalHeader()->defaultSectionSize();
  // Room for a horizontal scroll bar too: a wide table keeps its rows.
  return header + rows * table.verticalHeader()->defaultSectionSize() + 2 * table.frameWidth() +
         table.horizontalScrollBar()->sizeHint().height();
}

void SetEnabledKeepingView(const std::vector<std::pair<QWidget*, bool>>& states, QWidget* keep) {
  keep->setEnabled(true);
  if (QWidget* focus = keep->window()->focusWidget()) {
    for (const auto& [w, on] : states) {
      if (!on && (w == focus || w->isAncestorOf(focus))) {
        keep->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
  for (const auto& [w, on] : states) w->setEnabled(on);
}

}  // namespace ramvex
