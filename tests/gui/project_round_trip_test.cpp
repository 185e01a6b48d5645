// Every bundled example and every project seed of the fuzzer, opened the way
// the program opens it and saved again.  A file the program wrote must come
// back byte for byte.  A file of an older layout, or one written by hand
// (the examples: no stage count, other number formats, bare line feeds), is
// rewritten: the text is compared with its reference file and must itself
// come back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

// How a file is opened: by the Open command with the version the dialog's
// filter chose (0: by extension), or as a stage file of the current layout.
struct TOpenCase {
  const char* Name;
  const char* Source;     // below the source tree
  bool Seed;              // a fuzzer seed: its first byte chooses the mode
  const char* Reference;  // converted text below tests/golden; empty: the file itself
};

const TOpenCase kCases[] = {
    {"cantilever", "examples/cantilever.rv5d", false, "project_files/cantilever.rv5d"},
    {"layered_sand_clay_rock", "examples/layered_sand_clay_rock.rv5d", false,
     "project_files/layered_sand_clay_rock.rv5d"},
    {"long_term", "examples/long_term.rv5d", false, "project_files/long_term.rv5d"},
    {"sand_generated", "examples/sand_generated.rv5d", false, "project_files/sand_generated.rv5d"},
    {"sand_triangular", "examples/sand_triangular.rv5d", false, "project_files/sand_triangular.rv5d"},
    {"soft_clay_generated", "examples/soft_clay_generated.rv5d", false, "project_files/soft_clay_generated.rv5d"},
    {"three_stages", "examples/three_stages.rv5d", false, "project_files/three_stages.rv5d"},
    {"tieback", "examples/tieback.rv5d", false, "project_files/tieback.rv5d"},
    {"trapezoid_tieback", "examples/trapezoid_tieback.rv5d", false, "project_files/trapezoid_tieback.rv5d"},
    {"library_every_table_si", "tests/fuzz/seeds/project/library_every_table_si", true, ""},
    {"library_every_table_us", "tests/fuzz/seeds/project/library_every_table_us", true, ""},
    {"library_stage_file", "tests/fuzz/seeds/project/library_stage_file", true, ""},
    {"library_three_stages", "tests/fuzz/seeds/project/library_three_stages", true, ""},
    {"version2013_two_stages", "tests/fuzz/seeds/project/version2013_two_stages", true,
     "project_files/version2013_two_stages.rv5d"},
    {"version20_layer_thicknesses", "tests/fuzz/seeds/project/version20_layer_thicknesses", true,
     "project_files/version20_layer_thicknesses.rv5d"},
    {"version30_si_legacy_surcharge", "tests/fuzz/seeds/project/version30_si_legacy_surcharge", true,
     "project_files/version30_si_legacy_surcharge.rv5d"},
};

class ProjectRoundTrip : public test::ScratchDirTest, public ::testing::WithParamInterface<TOpenCase> {
 protected:
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData data{*tables};

  // Opens the file as the program (or, for a seed, the fuzzer) does, saves
  // it and returns the saved text and the file's own text.
  std::pair<std::string, std::string> OpenAndSave(const TOpenCase& c) {
    std::string text = test::readTextFile(fs::path(RAMVEX_SOURCE_DIR) / c.Source);
    // The seed's first byte: the open mode (0 by extension, 1 to 5 the
    // Open dialog's filters, 6 and 7 a stage file) and the extension.
    unsigned mode = 0;
    std::string extension = ".rv5d";
    if (c.Seed) {
      const auto first = static_cast<unsigned char>(text[0]);
      static const char* const kExtensions[] = {".rv5d", ".rv4d", ".rvd", ".dat"};
      mode = first % 8;
      extension = kExtensions[(first >> 3) % 4];
      text.erase(0, 1);
    }
    const fs::path path = scratch_.path() / (std::string("case") + extension);
    {
      std::ofstream out(path, std::ios::binary);
      out << text;
    }
    data.NewProject();
    if (mode <= 5) {
      data.OpenProject(path, static_cast<int>(mode));
      data.WriteDataFile();
      return {test::readTextFile(data.DataFileName), text};
    }
    // A stage file: read and written back as the stage its title names.
    data.DataFileName = (scratch_.path() / "staged.rv5d").string();
    data.StageFilesHaveMEICount = data.StageFilesHaveTiebackCount = mode == 7;
    data.ReadStageFile(path);
    const std::string marker = " Stage No : ";
    data.CurrentStage = text.rfind(marker, 0) == 0 ? std::stoi(text.substr(marker.size())) : 1;
    data.StageFileName = (scratch_.path() / "written.st").string();
    data.WriteStageFile();
    return {test::readTextFile(data.StageFileName), text};
  }
};

TEST_P(ProjectRoundTrip, SavesWhatItOpened) {
  const TOpenCase& c = GetParam();
  const auto [saved, original] = OpenAndSave(c);
  if (*c.Reference == '\0') {
    EXPECT_EQ(saved, original);
    return;
  }
  EXPECT_TRUE(test::matchesGolden(saved, test::goldenFile(c.Reference)));
  // The rewritten file is the program's own: it comes back unchanged.
  auto again = CreateProjectTables();
  TProgramData reopened(*again);
  reopened.NewProject();
  const fs::path converted = scratch_.path() / "converted.rv5d";
  {
    std::ofstream out(converted, std::ios::binary);
    out << saved;
  }
  reopened.OpenProject(converted);
  reopened.WriteDataFile();
  EXPECT_EQ(test::readTextFile(converted), saved);
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndSeeds, ProjectRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TOpenCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace ramvex
