#include "RunOutputs.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace ramvex {

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> CheckOutputsWritable(const fs::path& folder, const std::vector<fs::path>& files) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot write the outputs into " + folder.string() + ": " + ec.message();
  if (!fs::is_directory(folder, ec)) return "cannot write the outputs into " + folder.string() + ": Not a directory";
  // access() answers for a read-only file system as well, and for root.
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write the outputs into " + folder.string() + ": " + Reason(errno);
  for (const fs::path& file : files) {
    if (fs::is_directory(file, ec)) return "cannot write " + file.string() + ": it is a folder";
    if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0)
      return "cannot write " + file.string() + ": " + Reason(errno);
  }
  return std::nullopt;
}

std::optional<std::string> CheckOutputsComplete(const std::vector<TOutputFile>& files) {
  std::error_code ec;
  rlimit limit{};
  const bool limited = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  for (const TOutputFile& f : files) {
    const fs::path& file = f.Path;
    if (!fs::is_regular_file(file, ec)) {
      if (f.MustExist) return file.string() + " was not written";
      continue;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) return file.string() + " cannot be read: " + ec.message();
    if (f.NotEmpty && size == 0) return file.string() + " was written empty";
    if (limited && size >= limit.rlim_cur)
      return file.string() + " is cut short: it reached the file size limit of this process (" +
             std::to_string(limit.rlim_cur) + " bytes; see ulimit -f)";
    struct statvfs disk {};
    if (statvfs(file.c_str(), &disk) == 0 && disk.f_blocks > 0 && disk.f_bavail == 0)
      return file.string() + " may be cut short: the disk that holds it is full; free some space and run again";
  }
  return std::nullopt;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string& error) {
  auto fail = [&](int code, std::FILE* file) {
    error = "cannot write " + path.string() + ": " + Reason(code);
    if (file) std::fclose(file);
    std::error_code ec;
    // A device such as /dev/full is not removed.
    if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
    return false;
  };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(errno, nullptr);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return fail(errno, file);
  if (std::fflush(file) != 0) return fail(errno, file);
  if (std::fclose(file) != 0) return fail(errno, nullptr);
  return true;
}

}  // namespace ramvex
