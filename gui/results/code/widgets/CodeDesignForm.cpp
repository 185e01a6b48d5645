#include "CodeDesignForm.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextDocument>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <fstream>

#include "CodeVerdict.h"
#include "FactorEdits.h"
#include "ProgramData.h"
#include "ScrollingForm.h"

namespace ramvex {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The tool's exit statuses the window reads as a finished study: every
// check passed, or a check failed.
constexpr int kPassed = 0;
constexpr int kFailed = 8;

}  // namespace

const std::vector<TApproachChoice>& ApproachChoices() {
  static const std::vector<TApproachChoice> choices = {
      {"all", "Every approach"},
      {"DA1", "EN 1997-1 Design Approach 1 (combinations 1 and 2)"},
      {"DA2", "EN 1997-1 Design Approach 2 (DA2 and DA2*)"},
      {"DA3", "EN 1997-1 Design Approach 3"},
      {"LRFD", "AASHTO LRFD (Strength I and Service I)"},
  };
  return choices;
}

std::string DesignInputText(TProgramData& project, const TDesignCriteria& criteria) {
  return project.AnalysisText() + "\n" + DesignCriteriaText(criteria);
}

QString VerdictLine(const QString& printout) {
  const QStringList lines = printout.split('\n');
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->startsWith("Verdict: ")) return *it;
  }
  return {};
}

TCodeDesignForm::TCodeDesignForm(TProgramData& project, QWidget* parent) : QWidget(parent), project_(project) {
  setWindowTitle(tr("Design to Code"));
  toolPath_ = QCoreApplication::applicationDirPath() + "/ramvex-design";

  approach_ = new QComboBox(this);
  for (const TApproachChoice& c : ApproachChoices()) approach_->addItem(tr(c.Title), QString(c.Key));
  jobs_ = new QSpinBox(this);
  jobs_->setRange(1, 64);
  jobs_->setValue(std::max(1, QThread::idealThreadCount()));
  auto* settings = new QFormLayout;
  settings->addRow(tr("Design approach:"), approach_);
  settings->addRow(tr("Runs at once:"), jobs_);

  run_ = new QPushButton(tr("Run"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  verdict_ = new QLabel(this);
  verdict_->setWordWrap(true);
  QFont bold = verdict_->font();
  bold.setBold(true);
  verdict_->setFont(bold);

  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->setMinimumHeight(TableHeightForRows(*table_, kResultRowsShown));
  printout_ = new QPlainTextEdit(this);
  printout_->setReadOnly(true);
  printout_->setLineWrapMode(QPlainTextEdit::NoWrap);
  printout_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  printout_->setMinimumHeight(kPrintoutLinesShown * QFontMetrics(printout_->font()).lineSpacing() +
                              2 * printout_->frameWidth() + printout_->horizontalScrollBar()->sizeHint().height() +
                              static_cast<int>(2 * printout_->document()->documentMargin()));

  // The partial factors of one situation: the value column is the one
  // that takes typing.
  situation_ = new QComboBox(this);
  for (TSituationId id : EditableSituations()) {
    const TSituation& s = SituationOf(id);
    situation_->addItem(QString("%1: %2").arg(s.Key, s.Name), QString(s.Key));
  }
  // DA1-2 is the combination whose factors a national annex most often
  // changes.
  situation_->setCurrentIndex(situation_->findData(QString("DA1-2")));
  recommended_ = new QPushButton(tr("Recommended Values"), this);
  factors_ = new QTableWidget(kFactorCount, 4, this);
  factors_->setHorizontalHeaderLabels({tr("Factor"), tr("Value"), tr("Recommended"), tr("Clause")});
  factors_->verticalHeader()->hide();
  factors_->horizontalHeader()->setStretchLastSection(true);
  // One line a row, so that a short window still shows several factors;
  // a long clause reads in full in the wider window or by scrolling.
  factors_->setWordWrap(false);
  factors_->verticalHeader()->setDefaultSectionSize(factors_->fontMetrics().height() + 8);
  factors_->setMinimumHeight(TableHeightForRows(*factors_, kFactorRowsShown));
  factors_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  factorMessage_ = new QLabel(this);
  factorMessage_->setWordWrap(true);
  factorMessage_->setStyleSheet("color: #a00000");
  auto* factorBar = new QHBoxLayout;
  factorBar->addWidget(new QLabel(tr("Situation:"), this));
  factorBar->addWidget(situation_, 1);
  factorBar->addWidget(recommended_);
  auto* factorBox = new QGroupBox(tr("Partial factors"), this);
  auto* factorLayout = new QVBoxLayout(factorBox);
  factorLayout->addLayout(factorBar);
  factorLayout->addWidget(factors_, 1);
  factorLayout->addWidget(factorMessage_);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(run_);
  buttons->addWidget(cancel_);
  buttons->addWidget(progress_, 1);
  // The verdict and the status take the whole width under the buttons, so
  // that a long message never squeezes the fields.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(factorBox);
  split->addWidget(table_);
  split->addWidget(printout_);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(2, 2);
  split->setChildrenCollapsible(false);
  QVBoxLayout* layout = ScrollingContents(this);
  layout->addLayout(settings);
  layout->addLayout(buttons);
  layout->addWidget(verdict_);
  layout->addWidget(status_);
  layout->addWidget(split, 1);

  runner_ = std::make_unique<TProcessRunner>();
  connect(runner_.get(), &TProcessRunner::Progress, this, [this](int, int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
  });
  connect(runner_.get(), &TProcessRunner::Finished, this, &TCodeDesignForm::Finished);
  connect(run_, &QPushButton::clicked, this, &TCodeDesignForm::RunClick);
  connect(cancel_, &QPushButton::clicked, this, &TCodeDesignForm::CancelClick);
  connect(recommended_, &QPushButton::clicked, this, &TCodeDesignForm::RecommendedClick);
  connect(situation_, &QComboBox::currentIndexChanged, this, [this] {
    factorMessage_->clear();
    RefreshFactors();
  });
  connect(factors_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!refreshing_ && item->column() == 1) EditFactorText(item->row(), item->text());
  });
  resize(900, 820);
  RefreshFactors();
  UpdateControls();
}

