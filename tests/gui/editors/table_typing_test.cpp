// Typing into the table editors as a user does: real mouse clicks on the
// cells, keys sent to whatever has the keyboard focus, Enter, Tab, Escape
// and the row buttons, in long random sequences.  A plain list of numbers
// says what every cell must hold after each action; the table and the grid
// must agree with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DefinedTables.h"
#include "TableEditors.h"
#include "TableForm.h"
#include "editor_area.h"

// fontconfig keeps its configuration until FcFini, which Qt never calls;
// LeakSanitizer is told so.  Unused without the sanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace ramvex {
namespace {

class TableTypingTest : public test::EditorAreaTest {
 public:
  void SetUp() override {
    EditorAreaTest::SetUp();
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
  }

  // Where a key lands: the widget with the keyboard focus.
  static QWidget* KeyTarget(TTableForm* form) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : form->Grid();
  }

  static void Click(TTableForm* form, int column, int row) {
    TEditorGrid* grid = form->Grid();
    const QModelIndex index = form->Model()->index(row, column);
    grid->scrollTo(index);
    QApplication::processEvents();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  }

  static void Keys(TTableForm* form, const QString& text) {
    for (QChar c : text) QTest::keyClick(KeyTarget(form), c.toLatin1());
  }

  static void Key(TTableForm* form, Qt::Key key) { QTest::keyClick(KeyTarget(form), key); }

  static void Button(TTableForm* form, const QString& text) {
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
      if (b->text() == text) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return;
      }
    }
    FAIL() << "no button " << text.toStdString();
  }
};

// A cell's stored value as a number (every text column here holds numbers).
long double Stored(const TGridTable& table, int visibleColumn, int row) {
  return std::stold(table.VisibleColumn(visibleColumn)->GetText(row));
}

bool IsInteger(const TGridTable& table, int visibleColumn) {
  return table.VisibleColumn(visibleColumn)->TypeId() == TIntColumn::kTypeId;
}

// Whether the column takes the value: these sequences type valid entries.
bool Takes(const TGridTable& table, int visibleColumn, long double value) {
  const TColumn* c = table.VisibleColumn(visibleColumn);
  if (auto* f = dynamic_cast<const TFloatColumn*>(c)) return f->Range().Contains(value);
  if (auto* i = dynamic_cast<const TIntColumn*>(c)) return i->Range().Contains(value);
  return true;
}

