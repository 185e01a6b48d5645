// Whether the files of a run could be written.  The engine writes its
// report and plot data without looking at the result of a write, so a full
// disk, a file-size limit or an unwritable folder would otherwise leave
// empty or cut files that read as a finished run.  The checks here name
// the file and the reason, for the runner and the program alike.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramvex {

// Before a run: the folder exists or can be made and is writable, and none
// of the files is a folder or a file that cannot be replaced.  The reason
// names the folder or file ("cannot write the outputs into FOLDER: Not a
// directory").
std::optional<std::string> CheckOutputsWritable(const std::filesystem::path& folder,
                                                const std::vector<std::filesystem::path>& files);

// One output of a run as the checks after it see it.
struct TOutputFile {
  std::filesystem::path Path;
  bool MustExist = true;  // the engine writes it whenever it runs
  bool NotEmpty = true;   // written at all, it holds something
};

// After a run: each file is there and holds something as asked, and none
// lies on a full disk or reached the process's file-size limit, either of
// which cuts a file short without a word from the engine.  The reason names
// the file.
std::optional<std::string> CheckOutputsComplete(const std::vector<TOutputFile>& files);

// Writes `bytes` to `path`, checking the open, every write, the flush and
// the close; false with "cannot write PATH: REASON" in `error`.  A failed
// write removes the cut file.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace ramvex
