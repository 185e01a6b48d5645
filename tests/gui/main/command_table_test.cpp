// The command table against the menus and the tool bar built from it.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "main_test_support.h"

namespace ramvex::testing {
namespace {

using C = TCommand;

class CommandTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  // The built menu of a row of the menu table, found by its titles.
  QMenu* Built(TMenu menu) const {
    for (const TMenuRow& row : TMainForm::MenuRows()) {
      if (row.Menu != menu) continue;
      const QString title = QString::fromUtf8(row.Title);
      if (row.Parent == TMenu::None) return form.Menu(title);
      QMenu* parent = Built(row.Parent);
      if (parent == nullptr) return nullptr;
      for (QAction* a : parent->actions()) {
        if (a->menu() != nullptr && a->text() == title) return a->menu();
      }
    }
    return nullptr;
  }

  TMainForm form;
};

// The key after the first lone "&", upper-cased; 0 for none.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

TEST(CommandRows, EveryCommandHasOneRow) {
  std::map<int, int> rows;
  for (const TCommandRow& r : TMainForm::CommandRows()) ++rows[static_cast<int>(r.Command)];
  for (const TMenuRow& r : TMainForm::MenuRows()) {
    if (r.Command != TCommand::Count) ++rows[static_cast<int>(r.Command)];
  }
  for (int c = 0; c < kCommandCount; ++c) EXPECT_EQ(rows[c], 1) << "command " << c;
  EXPECT_EQ(rows.count(kCommandCount), 0u);

  std::set<std::string> names;
  for (const TCommandRow& r : TMainForm::CommandRows()) {
    EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
    EXPECT_NE(r.Run, nullptr) << r.Name;
    // A tool button shows its hint; a menu item has none.
    EXPECT_EQ(r.ToolGroup != 0, *r.Hint != '\0') << r.Name;
    EXPECT_TRUE(r.Menu != TMenu::None || r.ToolGroup != 0) << r.Name << " is nowhere";
    EXPECT_TRUE(r.Group == 0 || r.Checkable) << r.Name;
  }
}

TEST_F(CommandTableTest, EveryRowStandsOnceInItsMenu) {
  std::vector<QMenu*> menus;
  for (const TMenuRow& row : TMainForm::MenuRows()) {
    QMenu* m = Built(row.Menu);
    ASSERT_NE(m, nullptr) << row.Title;
    menus.push_back(m);
    if (row.Command != TCommand::Count) {
      EXPECT_EQ(form.Action(row.Command), m->menuAction()) << row.Title;
    }
  }
  for (const TCommandRow& row : TMainForm::CommandRows()) {
    SCOPED_TRACE(row.Name);
    QAction* a = form.Action(row.Command);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), QLatin1String(row.Name));
    EXPECT_EQ(a->text(), QString::fromUtf8(row.Text));
    EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(row.Shortcut)));
    EXPECT_EQ(a->isCheckable(), row.Checkable);
    QMenu* own = row.Menu == TMenu::None ? nullptr : Built(row.Menu);
    for (QMenu* m : menus) {
      const QList<QAction*> items = m->actions();
      const auto n = std::count(items.begin(), items.end(), a);
      EXPECT_EQ(n, m == own ? 1 : 0) << m->title().toStdString();
      if (m != own) continue;
      // The separator before the item, as the row says.
      const qsizetype at = items.indexOf(a);
      EXPECT_EQ(at > 0 && items[at - 1]->isSeparator(), row.SeparatorBefore);
    }
  }
  // Nothing else but the recent files, the child windows and separators.
  for (QMenu* m : menus) {
    for (QAction* a : m->actions()) {
      if (a->isSeparator() || a->menu() != nullptr || a->objectName().isEmpty()) {
        EXPECT_TRUE(a->isSeparator() || a->menu() != nullptr || a->text().isEmpty()) << a->text().toStdString();
        continue;
      }
      const auto rows = TMainForm::CommandRows();
      const auto row = std::find_if(rows.begin(), rows.end(),
                                    [a](const TCommandRow& r) { return a->objectName() == QLatin1String(r.Name); });
      ASSERT_NE(row, rows.end()) << a->objectName().toStdString();
      EXPECT_EQ(Built(row->Menu), m);
    }
  }
}