// The runner stops the tool on SIGTERM, which stops its runs and removes
// their folders: a window closed during a study leaves nothing running.
TCodeDesignForm::~TCodeDesignForm() {
  // The tool first, then its folder: the folder removed while the tool
  // still writes into it would be left behind.
  runner_.reset();
  work_.reset();
}

void TCodeDesignForm::SetCriteria(std::function<TDesignCriteria()> criteria) {
  criteria_ = std::move(criteria);
  RefreshFactors();
}

void TCodeDesignForm::SetCriteriaEditor(std::function<void(const TDesignCriteria&)> editor) {
  editor_ = std::move(editor);
  RefreshFactors();
}

void TCodeDesignForm::SetSituation(const QString& key) {
  const int at = situation_->findData(key);
  if (at >= 0) situation_->setCurrentIndex(at);
}

QString TCodeDesignForm::Situation() const { return situation_->currentData().toString(); }

QString TCodeDesignForm::FactorMessage() const { return factorMessage_->text(); }

void TCodeDesignForm::RefreshFactors() {
  const TDesignCriteria criteria = criteria_ ? criteria_() : TDesignCriteria{};
  std::vector<TFactorSetting> settings;
  try {
    settings = FactorSettingsOf(criteria);
  } catch (const std::exception& e) {
    factorMessage_->setText(tr("The partial factors of the design criteria do not read, %1; correct the line in "
                               "the criteria file or delete it.")
                                .arg(e.what()));
  }
  const TSituation& s = EditableSituation(Situation().toStdString());
  refreshing_ = true;
  const bool editable = static_cast<bool>(editor_);
  int r = 0;
  for (const TFactorRow& row : FactorRows(s, settings)) {
    // The items stay; only what they show changes, so that an edit's own
    // item is never replaced while its change is being signalled.
    auto cell = [&](int column, const QString& text, bool edit) {
      QTableWidgetItem* item = factors_->item(r, column);
      if (!item) {
        item = new QTableWidgetItem;
        if (column == 1 || column == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        factors_->setItem(r, column, item);
      }
      // Only what differs: the main window refreshes the table after every
      // change of the project, and an item that reports a change resets an
      // entry being typed into it.
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (edit) flags |= Qt::ItemIsEditable;
      if (item->flags() != flags) item->setFlags(flags);
      if (item->text() != text) item->setText(text);
      return item;
    };
    cell(0, QString("%1 (%2)").arg(Text(row.Symbol), Text(row.Name)), false);
    QTableWidgetItem* value = cell(1, Text(NumberText(row.Value, 12)), editable);
    // A value that differs from the standard's stands out.
    if (value->font().bold() != row.Edited) {
      QFont font = value->font();
      font.setBold(row.Edited);
      value->setFont(font);
      value->setToolTip(row.Edited ? tr("Set in the project's design criteria") : QString());
    }
    cell(2, Text(NumberText(row.Recommended, 12)), false);
    cell(3, Text(row.Clause), false);
    ++r;
  }
  refreshing_ = false;
  factors_->resizeColumnToContents(0);
  recommended_->setEnabled(editable);
}

void TCodeDesignForm::EditFactorText(int row, const QString& text) {
  if (!editor_ || row < 0 || row >= kFactorCount) return;
  const TDesignCriteria criteria = criteria_ ? criteria_() : TDesignCriteria{};
  const TFactorEdit edit = EditFactor(criteria, Situation().toStdString(), static_cast<TFactor>(row), text.toStdString());
  if (edit.Accepted) {
    factorMessage_->clear();
    if (!(edit.Criteria == criteria)) editor_(edit.Criteria);
  } else {
    factorMessage_->setText(Text(edit.Message) + ".");
  }
  // The value the criteria hold now: the one taken, or the one kept.
  RefreshFactors();
}

void TCodeDesignForm::RecommendedClick() {
  if (!editor_) return;
  const TDesignCriteria criteria = criteria_ ? criteria_() : TDesignCriteria{};
  const TDesignCriteria reset = RecommendedValues(criteria, Situation().toStdString());
  factorMessage_->clear();
  if (!(reset == criteria)) editor_(reset);
  RefreshFactors();
}

void TCodeDesignForm::SetApproach(const QString& key) {
  const int at = approach_->findData(key);
  if (at >= 0) approach_->setCurrentIndex(at);
}

void TCodeDesignForm::SetJobs(int jobs) { jobs_->setValue(jobs); }

bool TCodeDesignForm::Running() const { return runner_->Running(); }

QString TCodeDesignForm::WorkFolder() const { return work_ ? work_->path() : QString(); }

QString TCodeDesignForm::StatusText() const { return status_->text(); }

QString TCodeDesignForm::VerdictText() const { return verdict_->text(); }

QString TCodeDesignForm::PrintoutText() const { return printout_->toPlainText(); }

std::vector<std::string> TCodeDesignForm::PrintoutLines() const {
  std::vector<std::string> lines;
  if (resultsInput_.empty()) return lines;
  for (const QString& line : printout_->toPlainText().split('\n')) lines.push_back(line.toStdString());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void TCodeDesignForm::UpdateControls() {
  const bool running = Running();
  SetEnabledKeepingView({{approach_, !running}, {jobs_, !running}, {run_, !running}, {cancel_, running}},
                        running ? cancel_ : run_);
}

void TCodeDesignForm::RunClick() {
  if (Running()) return;
  table_->clear();
  table_->setRowCount(0);
  table_->setColumnCount(0);
  printout_->clear();
  verdict_->clear();

  work_ = std::make_unique<QTemporaryDir>();
  if (!work_->isValid()) {
    status_->setText(tr("No temporary folder can be made for the design runs. Free some disk space or set TMPDIR "
                        "to a writable folder, then run again."));
    work_.reset();
    emit StudyFinished(false);
    return;
  }
  // The project as it stands now, with its criteria, saved into the
  // temporary folder.
  const QString data = work_->filePath("design.rv5d");
  resultsInput_.clear();
  resultsTable_ = {};
  try {
    const bool modified = project_.Modified;
    const TDesignCriteria criteria = criteria_ ? criteria_() : TDesignCriteria{};
    runInput_ = DesignInputText(project_, criteria);
    SaveTextFile(data.toStdString(), project_.AnalysisText());
    project_.Modified = modified;
    SaveTextFile(DesignCriteriaPath(data.toStdString()), DesignCriteriaText(criteria));
  } catch (const std::exception& e) {
    status_->setText(tr("The project cannot be saved for the design runs: %1").arg(e.what()));
    work_.reset();
    emit StudyFinished(false);
    return;
  }
  QStringList args;
  args << "code" << "--approach" << approach_->currentData().toString() << "-j" << QString::number(jobs_->value())
       << "--csv" << work_->filePath("design.csv") << data;

  progress_->setRange(0, 0);
  status_->setText(tr("Running..."));
  runner_->Start({ToolCase(toolPath_, args, work_->path())}, 1);
  UpdateControls();
}

void TCodeDesignForm::CancelClick() {
  if (!Running()) return;
  status_->setText(tr("Cancelling..."));
  runner_->Cancel();
}

void TCodeDesignForm::Finished() {
  const TProcessOutcome& tool = runner_->Outcomes().front();
  progress_->setRange(0, 1);
  progress_->setValue(0);
  bool completed = false;
  if (runner_->Cancelled()) {
    status_->setText(tr("Cancelled."));
  } else if (!tool.Started) {
    status_->setText(tr("The design program cannot be started: %1. Reinstall the program so that ramvex-design "
                        "lies beside it.")
                         .arg(toolPath_));
  } else if (!tool.Ended() || (tool.ExitCode != kPassed && tool.ExitCode != kFailed)) {
    const QStringList lines = ErrorLines(tool.Errors, "ramvex-design: ");
    status_->setText(lines.isEmpty() ? tr("The design runs failed.") : lines.join('\n'));
  } else {
    try {
      std::ifstream in(work_->filePath("design.csv").toStdString(), std::ios::binary);
      if (!in) throw std::runtime_error("the design runs wrote no results");
      int units = project_.UnitSystem;
      resultsTable_ = ReadSituationCsv(in, units);
      ShowTable(resultsTable_);
      resultsInput_ = runInput_;
      const QString printout = QString::fromUtf8(tool.Output);
      printout_->setPlainText(printout);
      verdict_->setText(VerdictLine(printout));
      status_->setText(tr("Completed: %1 combinations.").arg(table_->rowCount()));
      progress_->setValue(1);
      completed = true;
    } catch (const std::exception& e) {
      status_->setText(tr("The results of the design runs cannot be read: %1").arg(e.what()));
    }
  }
  work_.reset();
  UpdateControls();
  emit StudyFinished(completed);
}

void TCodeDesignForm::ShowTable(const TTextTable& t) {
  table_->setColumnCount(static_cast<int>(t.Heading.size()));
  QStringList headers;
  for (size_t c = 0; c < t.Heading.size(); ++c) {
    QString h = Text(t.Heading[c]);
    if (c < t.Units.size() && !t.Units[c].empty()) h += "\n(" + Text(t.Units[c]) + ")";
    headers << h;
  }
  table_->setHorizontalHeaderLabels(headers);
  table_->setRowCount(static_cast<int>(t.Rows.size()));
  for (size_t r = 0; r < t.Rows.size(); ++r) {
    for (size_t c = 0; c < t.Rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Text(t.Rows[r][c]));
      item->setTextAlignment(c == 0 || c + 1 == t.Rows[r].size() ? Qt::AlignLeft | Qt::AlignVCenter
                                                                  : Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  table_->resizeColumnsToContents();
}

}  // namespace ramvex
