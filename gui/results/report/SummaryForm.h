// The "Results Summary" child window: the problem table, the tieback
// forces and the engine's messages and warnings of the last run.
#pragma once

#include <QWidget>

#include "ResultsSummary.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace ramvex {

class TSummaryForm : public QWidget {
  Q_OBJECT

 public:
  TSummaryForm(const TResultsSummary& summary, QWidget* parent = nullptr);

  // Shows another run's summary (after a new run or a project opened).
  void SetSummary(const TResultsSummary& summary);

  // Wide enough for every column of its tables.
  QSize sizeHint() const override;

  QLabel* Heading() const { return heading_; }
  QTableWidget* ProblemGrid() const { return problems_; }
  QTableWidget* TiebackGrid() const { return tiebacks_; }
  QPlainTextEdit* Messages() const { return messages_; }
  // Embedment safety by limit equilibrium beside the p-y results, as text;
  // empty hides the box.
  void SetEmbedment(const QString& text);
  // The design checks and the verdict; an empty table hides them.
  void SetVerdict(const TTextTable& checks, const QString& verdict);
  QTableWidget* VerdictGrid() const { return verdict_; }
  QLabel* VerdictLine() const { return verdictLine_; }
  QPlainTextEdit* Embedment() const { return embedment_; }

 private:
  QLabel* heading_;
  QTableWidget* problems_;
  QTableWidget* tiebacks_;
  QPlainTextEdit* messages_;
  QPlainTextEdit* embedment_;
  QLabel* verdictLine_;
  QTableWidget* verdict_;
};

// Window title of the summary window.
extern const char kSummaryCaption[];

}  // namespace ramvex
