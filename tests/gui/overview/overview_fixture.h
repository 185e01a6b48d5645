// Projects for the overview tests: the bundled examples, opened from a
// scratch copy because opening a staged project writes its stage files
// beside it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "ProgramData.h"

namespace ramvex::test {

struct OverviewProject {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData data{*tables};
  std::filesystem::path dir;

  OverviewProject() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("ramvex-overview-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    data.NewProject();
  }
  ~OverviewProject() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  OverviewProject(const OverviewProject&) = delete;
  OverviewProject& operator=(const OverviewProject&) = delete;

  void OpenExample(const std::string& name) {
    const std::filesystem::path copy = dir / name;
    std::filesystem::copy_file(std::filesystem::path(RAMVEX_EXAMPLES_DIR) / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    data.OpenProject(copy);
  }
};

}  // namespace ramvex::test
