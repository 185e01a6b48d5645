// A bundled example opened as a project from a copy in the test's scratch
// folder: opening a staged project writes its stage files beside it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "golden.h"

namespace ramvex::test {

struct ExampleProjectTest : ScratchDirTest {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};

  void Open(const std::string& example) {
    const std::filesystem::path file = std::filesystem::current_path() / example;
    std::filesystem::copy_file(std::filesystem::path(RAMVEX_SOURCE_DIR) / "examples" / example, file,
                               std::filesystem::copy_options::overwrite_existing);
    project.NewProject();
    project.OpenProject(file);
  }
};

}  // namespace ramvex::test
