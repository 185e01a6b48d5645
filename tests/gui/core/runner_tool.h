// Runs the command-line runner as a user would, in a folder of the test's,
// and keeps its exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden.h"

namespace ramvex::test {

struct RunResult {
  int status = -1;  // the exit status, or 128 + the signal that ended the runner
  std::string out, err;
};

// `environment` is put before the command, for example "TMPDIR=/x" or
// "ulimit -f 2 &&".
inline RunResult RunRunner(const std::filesystem::path& folder, const std::string& args,
                           const std::string& environment = "") {
  const std::filesystem::path runner = std::filesystem::path(RAMVEX_BINARY_DIR) / "bin" / "ramvex-run";
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" + runner.string() + "' " +
                              args + " >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = readTextFile(folder / "out.txt");
  r.err = readTextFile(folder / "err.txt");
  return r;
}

}  // namespace ramvex::test
