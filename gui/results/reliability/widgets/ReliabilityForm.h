// The Reliability Study window (Computation menu): the project's uncertain
// inputs in a table, the samples, seed and runs at once; Run makes the
// study and shows the statistics of every output, the probability of
// failure and reliability index of every check, and the histogram,
// cumulative distribution and tornado chart of the output chosen.
//
// The inputs are the project's, kept in its design criteria (the vary
// lines): an accepted entry is written there at once, so it is saved with
// the project and undone like any edit.  Without any, the table shows the
// defaults of every layer; Defaults goes back to them.  Under the inputs,
// the rank correlations between them (the correlate lines), kept alike.
//
// The study is ramvex-design reliability --study --run-only, one case of
// the shared process runner on the project and its criteria saved into a
// private temporary folder, so the window stays responsive and Cancel stops
// it.  The folder it leaves is read back once, by CollectStudy on a thread
// of its own (TStudyCollection), with its own progress and Cancel; the
// user's files are not touched.
#pragma once

#include <QTemporaryDir>
#include <QWidget>

class QMenu;

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "CorrelationsTable.h"
#include "DesignCriteria.h"
#include "InputsTable.h"
#include "ProcessRunner.h"
#include "ReliabilityStudy.h"
#include "StudyCollection.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ramvex {

class TProgramData;

// What a study takes from the project: its data file and its design
// criteria (with the inputs), as text.  A study's results are the
// project's own while this is unchanged.
std::string StudyInputText(TProgramData& project, const TDesignCriteria& criteria);

// The samples a study takes unless the user says otherwise.
inline constexpr int kDefaultStudySamples = 200;

// A graph of the study painted by its draw routine, whatever the size.
class TStudyGraphView : public QWidget {
 public:
  explicit TStudyGraphView(QWidget* parent = nullptr);
  void SetPaint(std::function<void(QPainter&, const QRectF&)> paint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(QPainter&, const QRectF&)> paint_;
};

class TReliabilityForm : public QWidget {
  Q_OBJECT
 public:
  TReliabilityForm(TProgramData& project, QWidget* parent = nullptr);
  ~TReliabilityForm() override;

  // The rows each table shows at the least, whatever the window's size: a
  // window too short for them all scrolls.
  static constexpr int kInputRowsShown = 6;
  static constexpr int kCorrelationRowsShown = 3;
  static constexpr int kResultRowsShown = 6;

  // ramvex-design beside the running program by default.
  void SetToolPath(const QString& path) { toolPath_ = path; }
  // The project's design criteria, and how an edit of the inputs is
  // written into them (the main window's, as an undoable step).
  void SetCriteria(std::function<TDesignCriteria()> get, std::function<void(const TDesignCriteria&)> set);
  // How a refused entry is told; a message box by default.
  void SetWarn(std::function<void(const QString&)> warn) { warn_ = std::move(warn); }
  // The file a Save button writes; empty: cancelled.  A file dialog by
  // default.
  void SetChooseFile(std::function<QString(const QString& title, const QString& proposal)> choose) {
    chooseFile_ = std::move(choose);
  }
  void SetSamples(int samples);
  void SetSeed(int seed);
  void SetJobs(int jobs);

  // Shows the project's inputs again (after an undo, or another project).
  void ShowInputs();
  // An entry into the inputs table, as the user types it: true when taken
  // (and written into the criteria), false when refused with a message.
  bool EditCell(int row, TInputColumn column, const QString& text);
  // Paste into the inputs table from the current cell on (PasteInputCells):
  // one step of the history, or refused whole with the first fault named.
  // False when refused.
  bool PasteCells(const QString& text);
  // An entry into the correlations table (EditCorrelationCell), taken or
  // refused like an input's.
  bool EditCorrelation(int row, TCorrelationColumn column, const QString& text);

