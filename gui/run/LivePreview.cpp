#include "LivePreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ProgramData.h"

namespace ramvex {

namespace fs = std::filesystem;

namespace {

// The runner's exit statuses that leave a report to read: every problem
// closed, or a problem stopped and is named in the report.
constexpr int kRunnerAllClosed = 0;
constexpr int kRunnerProblemFailed = 1;

constexpr char kDataName[] = "preview.rv5d";

}  // namespace

std::string RunnerMessage(const QByteArray& standardError) {
  QStringList lines;
  for (QString line : QString::fromUtf8(standardError).split('\n', Qt::SkipEmptyParts)) {
    line.remove(QStringLiteral("ramvex-run: "));
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  }
  return lines.join('\n').toStdString();
}

TLivePreview::TLivePreview(TProgramData& project, QObject* parent)
    : QObject(parent), project_(project), runnerPath_(QCoreApplication::applicationDirPath() + "/ramvex-run") {
  timer_.setSingleShot(true);
  timer_.setInterval(150);
  connect(&timer_, &QTimer::timeout, this, &TLivePreview::Start);
  connect(&reader_, &QFutureWatcher<TResultsSummary>::finished, this, &TLivePreview::Read);
}

TLivePreview::~TLivePreview() { StopProcess(); }

QString TLivePreview::WorkFolder() const { return work_ ? work_->path() : QString(); }

void TLivePreview::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled_) {
    timer_.stop();
    StopProcess();
    state_ = TPreviewState{};
    emit Changed();
  } else {
    RunNow();
  }
}

void TLivePreview::ProjectChanged() {
  if (!enabled_) return;
  if (!sinceChange_.isValid() || !timer_.isActive()) sinceChange_.start();
  if (Running()) stale_ = true;
  timer_.start();
  if (state_.Status != TPreviewStatus::Running && state_.Status != TPreviewStatus::Waiting) {
    state_.Status = TPreviewStatus::Waiting;
    emit Changed();
  }
}

void TLivePreview::RunNow() {
  if (!enabled_) return;
  sinceChange_.start();
  timer_.stop();
  if (Running()) {
    stale_ = true;
    return;
  }
  Start();
}

void TLivePreview::StopProcess() {
  if (process_) {
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
    delete process_;
    process_ = nullptr;
  }
  if (reading_) {
    reader_.disconnect(this);
    reader_.waitForFinished();
    connect(&reader_, &QFutureWatcher<TResultsSummary>::finished, this, &TLivePreview::Read);
    reading_ = false;
  }
  work_.reset();
  stale_ = false;
}

void TLivePreview::Fail(const std::string& message) {
  state_.Status = TPreviewStatus::Failed;
  state_.Message = message;
  state_.Summary = TResultsSummary{};
  emit Changed();
}

void TLivePreview::Start() {
  if (!enabled_) return;
  QElapsedTimer busy;
  busy.start();
  // The run under way works on an older project; it ends soon and starts
  // the next one (Finished), so that only one runner is ever alive.
  if (Running()) {
    stale_ = true;
    return;
  }
  work_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ramvex-preview-XXXXXX");
  if (!work_->isValid()) {
    const std::string reason = work_->errorString().toStdString();
    work_.reset();
    Fail("No temporary folder can be made for the preview (" + reason +
         "): check that the temporary folder (TMPDIR) exists and has room.");
    return;
  }
  const fs::path data = fs::path(work_->path().toStdString()) / kDataName;
  try {
    // The file is written for the preview only: the project's modified
    // flag and its files on disk stay as they are.
    const bool modified = project_.Modified;
    const std::string text = project_.AnalysisText();
    project_.Modified = modified;
    // A private file that is read once: no flush to the disk, which would
    // hold the window for as long as the disk takes.
    std::ofstream out(data, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("The project cannot be written for the preview into " + data.string() +
                                       ": check that the temporary folder (TMPDIR) has room.");
  } catch (const std::exception& e) {
    work_.reset();
    Fail(e.what());
    return;
  }
  errors_.clear();
  process_ = new QProcess(this);
  // The runner's own temporary folder goes into the preview's folder, so
  // nothing is left elsewhere whatever happens.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", work_->path());
  process_->setProcessEnvironment(env);
  process_->setWorkingDirectory(work_->path());
  process_->setStandardOutputFile(QProcess::nullDevice());
  connect(process_, &QProcess::readyReadStandardError, this, [this] { errors_ += process_->readAllStandardError(); });
  connect(process_, &QProcess::finished, this, &TLivePreview::Finished);
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    const QString path = runnerPath_;
    process_->deleteLater();
    process_ = nullptr;
    work_.reset();
    stale_ = false;
    Fail("The preview cannot start the runner program " + path.toStdString() +
         ": check that it lies beside this program, or switch the live preview off in the Options menu.");
  });
  process_->start(runnerPath_, {QString::fromStdString(data.string())});
  startBusy_ = busy.elapsed();
  state_.Status = TPreviewStatus::Running;
  emit Changed();
}

void TLivePreview::Finished(int exitCode, QProcess::ExitStatus status) {
  QElapsedTimer busy;
  busy.start();
  errors_ += process_->readAllStandardError();
  process_->deleteLater();
  process_ = nullptr;
  if (stale_) {
    stale_ = false;
    work_.reset();
    // The timer runs when the user is still typing; otherwise the newest
    // project is analysed at once.
    if (!timer_.isActive()) Start();
    return;
  }
  const fs::path folder = work_->path().toStdString();
  const fs::path data = folder / kDataName;
  if (status != QProcess::NormalExit) {
    work_.reset();
    Fail("The runner program ended abnormally while analysing the project; Run Analysis shows what the engine says.");
    return;
  }
  if (exitCode != kRunnerAllClosed && exitCode != kRunnerProblemFailed) {
    work_.reset();
    const std::string words = RunnerMessage(errors_);
    Fail(words.empty() ? "The runner program failed with exit status " + std::to_string(exitCode) + "." : words);
    return;
  }
  fs::path report = data, plot = data;
  report.replace_extension(".rv5o");
  plot.replace_extension(".rv5p");
  const std::string title = project_.Title;
  const int projectUnits = project_.UnitSystem;
  reading_ = true;
  startBusy_ = std::max(startBusy_, busy.elapsed());
  reader_.setFuture(QtConcurrent::run([report, plot, title, projectUnits] {
    const TPlotValues values = PlotValues(LoadPlotFile(plot));
    const int units = values.Units > 0 ? values.Units : projectUnits;
    return SummarizeResults(title, ReadReport(report), values, units);
  }));
}

void TLivePreview::Read() {
  QElapsedTimer busy;
  busy.start();
  reading_ = false;
  TResultsSummary summary = reader_.result();
  work_.reset();
  if (stale_) {
    stale_ = false;
    if (!timer_.isActive()) Start();
    return;
  }
  if (!summary.ReportRead) {
    const std::string words = RunnerMessage(errors_);
    Fail(words.empty() ? std::string("The preview's report cannot be read.") : words);
    return;
  }
  state_.Status = TPreviewStatus::Ready;
  state_.Message.clear();
  state_.Summary = std::move(summary);
  state_.Completed += 1;
  state_.Latency = sinceChange_.isValid() ? sinceChange_.elapsed() : 0;
  state_.Busy = std::max(startBusy_, busy.elapsed());
  emit Changed();
}

}  // namespace ramvex
