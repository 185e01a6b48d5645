// The main window's graph commands against the graph rows: one command per
// row, in the rows' order on the Graphics menu, with the row's name, menu
// text, separator and tool tip, and a tool button exactly when the row has
// a tool tip.
#include <QAction>
#include <QMenu>

#include <string_view>
#include <vector>

#include "MainCommandTable.h"
#include "ResultGraphTable.h"
#include "main_test_support.h"

namespace ramvex::testing {
namespace {

const TCommandRow* RowOf(TCommand command) {
  for (const TCommandRow& row : TMainForm::CommandRows()) {
    if (row.Command == command) return &row;
  }
  return nullptr;
}

TEST(GraphCommands, EveryGraphRowHasItsCommandAsTheRowDescribesIt) {
  for (const TGraphRow& g : kGraphRows) {
    SCOPED_TRACE(g.Caption);
    const TCommandRow* row = RowOf(GraphCommand(g.Graph));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string_view(row->Name), g.Command);
    EXPECT_EQ(row->Menu, TMenu::Graphics);
    EXPECT_EQ(std::string_view(row->Text), g.MenuText);
    EXPECT_EQ(std::string_view(row->Hint), g.Hint);
    EXPECT_EQ(row->SeparatorBefore, g.SeparatorBefore);
    EXPECT_EQ(row->ToolGroup != 0, *g.Hint != '\0');
  }
}

TEST(GraphCommands, TheGraphicsMenuListsTheGraphsInTheOrderOfTheRows) {
  EnsureApplication();
  TMainForm form;
  QMenu* menu = form.Menu(QStringLiteral("&Graphics"));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> names;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) names.push_back(a->objectName().toStdString());
  }
  ASSERT_GE(names.size(), kGraphRows.size());
  for (size_t i = 0; i < kGraphRows.size(); ++i) EXPECT_EQ(names[i], kGraphRows[i].Command);
}

}  // namespace
}  // namespace ramvex::testing