TEST_F(TableTypingTest, KeysTypedRightAfterAClickOnTheCurrentCellAllCount) {
  // A new project's soil layers: one row, the depth cell current.
  TTableForm* form = Open(*tables->NewSoil);
  ASSERT_NE(form, nullptr);
  const int depth = 1;
  Click(form, depth, 0);
  Keys(form, "4.7");
  Key(form, Qt::Key_Return);
  EXPECT_EQ(Stored(*tables->NewSoil, depth, 0), 4.7L);
  // Enter stays in the only row with the value selected: the next entry
  // replaces it.
  Keys(form, "8.5");
  Key(form, Qt::Key_Return);
  EXPECT_EQ(Stored(*tables->NewSoil, depth, 0), 8.5L);
  // A click on the cell that is already current, typed at once.
  Key(form, Qt::Key_Escape);
  Click(form, depth, 0);
  Keys(form, "11");
  Key(form, Qt::Key_Return);
  EXPECT_EQ(Stored(*tables->NewSoil, depth, 0), 11.0L);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TableTypingTest, KeysTypedRightAfterAClickOnAnotherCellAllCount) {
  tables->PYMod->SetRowCount(3);
  TTableForm* form = Open(*tables->PYMod);
  ASSERT_NE(form, nullptr);
  Click(form, 1, 2);
  Keys(form, "16");
  Key(form, Qt::Key_Tab);
  EXPECT_EQ(Stored(*tables->PYMod, 1, 2), 16.0L);
  Click(form, 1, 0);
  Keys(form, "0.25");
  Click(form, 1, 1);
  Keys(form, "3");
  Key(form, Qt::Key_Return);
  EXPECT_EQ(Stored(*tables->PYMod, 1, 0), 0.25L);
  EXPECT_EQ(Stored(*tables->PYMod, 1, 1), 3.0L);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TableTypingTest, ARowButtonTakesTheEntryFirst) {
  tables->PYMod->SetRowCount(4);
  TTableForm* form = Open(*tables->PYMod);
  ASSERT_NE(form, nullptr);
  Click(form, 1, 2);
  Keys(form, "7365");
  Button(form, "&Insert Row");
  EXPECT_EQ(Stored(*tables->PYMod, 1, 2 + tables->PYMod->RowCount() - 4), 7365.0L);
  Click(form, 1, 0);
  Keys(form, "12");
  Button(form, "&Add Row");
  EXPECT_EQ(Stored(*tables->PYMod, 1, 0), 12.0L);
  Click(form, 1, 1);
  Keys(form, "13");
  Button(form, "&Delete Row");
  EXPECT_EQ(Stored(*tables->PYMod, 1, 0), 12.0L);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The model of the user's table: the numbers every cell must hold, and the
// text being typed into the current cell.
struct TExpected {
  std::vector<std::vector<long double>> Cells;  // [row][visible column]
  std::optional<std::string> Typing;            // typed since the editor opened
  int Row = -1, Column = -1;                    // the cell being typed into

  void Commit() {
    if (Typing && !Typing->empty() && Row >= 0 && Row < static_cast<int>(Cells.size())) {
      Cells[static_cast<size_t>(Row)][static_cast<size_t>(Column)] = std::stold(*Typing);
    }
    Typing.reset();
  }
};

void Capture(const TGridTable& table, const TTableModel& model, TExpected& e) {
  e.Cells.assign(static_cast<size_t>(table.RowCount()), {});
  for (int r = 0; r < table.RowCount(); ++r) {
    for (int c = 0; c < table.VisibleColumnCount(); ++c) {
      e.Cells[static_cast<size_t>(r)].push_back(model.IsTextColumn(c) ? Stored(table, c, r) : 0.0L);
    }
  }
}

// Runs one seeded sequence of user actions on a table and checks every cell
// after each action.  Returns the action log for the failure message.
void RunSequence(TTableForm* form, TGridTable& table, unsigned seed, int actions, std::string& log,
                 const QStringList& messages) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  TTableModel& model = *form->Model();
  std::vector<int> textColumns;
  for (int c = 0; c < table.VisibleColumnCount(); ++c) {
    if (model.IsTextColumn(c)) textColumns.push_back(c);
  }
  ASSERT_FALSE(textColumns.empty());

  TExpected e;
  Capture(table, model, e);
  std::ostringstream out;
  bool editorFresh = false;  // an editor opened by a move: its text is selected

  auto current = [&] { return form->CurrentCell(); };
  auto startTypingAt = [&](TCell cell) {
    e.Row = cell.Row;
    e.Column = cell.Column;
  };

  for (int step = 0; step < actions; ++step) {
    const int kind = pick(12);
    const TCell before = current();
    if (kind <= 2) {  // click a text cell
      const TCell target{textColumns[static_cast<size_t>(pick(static_cast<int>(textColumns.size())))],
                         pick(table.RowCount())};
      const bool editing = form->Grid()->Editing();
      // A click inside an open editor moves its text cursor: a user who does
      // that knows where the keys go, the model does not.
      if (editing && target.Column == before.Column && target.Row == before.Row) continue;
      out << "click(" << target.Column << "," << target.Row << ") ";
      if (!(target.Column == before.Column && target.Row == before.Row)) e.Commit();
      TableTypingTest::Click(form, target.Column, target.Row);
      editorFresh = true;
      e.Typing.reset();
      startTypingAt(target);
    } else if (kind <= 5) {  // type a number
      const TCell cell = current();
      if (cell.Row < 0 || !model.IsTextColumn(cell.Column)) continue;
      // Tab from the last cell takes the focus on to the row buttons, as
      // in any dialog; a user clicks back into the grid before typing.
      QWidget* focus = QApplication::focusWidget();
      if (focus != form->Grid() && !form->Grid()->isAncestorOf(focus)) continue;
      const bool integer = IsInteger(table, cell.Column);
      std::string text = std::to_string(pick(100));
      const bool appending = e.Typing && !editorFresh;
      if (!integer && !(appending && e.Typing->find('.') != std::string::npos) && pick(2) == 0) {
        text += "." + std::to_string(pick(10));
      }
      // Entries stay within every column's range: no 14-digit node numbers,
      // no zero stiffness.
      if (appending && e.Typing->size() + text.size() > 7) continue;
      if (!Takes(table, cell.Column, std::stold(appending ? *e.Typing + text : text))) continue;
      out << "type(" << text << ") ";
      if (!form->Grid()->Editing() || editorFresh || !e.Typing) {
        e.Typing = text;
        startTypingAt(cell);
      } else {
        *e.Typing += text;
      }
      editorFresh = false;
      TableTypingTest::Keys(form, QString::fromStdString(text));
    } else if (kind == 6 || kind == 7) {  // Enter
      out << "enter ";
      e.Commit();
      TableTypingTest::Key(form, Qt::Key_Return);
      editorFresh = true;
      startTypingAt(current());
    } else if (kind == 8) {  // Tab
      out << "tab ";
      e.Commit();
      TableTypingTest::Key(form, Qt::Key_Tab);
      editorFresh = true;
      startTypingAt(current());
    } else if (kind >= 10) {  // a row button: the entry is taken first
      const int command = pick(3);
      const char* names[] = {"&Add Row", "&Insert Row", "&Delete Row"};
      const int row = current().Row;
      const int before = table.RowCount();
      out << "button(" << names[command] << ") ";
      e.Commit();
      std::vector<std::vector<long double>> kept = e.Cells;
      TableTypingTest::Button(form, QString::fromLatin1(names[command]));
      const int after = table.RowCount();
      // Rows that the command cannot touch keep the values entered; rows
      // next to the change may be adjusted by the table's own rules.
      auto check = [&](int from, int to, int shift) {
        for (int r = std::max(from, 0); r < std::min(to, before); ++r) {
          for (int c : textColumns) {
            const long double want = kept[static_cast<size_t>(r)][static_cast<size_t>(c)];
            ASSERT_NEAR(static_cast<double>(Stored(table, c, r + shift)), static_cast<double>(want),
                        1e-7 * std::fabs(static_cast<double>(want)))
                << "cell (" << c << "," << r << ") after: " << out.str();
          }
        }
      };
      if (command == 0) {
        check(0, before, 0);
      } else if (row >= 0) {
        check(0, row - 1, 0);
        check(row + 2, before, after - before);
      }
      Capture(table, model, e);
      editorFresh = true;
      e.Typing.reset();
    } else {  // Escape: the typing is dropped
      out << "escape ";
      e.Typing.reset();
      TableTypingTest::Key(form, Qt::Key_Escape);
      editorFresh = true;
    }
    QApplication::processEvents();

    // The table holds what the user entered; every cell without typing in
    // progress shows what the table holds.
    ASSERT_EQ(static_cast<int>(e.Cells.size()), table.RowCount()) << out.str();
    for (int r = 0; r < table.RowCount(); ++r) {
      for (int c : textColumns) {
        const long double want = e.Cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        // The table shows eight significant digits.
        ASSERT_NEAR(static_cast<double>(Stored(table, c, r)), static_cast<double>(want), 1e-7 * std::fabs(static_cast<double>(want)))
            << "cell (" << c << "," << r << ") after: " << out.str();
        const bool typingHere = e.Typing && r == e.Row && c == e.Column;
        if (!typingHere) {
          ASSERT_EQ(model.data(model.index(r, c), Qt::DisplayRole).toString().toStdString(),
                    table.VisibleColumn(c)->GetText(r))
              << "cell (" << c << "," << r << ") after: " << out.str() << " messages: " << messages.size()
              << (messages.isEmpty() ? std::string() : messages.back().toStdString());
        }
      }
    }
    if (e.Typing) {
      auto* editor = qobject_cast<QLineEdit*>(form->Grid()->indexWidget(form->Grid()->currentIndex()));
      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(editor, nullptr) << out.str() << " focus " << (f ? f->metaObject()->className() : "-") << " in grid "
                                 << (f && form->Grid()->isAncestorOf(f)) << " editing " << form->Grid()->Editing()
                                 << " current " << current().Column << "," << current().Row << " rows "
                                 << table.RowCount();
      ASSERT_EQ(editor->text().toStdString(), *e.Typing) << out.str();
    }
  }
  log = out.str();
}

class TableTypingSequences : public TableTypingTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TableTypingSequences, EveryKeystrokeCountsOnEveryTableKind) {
  struct TCase {
    const char* name;
    TGridTable* table;
    int rows;
  };
  const TCase cases[] = {
      {"p-y modification factors", tables->PYMod.get(), 4},
      {"soil layers", tables->NewSoil.get(), 3},
      {"imposed deflections and slopes", tables->SoilLayer.get(), 3},
      {"wall stiffness", tables->PileSect.get(), 3},
      {"distributed loads", tables->DistLoad.get(), 5},
      {"p-y curve points", tables->Rows2.get(), 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.table->SetRowCount(std::max(c.rows, c.table->MinRows()));
    TTableForm* form = Open(*c.table);
    ASSERT_NE(form, nullptr);
    std::string log;
    RunSequence(form, *c.table, GetParam(), 150, log, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString() << " after: " << log;
    ASSERT_TRUE(form->CommitEdit());
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableTypingSequences, ::testing::Range(1u, 17u));


}  // namespace
}  // namespace ramvex
