// A work area holding the editor windows, the project's tables and the
// messages the editors would have shown: the fixture of the editor tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QStringList>

#include <memory>

#include "DefinedTables.h"
#include "TableChartForm.h"
#include "TableEditors.h"
#include "TableForm.h"

namespace ramvex::test {

class EditorAreaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "gui_editor_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }

  void SetUp() override {
    tables = CreateProjectTables();
    area = std::make_unique<QMdiArea>();
    area->resize(1400, 1000);
    area->show();
    SetEditorNotifier([this](QWidget*, const QString& message) { messages << message; });
  }

  void TearDown() override {
    SetEditorNotifier(nullptr);
    SetProcessStarter(nullptr);
    area.reset();
    QApplication::processEvents();
  }

  TTableForm* Open(TGridTable& table) {
    auto* form = dynamic_cast<TTableForm*>(ShowEditor(table, area.get()));
    QApplication::processEvents();
    return form;
  }

  std::unique_ptr<TProjectTables> tables;
  std::unique_ptr<QMdiArea> area;
  QStringList messages;
};

}  // namespace ramvex::test
