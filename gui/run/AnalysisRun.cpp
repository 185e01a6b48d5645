#include "AnalysisRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <fstream>

#include "DynamicLibrary.h"
#include "OutsidePrograms.h"
#include "ProgramData.h"
#include "ResultsSummary.h"
#include "RunChecks.h"
#include "RunOutputs.h"

namespace fs = std::filesystem;

namespace ramvex {

const char kReinitializeMessage[] = "Attempt to reinitialize DLL";
const char kInitializeFailedMessage[] = "Attempt to initialize DLL failed";
const char kCompletedMessage[] = "Computations are completed. Please, check output file for results or error messages.";
const char kOutcomeHint[] =
    "Computation > Results Summary lists every problem; Edit Output Text shows the engine's report.";
const char kOutputsNotWrittenMessage[] =
    "The results of the analysis could not be written, so none are shown:";
const char kNoWorkFolderMessage[] =
    "Computations can not be performed: no working folder could be made in the temporary folder.";

namespace {

// The version line the engine expects first in the run-context file.
const char kRunContextVersion[] = "2015.5.13";
// The interface number the engine accepts.
constexpr int32_t kInterface = 13;
const char kEntryName[] = "_IRAMVEX";

// The engine keeps its working data in globals and is not re-entrant: one
// run per process at a time.
std::atomic<bool> gRunning{false};

void Say(const TRunMessage& sink, const std::string& text) {
  if (sink) sink(text);
}

class TRunGuard {
 public:
  TRunGuard() : owner_(!gRunning.exchange(true)) {}
  ~TRunGuard() {
    if (owner_) gRunning = false;
  }
  bool Owner() const { return owner_; }

 private:
  bool owner_;
};

// The current directory for the engine call, restored however the call
// ends.
class TCurrentFolder {
 public:
  explicit TCurrentFolder(const QString& folder) : previous_(QDir::currentPath()), ok_(QDir::setCurrent(folder)) {}
  ~TCurrentFolder() { QDir::setCurrent(previous_); }
  bool Ok() const { return ok_; }

 private:
  QString previous_;
  bool ok_;
};

bool WriteRunContext(const fs::path& file, const TRunFiles& f) {
  std::ofstream out(file, std::ios::binary);
  out << kRunContextVersion << '\n'
      << f.Data.string() << '\n'
      << f.Report.string() << '\n'
      << f.Plot.string() << '\n'
      << f.Notes.string() << '\n';
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::string EngineLibraryFileName() {
#if defined(Q_OS_WIN)
  return "RamVex2015_DLL.dll";
#elif defined(Q_OS_MACOS)
  return "libRamVex2015_DLL.dylib";
#else
  return "libRamVex2015_DLL.so";
#endif
}

std::filesystem::path ProgramFolder() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

TRunFiles RunFilesOf(const std::string& dataFileName) {
  // The engine opens the files from its own working folder, so the paths
  // handed over are absolute.
  std::error_code ec;
  fs::path data = fs::absolute(dataFileName, ec);
  if (ec) data = dataFileName;
  TRunFiles f;
  f.Data = data;
  f.Report = fs::path(data).replace_extension(".rv5o");
  f.Plot = fs::path(data).replace_extension(".rv5p");
  f.Notes = fs::path(data).replace_extension(".rv5r");
  return f;
}

std::string RefusedMessage() {
  return std::string("Computations can not be performed. Executable files are not consistent.\n") +
         "You may need to reinstall the program.\n" + "If problem persist please contact DALMOR support at\n" +
         "the support address given with your licence.";
}

TRunOutcome RunAnalysis(const TProgramData& project, const TRunEnvironment& env) {
  TRunOutcome outcome;
  if (project.DataFileName == "NewWall.rv5d" || project.DataFileName.empty()) {
    outcome.Status = TRunStatus::NotNamed;
    return outcome;
  }
  if (auto warning = CheckProject(project)) {
    Say(env.Warn, *warning);
    outcome.Status = TRunStatus::CheckFailed;
    return outcome;
  }

  TRunGuard guard;
  if (!guard.Owner()) {
    Say(env.Inform, kReinitializeMessage);
    outcome.Status = TRunStatus::AlreadyRunning;
    return outcome;
  }

  const TRunFiles files = RunFilesOf(project.DataFileName);
  // The engine does not say when it cannot create its files: a folder or a
  // read-only file in their place is found before the run.
  if (auto fault = CheckOutputsWritable(files.Data.parent_path(), {files.Report, files.Plot, files.Notes})) {
    Say(env.Warn, std::string(kOutputsNotWrittenMessage) + "\n" + *fault);
    outcome.Status = TRunStatus::OutputFailed;
    return outcome;
  }
  // The folder, with names.dat and the engine's intermediate files, goes
  // when this object does: on every path out of the run.
  QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("ramvex-run-XXXXXX")));
  if (!work.isValid() || !WriteRunContext(fs::path(work.path().toStdString()) / "names.dat", files)) {
    Say(env.Inform, kNoWorkFolderMessage);
    outcome.Status = TRunStatus::NoWorkFolder;
    return outcome;
  }

