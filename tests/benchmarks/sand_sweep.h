// The bundled sand wall at the lengths of the benchmarks' 40-length sweep
// (20 ft to 59 ft), written as ramvex-design writes each case.
#pragma once

#include <filesystem>
#include <string>

#include "DesignCheck.h"
#include "ProgramData.h"

namespace ramvex::bench {

inline const std::filesystem::path kSandWall = std::filesystem::path(RAMVEX_SOURCE_DIR) / "examples" / "sand_generated.rv5d";
constexpr int kSweepLengths = 40;

// The data file of case k (0-based): the wall 20 + k ft long.
inline std::string SandWallCase(TProgramData& project, int k) {
  project.NewProject();
  project.ReadProject(kSandWall, kVersion2015);
  SetWallIncrements(project, IncrementsForLength(project, 20 + k));
  return project.DataFileText();
}

}  // namespace ramvex::bench
