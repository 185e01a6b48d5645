// Results as the user types.  After each committed change, and a short
// pause, the project as it stands is written into a private temporary
// folder and analysed there by the command-line runner, in a process of its
// own: an engine that loops or crashes cannot freeze or end the window, and
// the user's data file, its stage files and their folder are never touched.
// When the runner ends, its report and plot data are read into a summary
// (deflection, moment and shear along the wall, extremes, tieback forces),
// or into the engine's message when the analysis stopped.
//
// A change that comes while a run is under way marks it stale: its results
// are dropped and the project is analysed again, so what is shown is always
// the latest project or nothing.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <string>

#include "ResultsSummary.h"

class QTemporaryDir;

namespace ramvex {

class TProgramData;

enum class TPreviewStatus {
  Off,      // the live preview is switched off
  Waiting,  // a change is waiting for the pause to end
  Running,  // the runner is analysing the project
  Ready,    // Summary holds the results of the project as it stands
  Failed,   // Message says why there are no results
};

struct TPreviewState {
  TPreviewStatus Status = TPreviewStatus::Off;
  // The results, when Ready; a run whose problems stopped is Ready too,
  // each problem's outcome and message in the summary.
  TResultsSummary Summary;
  // Why there are no results, when Failed: the project cannot be written,
  // the runner cannot be started or ended abnormally, its files do not
  // read.
  std::string Message;
  // Counts the runs whose results were taken, for tests and benchmarks.
  int Completed = 0;
  // Milliseconds from the change that started the run to its results.
  qint64 Latency = 0;
  // Milliseconds the window's thread spent on the last run: the longer of
  // writing the project and starting the runner, and reading its results.
  qint64 Busy = 0;
};

class TLivePreview : public QObject {
  Q_OBJECT

 public:
  explicit TLivePreview(TProgramData& project, QObject* parent = nullptr);
  ~TLivePreview() override;

  // The runner program: by default "ramvex-run" beside this program.
  void SetRunnerPath(const QString& path) { runnerPath_ = path; }
  // The pause after a change before the project is analysed.
  void SetDelay(int milliseconds) { timer_.setInterval(milliseconds); }
  int Delay() const { return timer_.interval(); }

  // Switching off stops a run under way and forgets the results; switching
  // on analyses the project as it stands.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // The project changed: analyse it after the pause.
  void ProjectChanged();
  // Analyse the project now, without the pause.
  void RunNow();

  const TPreviewState& State() const { return state_; }
  // Whether a run is under way: a runner process exists or its results are
  // being read (for tests: nothing is left behind).
  bool Running() const { return process_ != nullptr || reading_; }
  // The temporary folder of the run under way, empty when none.
  QString WorkFolder() const;

 signals:
  // The state changed: a run started, ended or was dropped.
  void Changed();

 private:
  void Start();
  void Finished(int exitCode, QProcess::ExitStatus status);
  // The runner's files have been read on a worker thread.
  void Read();
  void Fail(const std::string& message);
  // Ends the process under way without waiting for its results.
  void StopProcess();

  TProgramData& project_;
  QString runnerPath_;
  bool enabled_ = true;
  // A change came while the run under way was working on the older project.
  bool stale_ = false;
  QTimer timer_;
  QElapsedTimer sinceChange_;
  qint64 startBusy_ = 0;
  QProcess* process_ = nullptr;
  std::unique_ptr<QTemporaryDir> work_;
  QByteArray errors_;
  // The report and plot data are read away from the window's thread.
  QFutureWatcher<TResultsSummary> reader_;
  bool reading_ = false;
  TPreviewState state_;
};

// The runner's words on standard error, without its name and the lines
// that only repeat which problems did not close (the summary says so).
std::string RunnerMessage(const QByteArray& standardError);

}  // namespace ramvex