  // A study under way: its samples run, or their results are read back.
  bool Running() const;
  bool Collecting() const { return collection_ != nullptr; }
  QString WorkFolder() const;
  QString StatusText() const;
  QString MessagesText() const;
  QString SourceText() const;
  const TVaryFile& Inputs() const { return inputs_; }
  bool ShowsDefaults() const { return defaults_; }
  const QTableWidget& InputsTable() const { return *inputsTable_; }
  const QTableWidget& CorrelationsTable() const { return *correlationsTable_; }
  const QTableWidget& OutputsTable() const { return *outputsTable_; }
  const QTableWidget& ChecksTable() const { return *checksTable_; }
  QComboBox& OutputChoice() const { return *output_; }
  // The last completed study and the input it took (StudyInputText; empty
  // when none).
  const std::optional<TStudyResults>& Results() const { return results_; }
  const std::string& ResultsInput() const { return resultsInput_; }
  // The output whose graphs are shown; -1 when none.
  int ShownOutput() const;

 public slots:
  void RunClick();
  void CancelClick();
  void DefaultsClick();
  void RemoveClick();
  // Adds input k of AddableInputs (the entries of the Add Input menu).
  bool AddInputClick(int k);
  bool AddCorrelationClick();
  // The correlation of the current row.
  bool RemoveCorrelationClick();
  bool SaveCsvClick();
  bool SavePrintoutClick();

 signals:
  void StudyFinished(bool completed);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void FillInputs();
  void FillCorrelations();
  // Takes an edit of the inputs and correlations as one step (written into
  // the criteria when it changed them) or refuses it with its message.
  bool Apply(const std::function<std::string(TVaryFile&)>& edit);
  void CorrelationChanged(int row, int column);
  void InputChanged(int row, int column);
  void WriteInputs();
  void ShowProgress(int done, int total);
  void Finished();
  // The samples have run: their results are read back beside the window.
  void StartCollecting();
  // What the collecting thread told, taken on the window's thread.
  void CollectionNews(int tag);
  void Collected(TCollectionOutcome outcome);
  // The study has ended, one way or another.
  void EndStudy(bool completed);
  void ShowResults();
  void ShowGraphs();
  void UpdateControls();
  void Fail(const QString& status, const QString& messages = {});
  // Asks for a file and writes the last study into it.
  bool SaveText(const QString& title, const QString& proposal, const QString& what,
                void (*write)(std::ostream&, const TStudyResults&));

  TProgramData& project_;
  QString toolPath_;
  std::function<TDesignCriteria()> criteria_ = [] { return TDesignCriteria{}; };
  std::function<void(const TDesignCriteria&)> setCriteria_;
  std::function<void(const QString&)> warn_;
  std::function<QString(const QString&, const QString&)> chooseFile_;

  TVaryFile inputs_;
  bool defaults_ = true;
  bool filling_ = false;

  QLabel* source_;
  QTableWidget* inputsTable_;
  QPushButton *defaultsButton_, *removeButton_, *addButton_;
  QMenu* addMenu_;
  QTableWidget* correlationsTable_;
  QPushButton *addCorrelation_, *removeCorrelation_;
  QSpinBox *samples_, *seed_, *jobs_;
  QPushButton *run_, *cancel_, *saveCsv_, *savePrintout_;
  QProgressBar* progress_;
  QLabel* status_;
  QPlainTextEdit* messages_;
  QTableWidget *outputsTable_, *checksTable_;
  QComboBox* output_;
  TStudyGraphView *histogram_, *cdf_, *tornado_;

  std::unique_ptr<TProcessRunner> runner_;
  std::unique_ptr<TStudyCollection> collection_;
  // Which collection the news queued for the window is of: news of one
  // stopped or ended is passed over.
  int collectionTag_ = 0;
  bool collectionCancelled_ = false;
  // The tool's own words, shown under the results once they are read.
  QStringList toolLines_;
  std::unique_ptr<QTemporaryDir> work_;
  std::string runInput_, resultsInput_;
  std::optional<TStudyResults> results_;
};

}  // namespace ramvex