  const fs::path libraryPath = env.ProgramFolder / EngineLibraryFileName();
  TDynamicLibrary library;
  using TEntry = int32_t (*)(int32_t);
  TEntry entry = nullptr;
  try {
    library.SetFileName(libraryPath.string());
    library.Load();
    entry = reinterpret_cast<TEntry>(library.Entry(kEntryName));
  } catch (const EDLLError&) {
    entry = nullptr;
  }
  if (!entry) {
    // A library without the entry is as useless as one that will not load.
    library.Unload();
    Say(env.Inform, kInitializeFailedMessage);
    outcome.Status = TRunStatus::LoadFailed;
    return outcome;
  }

  int32_t result = 0;
  {
    TCurrentFolder here(work.path());
    if (!here.Ok()) {
      library.Unload();
      Say(env.Inform, kNoWorkFolderMessage);
      outcome.Status = TRunStatus::NoWorkFolder;
      return outcome;
    }
    if (env.BeginWait) env.BeginWait();
    result = entry(kInterface);
    if (env.EndWait) env.EndWait();
  }
  // Unloaded before anything is shown, so the next run loads the engine
  // afresh with its data at zero.
  library.Unload();

  if (result == 1) {
    Say(env.Inform, RefusedMessage());
    outcome.Status = TRunStatus::Refused;
    return outcome;
  }
  // Nor does it say when a write fails: a full disk or a file-size limit
  // leaves an empty or cut plot file that would read as results.
  if (auto fault = CheckOutputsComplete({{files.Report, false}, {files.Plot, false}, {files.Notes, false, false}})) {
    Say(env.Warn, std::string(kOutputsNotWrittenMessage) + "\n" + *fault);
    outcome.Status = TRunStatus::OutputFailed;
    outcome.ResultsAvailable = false;
    return outcome;
  }
  outcome.Status = TRunStatus::Completed;
  // How each problem ended is written to the report alone; a run that did
  // not close, or closed with warnings, says so with the engine's words.
  std::error_code ec;
  std::string verdict;
  bool explained = false;
  if (fs::is_regular_file(files.Report, ec)) {
    const TResultsSummary summary = SummarizeResults(project.Title, ReadReport(files.Report), {}, project.UnitSystem);
    verdict = RunOutcomeText(summary);
    explained = !summary.AllClosed();
  }
  if (verdict.empty()) {
    Say(env.Inform, kCompletedMessage);
  } else {
    Say(env.Warn, verdict + "\n\n" + kOutcomeHint);
  }
  if (env.ReadPlotFile && fs::is_regular_file(files.Plot, ec)) {
    // A plot file cut by an error stop is what the message above explains;
    // the plot reader's own message would only hide it.
    outcome.ResultsAvailable = env.ReadPlotFile(files.Plot, explained ? TRunMessage() : env.Inform);
  }
  return outcome;
}

bool StartEditor(const std::string& editor, const fs::path& file) {
  return static_cast<bool>(
      StartOutside(EditorCommand(QString::fromStdString(editor), QString::fromStdString(file.string()))));
}

void OpenInEditor(const std::string& editor, const fs::path& file, const TRunMessage& inform) {
  const QString name = QString::fromStdString(file.string());
  OpenOutside(TOutsideUse::TextEditor, name, EditorCommand(QString::fromStdString(editor), name), nullptr,
              [inform](const QString& m) { Say(inform, m.toStdString()); });
}

}  // namespace ramvex