TEST_F(CommandTableTest, ToolBarFollowsTheGroupsOfTheRows) {
  auto* bar = form.findChild<QToolBar*>(QStringLiteral("Commands"));
  ASSERT_NE(bar, nullptr);
  std::vector<const TCommandRow*> rows;
  for (const TCommandRow& r : TMainForm::CommandRows()) {
    if (r.ToolGroup != 0) rows.push_back(&r);
  }
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->ToolGroup < b->ToolGroup; });
  std::vector<QString> expected, built;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i]->ToolGroup != rows[i - 1]->ToolGroup) expected.push_back(QStringLiteral("|"));
    expected.push_back(QLatin1String(rows[i]->Name));
    QAction* a = form.Action(rows[i]->Command);
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(rows[i]->Hint)) << rows[i]->Name;
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(rows[i]->Hint)) << rows[i]->Name;
    EXPECT_FALSE(a->icon().isNull()) << rows[i]->Name;
  }
  for (QAction* a : bar->actions()) built.push_back(a->isSeparator() ? QStringLiteral("|") : a->objectName());
  EXPECT_EQ(built, expected);
  // Six groups: files, input, run, graphs, stages, the 3D view.
  EXPECT_EQ(std::count(built.begin(), built.end(), QStringLiteral("|")), 5);
}

TEST_F(CommandTableTest, RowsOfOneGroupAreExclusive) {
  std::map<int, QActionGroup*> groups;
  for (const TCommandRow& r : TMainForm::CommandRows()) {
    QActionGroup* g = form.Action(r.Command)->actionGroup();
    if (r.Group == 0) {
      EXPECT_EQ(g, nullptr) << r.Name;
      continue;
    }
    ASSERT_NE(g, nullptr) << r.Name;
    EXPECT_TRUE(g->isExclusive());
    auto [at, added] = groups.emplace(r.Group, g);
    EXPECT_EQ(at->second, g) << r.Name;
  }
  EXPECT_EQ(groups.size(), 4u);  // units, earth pressure, stages, mouse modes
}

// Two items of one menu share an access key only where the original menus
// always have: the Data menu's twins, of which one is hidden at a time, the
// two D of the Graphics menu and the two U of the Help menu.  An item added
// to a menu beyond those never shares its key, so each pair is named by its
// texts.
TEST_F(CommandTableTest, AccessKeysAreUniqueInEachMenuButTheKnownPairs) {
  using TClash = std::multiset<QString>;
  const std::map<QString, std::set<TClash>> exceptions = {
      {QStringLiteral("Da&ta"),
       {TClash{QStringLiteral("&Soil Layer Data"), QStringLiteral("&Soil Layer Data")},
        TClash{QStringLiteral("&Distributed Active Earth Pressure"),
               QStringLiteral("&Distributed Active Earth Pressure")}}},
      {QStringLiteral("&Graphics"),
       {TClash{QStringLiteral("&Deflection vs Depth"), QStringLiteral("&Deflection, Moment and Shear")}}},
      {QStringLiteral("&Help"), {TClash{QStringLiteral("&User's Manual"), QStringLiteral("Check for &Updates")}}},
  };
  auto shared = [](const QList<QAction*>& items) {
    std::map<QChar, TClash> byKey;
    for (QAction* a : items) {
      const QChar key = AccessKey(a->text());
      if (!key.isNull()) byKey[key].insert(a->text());
    }
    std::set<TClash> clashes;
    for (const auto& [key, texts] : byKey) {
      if (texts.size() > 1) clashes.insert(texts);
    }
    return clashes;
  };
  EXPECT_TRUE(shared(form.menuBar()->actions()).empty());
  for (const TMenuRow& row : TMainForm::MenuRows()) {
    QMenu* m = Built(row.Menu);
    ASSERT_NE(m, nullptr);
    const auto known = exceptions.find(m->title());
    const std::set<TClash> allowed = known == exceptions.end() ? std::set<TClash>{} : known->second;
    EXPECT_EQ(shared(m->actions()), allowed) << row.Title;
  }
}

// Alt+C and R: the key of a menu item runs it at the first press (a key
// shared by two visible items would only move the highlight between them).
TEST_F(MainFormTest, AccessKeyOfTheComputationMenuRunsTheAnalysis) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QMenu* computation = form->Menu(QStringLiteral("&Computation"));
  ASSERT_NE(computation, nullptr);
  QSignalSpy run(form->Action(C::CompRun), &QAction::triggered);
  QSignalSpy report(form->Action(C::CompCalcReport), &QAction::triggered);
  computation->popup(form->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(computation));
  QTest::keyClick(computation, Qt::Key_R);
  EXPECT_EQ(run.count(), 1);
  EXPECT_EQ(report.count(), 0);
  // Run Analysis saves first: a new project asks for its name.
  EXPECT_EQ(saveProposals.size(), 1);
  EXPECT_FALSE(computation->isVisible());
}

}  // namespace
}  // namespace ramvex::testing
