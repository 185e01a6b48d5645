// What a user sees of a window's layout, measured on the offscreen
// platform: controls laid over one another, and the rows a table shows at
// once.  For the widget tests of windows whose contents can be taller than
// the window.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QHeaderView>
#include <QWidget>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include <string>
#include <vector>

namespace ramvex::test {

// A control the user reads or works: a button, label, field, list, table,
// text box or progress bar, or a view of the program's own (a graph).
inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QProgressBar*>(w) || QString(w->metaObject()->className()).startsWith("ramvex::");
}

inline std::string Named(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) name += " \"" + b->text().toStdString() + "\"";
  if (const auto* l = qobject_cast<const QLabel*>(w)) name += " \"" + l->text().left(40).toStdString() + "\"";
  return name;
}

// Every pair of visible controls of `root` that cover part of each other,
// as "A over B" with where they stand; a control inside another (a cell's
// list in a table, a table's header) counts as part of it.
inline std::vector<std::string> OverlappingControls(QWidget* root) {
  std::vector<QWidget*> controls;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible() || !IsControl(w)) continue;
    bool inner = false;
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) inner = inner || IsControl(p);
    if (!inner) controls.push_back(w);
  }
  std::vector<std::string> overlaps;
  for (size_t a = 0; a < controls.size(); ++a) {
    const QRect ra(controls[a]->mapTo(root, QPoint(0, 0)), controls[a]->size());
    for (size_t b = 0; b < a; ++b) {
      const QRect rb(controls[b]->mapTo(root, QPoint(0, 0)), controls[b]->size());
      if (ra.intersects(rb)) {
        const QRect i = ra.intersected(rb);
        overlaps.push_back(Named(controls[a]) + " over " + Named(controls[b]) + " at " + std::to_string(i.x()) +
                           "," + std::to_string(i.y()) + " " + std::to_string(i.width()) + "x" +
                           std::to_string(i.height()));
      }
    }
  }
  return overlaps;
}

// The whole rows the table shows at once, of the height its rows have (a
// row's default height while it has none).
inline int RowsShown(const QTableView& table) {
  const int row = table.model() && table.model()->rowCount() > 0 ? table.rowHeight(0)
                                                                  : table.verticalHeader()->defaultSectionSize();
  return row > 0 ? table.viewport()->height() / row : 0;
}

// The push button of `form` with the text `text`; none: null.
inline QPushButton* ButtonOf(QWidget& form, const QString& text) {
  for (QPushButton* b : form.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

// Run, clicked in a window shown small enough to scroll, leaves the view
// where it was while the run goes on and after it ends (`waitForEnd`
// turns the event loop until then): the focus goes to Cancel beside Run,
// and back to Run, not down the window.
inline void ExpectRunKeepsTheView(QWidget& form, QPushButton& run, QPushButton& cancel,
                                  const std::function<bool()>& waitForEnd) {
  QScrollBar* scroll = form.findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 40);
  for (int at : {0, 20}) {
    SCOPED_TRACE(at);
    scroll->setValue(at);
    QTest::mouseClick(&run, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), at);
    EXPECT_EQ(QApplication::focusWidget(), &cancel);
    ASSERT_TRUE(waitForEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), at);
    EXPECT_EQ(QApplication::focusWidget(), &run);
  }
}

}  // namespace ramvex::test
