// The Design to Code window (Computation menu): runs the open project in
// every combination of a design approach of EN 1997-1 or AASHTO LRFD and
// shows the table of the combinations, the verdict and the whole printout
// (the factors with their clauses, the factored values, each
// combination's checks).
//
// The partial factors of a situation show in a table beside their
// recommended values and clauses; a value typed in is one edit of the
// project's design criteria (EditFactor), made through the main window so
// that it is a step of the undo history and is saved with the project.
//
// The runs are ramvex-design code, started by the process runner on the project
// and its design criteria saved into a temporary folder: every combination
// is a separate engine run, so the window stays responsive and Cancel stops
// them.  The user's files are not touched.
#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignCriteria.h"
#include "ProcessRunner.h"
#include "ResultsSummary.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ramvex {

class TProgramData;

// The approaches the window offers, as `--approach` names them, with their
// titles: one table for the list and the command line.
struct TApproachChoice {
  const char* Key;
  const char* Title;
};
const std::vector<TApproachChoice>& ApproachChoices();

// What a design to a code takes from the project: its data file and its
// design criteria, as text.  Results are the project's own while this is
// unchanged.  Raises what the project's AnalysisText raises.
std::string DesignInputText(TProgramData& project, const TDesignCriteria& criteria);

// The verdict line of the printout ("Verdict: ..."); empty when none.
QString VerdictLine(const QString& printout);

class TCodeDesignForm : public QWidget {
  Q_OBJECT
 public:
  TCodeDesignForm(TProgramData& project, QWidget* parent = nullptr);
  ~TCodeDesignForm() override;

  // The rows of the factors and of the results, and the lines of the
  // printout, shown at the least whatever the window's size: a window too
  // short scrolls.
  static constexpr int kFactorRowsShown = 6;
  static constexpr int kResultRowsShown = 6;
  static constexpr int kPrintoutLinesShown = 8;

  // ramvex-design beside the running program by default.
  void SetToolPath(const QString& path) { toolPath_ = path; }
  // The design criteria the checks take: the project's, as the main window
  // holds them.
  void SetCriteria(std::function<TDesignCriteria()> criteria);
  // Where an edit of the factors goes: the main window's criteria.  Without
  // it the factors are shown, not edited.
  void SetCriteriaEditor(std::function<void(const TDesignCriteria&)> editor);
  void SetApproach(const QString& key);
  void SetJobs(int jobs);

  bool Running() const;
  QString WorkFolder() const;
  QString StatusText() const;
  QString VerdictText() const;
  QString PrintoutText() const;
  const QTableWidget& Table() const { return *table_; }
  // The situation whose factors show, by key ("DA1-2").
  void SetSituation(const QString& key);
  QString Situation() const;
  const QTableWidget& FactorTable() const { return *factors_; }
  // Why the last edit of a factor was refused; empty after one taken.
  QString FactorMessage() const;
  // The last completed runs: the input they took (DesignInputText; empty
  // when there are none), their table and their printout by line.
  const std::string& ResultsInput() const { return resultsInput_; }
  const TTextTable& ResultsTable() const { return resultsTable_; }
  std::vector<std::string> PrintoutLines() const;

 public slots:
  void RunClick();
  void CancelClick();
  // The factors as the criteria hold them now (after an undo, say).
  void RefreshFactors();
  // Every factor of the situation shown back to its recommended value.
  void RecommendedClick();
  // The value typed into a row of the factor table.
  void EditFactorText(int row, const QString& text);

 signals:
  void StudyFinished(bool completed);

 private:
  void Finished();
  void ShowTable(const TTextTable& table);
  void UpdateControls();

  TProgramData& project_;
  QString toolPath_;
  std::function<TDesignCriteria()> criteria_;
  std::function<void(const TDesignCriteria&)> editor_;

  QComboBox* approach_;
  QSpinBox* jobs_;
  QPushButton *run_, *cancel_;
  QProgressBar* progress_;
  QLabel *status_, *verdict_;
  QTableWidget* table_;
  QPlainTextEdit* printout_;
  QComboBox* situation_;
  QTableWidget* factors_;
  QPushButton* recommended_;
  QLabel* factorMessage_;
  bool refreshing_ = false;

  // Destroyed with the form, before its widgets, without a signal.
  std::unique_ptr<TProcessRunner> runner_;
  std::unique_ptr<QTemporaryDir> work_;
  std::string runInput_, resultsInput_;
  TTextTable resultsTable_;
};

}  // namespace ramvex
