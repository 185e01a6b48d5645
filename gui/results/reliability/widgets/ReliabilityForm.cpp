#include "ReliabilityForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "ProgramData.h"
#include "ProjectInputs.h"
#include "ScrollingForm.h"
#include "StudyGraphs.h"
#include "StudyTables.h"

namespace ramvex {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// How long a tool told to stop may take before it is killed: on closing
// the window, and after Cancel.
constexpr int kStopWaitMs = 1500;
constexpr int kCancelKillMs = 8000;
// Room for a value such as 1.2345e+09 in a column of the inputs table.
constexpr int kNumberColumnWidth = 90;

constexpr int kColumns = static_cast<int>(std::tuple_size_v<std::decay_t<decltype(InputColumns())>>);

void FillTable(QTableWidget& table, const TTextTable& t) {
  table.clear();
  table.setColumnCount(static_cast<int>(t.Heading.size()));
  QStringList headers;
  for (const std::string& h : t.Heading) headers << Text(h);
  table.setHorizontalHeaderLabels(headers);
  table.setRowCount(static_cast<int>(t.Rows.size()));
  for (size_t r = 0; r < t.Rows.size(); ++r) {
    for (size_t c = 0; c < t.Rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Text(t.Rows[r][c]));
      item->setTextAlignment(c == 0 || c + 1 == t.Heading.size() ? Qt::AlignLeft | Qt::AlignVCenter
                                                                   : Qt::AlignRight | Qt::AlignVCenter);
      table.setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  table.resizeColumnsToContents();
}

// Removes a study's folder without holding up the window: a study of
// thousands of samples leaves as many folders, and the disk may be slow.
void RemoveInBackground(std::unique_ptr<QTemporaryDir>& dir) {
  if (!dir) return;
  dir->setAutoRemove(false);
  std::thread([path = std::filesystem::path(dir->path().toStdString())] {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }).detach();
  dir.reset();
}

QString CancelledText() {
  return TReliabilityForm::tr("The study was cancelled; the results shown, if any, are those of the study before.");
}

QTableWidget* ResultsTable(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->hide();
  return t;
}

}  // namespace

std::string StudyInputText(TProgramData& project, const TDesignCriteria& criteria) {
  return project.AnalysisText() + "\n" + DesignCriteriaText(criteria);
}

// ----------------------------------------------------------------- graph

TStudyGraphView::TStudyGraphView(QWidget* parent) : QWidget(parent) { setMinimumSize(260, 200); }

void TStudyGraphView::SetPaint(std::function<void(QPainter&, const QRectF&)> paint) {
  paint_ = std::move(paint);
  update();
}

void TStudyGraphView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (paint_) paint_(p, QRectF(rect()));
}

// ---------------------------------------------------------------- window

TReliabilityForm::TReliabilityForm(TProgramData& project, QWidget* parent) : QWidget(parent), project_(project) {
  setWindowTitle(tr("Reliability Study"));
  toolPath_ = QCoreApplication::applicationDirPath() + "/ramvex-design";
  warn_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  chooseFile_ = [this](const QString& title, const QString& proposal) {
    return QFileDialog::getSaveFileName(this, title, proposal);
  };

  // The inputs.
  source_ = new QLabel(this);
  source_->setWordWrap(true);
  inputsTable_ = new QTableWidget(this);
  inputsTable_->setColumnCount(kColumns);
  QStringList headers;
  for (const TInputColumnInfo& c : InputColumns()) headers << tr(c.Title);
  inputsTable_->setHorizontalHeaderLabels(headers);
  inputsTable_->verticalHeader()->hide();
  inputsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  inputsTable_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Room for a few layers' parameters before it scrolls.
  inputsTable_->setMinimumHeight(TableHeightForRows(*inputsTable_, kInputRowsShown));
  defaultsButton_ = new QPushButton(tr("&Defaults"), this);
  defaultsButton_->setToolTip(tr("Vary every parameter of every layer with its default spread"));
  removeButton_ = new QPushButton(tr("Re&move Input"), this);
  // The wall's EI, the water tables and the surcharge are offered here: the
  // defaults vary the soil only, and a project without soil layers has none.
  addButton_ = new QPushButton(tr("Add &Input"), this);
  addMenu_ = new QMenu(addButton_);
  addButton_->setMenu(addMenu_);
  connect(addMenu_, &QMenu::aboutToShow, this, [this] {
    addMenu_->clear();
    const std::vector<TUncertainInput> offered = AddableInputs(project_, inputs_);
    if (offered.empty()) addMenu_->addAction(tr("(every input is in the study)"))->setEnabled(false);
    for (size_t k = 0; k < offered.size(); ++k) {
      addMenu_->addAction(Text(offered[k].Name()), this, [this, k] { AddInputClick(static_cast<int>(k)); });
    }
  });
  auto* inputButtons = new QHBoxLayout;
  inputButtons->addWidget(source_, 1);
  inputButtons->addWidget(addButton_);
  inputButtons->addWidget(removeButton_);
  inputButtons->addWidget(defaultsButton_);
  auto* inputsBox = new QGroupBox(tr("Uncertain inputs (in the units the project shows)"), this);
  auto* inputsLayout = new QVBoxLayout(inputsBox);
  inputsLayout->addWidget(inputsTable_);
  inputsLayout->addLayout(inputButtons);
  // The correlations between the inputs, a pair a row.
  correlationsTable_ = new QTableWidget(this);
  correlationsTable_->setColumnCount(static_cast<int>(CorrelationColumns().size()));
  QStringList correlationHeaders;
  for (const TCorrelationColumnInfo& c : CorrelationColumns()) correlationHeaders << tr(c.Title);
  correlationsTable_->setHorizontalHeaderLabels(correlationHeaders);
  correlationsTable_->verticalHeader()->hide();
  correlationsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  correlationsTable_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  correlationsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  correlationsTable_->setMinimumHeight(TableHeightForRows(*correlationsTable_, kCorrelationRowsShown));
  correlationsTable_->setToolTip(tr("Rank correlations between the inputs, between -1 and 1"));
  addCorrelation_ = new QPushButton(tr("&Add Correlation"), this);
  removeCorrelation_ = new QPushButton(tr("Remove Co&rrelation"), this);
  auto* correlationButtons = new QVBoxLayout;
  correlationButtons->addWidget(new QLabel(tr("Rank correlations:"), this));
  correlationButtons->addWidget(addCorrelation_);
  correlationButtons->addWidget(removeCorrelation_);
  correlationButtons->addStretch(1);
  auto* correlations = new QHBoxLayout;
  correlations->addWidget(correlationsTable_, 1);
  correlations->addLayout(correlationButtons);
  inputsLayout->addLayout(correlations);

  // The settings.
  samples_ = new QSpinBox(this);
  samples_->setRange(1, kMaxSamples);
  samples_->setValue(kDefaultStudySamples);
  seed_ = new QSpinBox(this);
  seed_->setRange(0, std::numeric_limits<int>::max());
  seed_->setValue(1);
  jobs_ = new QSpinBox(this);
  jobs_->setRange(1, 64);
  jobs_->setValue(std::max(1, QThread::idealThreadCount()));
  auto* settings = new QHBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("&Samples:"), samples_);
  auto* form2 = new QFormLayout;
  form2->addRow(tr("S&eed:"), seed_);
  auto* form3 = new QFormLayout;
  form3->addRow(tr("Runs at &once:"), jobs_);
  settings->addLayout(form);
  settings->addLayout(form2);
  settings->addLayout(form3);
  settings->addStretch(1);

  run_ = new QPushButton(tr("&Run"), this);
  cancel_ = new QPushButton(tr("&Cancel"), this);
  saveCsv_ = new QPushButton(tr("Save CS&V..."), this);
  savePrintout_ = new QPushButton(tr("Save &Printout..."), this);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(run_);
  buttons->addWidget(cancel_);
  buttons->addWidget(progress_, 1);
  buttons->addWidget(saveCsv_);
  buttons->addWidget(savePrintout_);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  messages_ = new QPlainTextEdit(this);
  messages_->setReadOnly(true);
  messages_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  messages_->setMaximumHeight(120);
  messages_->hide();

  // The results.
  outputsTable_ = ResultsTable(this);
  checksTable_ = ResultsTable(this);
  for (QTableWidget* t : {outputsTable_, checksTable_}) t->setMinimumHeight(TableHeightForRows(*t, kResultRowsShown));
  output_ = new QComboBox(this);
  histogram_ = new TStudyGraphView(this);
  cdf_ = new TStudyGraphView(this);
  tornado_ = new TStudyGraphView(this);
  auto* graphs = new QWidget(this);
  auto* graphsLayout = new QVBoxLayout(graphs);
  graphsLayout->setContentsMargins(0, 0, 0, 0);
  auto* choice = new QFormLayout;
  choice->addRow(tr("&Graphs of:"), output_);
  graphsLayout->addLayout(choice);
  auto* row = new QHBoxLayout;
  row->addWidget(histogram_);
  row->addWidget(cdf_);
  row->addWidget(tornado_);
  graphsLayout->addLayout(row, 1);
  auto* tables = new QSplitter(Qt::Horizontal, this);
  tables->addWidget(outputsTable_);
  tables->addWidget(checksTable_);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(inputsBox);
  split->addWidget(tables);
  split->addWidget(graphs);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 2);
  split->setStretchFactor(2, 3);
  // No part is dragged away to nothing; a window too short for them all
  // scrolls.
  split->setChildrenCollapsible(false);

  QVBoxLayout* layout = ScrollingContents(this);
  layout->addLayout(settings);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  layout->addWidget(messages_);
  layout->addWidget(split, 1);

  connect(inputsTable_, &QTableWidget::cellChanged, this, &TReliabilityForm::InputChanged);
  inputsTable_->installEventFilter(this);
  connect(defaultsButton_, &QPushButton::clicked, this, &TReliabilityForm::DefaultsClick);
  connect(removeButton_, &QPushButton::clicked, this, &TReliabilityForm::RemoveClick);
  connect(correlationsTable_, &QTableWidget::cellChanged, this, &TReliabilityForm::CorrelationChanged);
  connect(addCorrelation_, &QPushButton::clicked, this, &TReliabilityForm::AddCorrelationClick);
  connect(removeCorrelation_, &QPushButton::clicked, this, &TReliabilityForm::RemoveCorrelationClick);
  connect(run_, &QPushButton::clicked, this, &TReliabilityForm::RunClick);
  connect(cancel_, &QPushButton::clicked, this, &TReliabilityForm::CancelClick);
  connect(saveCsv_, &QPushButton::clicked, this, &TReliabilityForm::SaveCsvClick);
  connect(savePrintout_, &QPushButton::clicked, this, &TReliabilityForm::SavePrintoutClick);
  connect(output_, &QComboBox::currentIndexChanged, this, &TReliabilityForm::ShowGraphs);
  runner_ = std::make_unique<TProcessRunner>();
  runner_->SetStopWaits(kCancelKillMs, kStopWaitMs);
  connect(runner_.get(), &TProcessRunner::Progress, this, [this](int, int done, int total) { ShowProgress(done, total); });
  connect(runner_.get(), &TProcessRunner::Finished, this, &TReliabilityForm::Finished);
  resize(1100, 820);
  ShowInputs();
  UpdateControls();
}

TReliabilityForm::~TReliabilityForm() {
  // The tool stops its runs on SIGTERM; a window closed during a study
  // leaves nothing running, and its folder goes with the window.  The wait
  // is short: the program must not hang on a tool busy writing samples.
  // The collecting is stopped and waited for (one sample at most) before
  // anything it reads or tells goes; then the tool, then its folder, which
  // the tool may still write into.
  collection_.reset();
  runner_.reset();
  RemoveInBackground(work_);
}

void TReliabilityForm::SetCriteria(std::function<TDesignCriteria()> get,
                                   std::function<void(const TDesignCriteria&)> set) {
  criteria_ = std::move(get);
  setCriteria_ = std::move(set);
  ShowInputs();
}

void TReliabilityForm::SetSamples(int samples) { samples_->setValue(samples); }
void TReliabilityForm::SetSeed(int seed) { seed_->setValue(seed); }
void TReliabilityForm::SetJobs(int jobs) { jobs_->setValue(jobs); }

bool TReliabilityForm::Running() const { return (runner_ && runner_->Running()) || collection_; }
QString TReliabilityForm::WorkFolder() const { return work_ ? work_->path() : QString(); }
QString TReliabilityForm::StatusText() const { return status_->text(); }
QString TReliabilityForm::MessagesText() const { return messages_->toPlainText(); }
QString TReliabilityForm::SourceText() const { return source_->text(); }

int TReliabilityForm::ShownOutput() const { return results_ ? output_->currentData().toInt() : -1; }

// ---------------------------------------------------------------- inputs

void TReliabilityForm::ShowInputs() {
  TShownInputs shown;
  QString problem;
  try {
    shown = ShownInputs(criteria_(), project_);
  } catch (const std::exception& e) {
    // Vary lines written by hand that do not read: the defaults are shown,
    // and the first edit replaces those lines.
    problem = tr("The inputs of the criteria file do not read (%1); the defaults are shown and an edit replaces "
                 "them.")
                  .arg(Text(e.what()));
    try {
      shown = {DefaultInputs(project_), true};
    } catch (const std::exception&) {
      shown = {};
    }
  }
  source_->setText(!problem.isEmpty() ? problem
                   : shown.Inputs.Inputs.empty()
                       ? tr("The project has no soil layers whose values a study can vary: add the inputs with "
                            "Add Input.")
                   : shown.Defaults ? tr("The defaults of every layer: the project keeps no inputs of its own.")
                                      : tr("The project's inputs, kept with its design criteria."));
  if (shown.Inputs == inputs_ && shown.Defaults == defaults_ && inputsTable_->rowCount() == int(inputs_.Inputs.size())) {
    return;
  }
  const bool sameRows = shown.Inputs.Names() == inputs_.Names();
  inputs_ = shown.Inputs;
  defaults_ = shown.Defaults;
  FillInputs();
  // The columns are sized for a new set of inputs only: an entry must not
  // move the cells under the user's mouse.
  if (!sameRows) {
    inputsTable_->resizeColumnsToContents();
    for (const TInputColumnInfo& c : InputColumns()) {
      const int k = static_cast<int>(c.Column);
      if (c.Column != TInputColumn::Input) {
        inputsTable_->setColumnWidth(k, std::max(inputsTable_->columnWidth(k), kNumberColumnWidth));
      }
    }
  }
}

void TReliabilityForm::FillInputs() {
  filling_ = true;
  const QSignalBlocker block(inputsTable_);
  inputsTable_->setRowCount(static_cast<int>(inputs_.Inputs.size()));
  for (size_t r = 0; r < inputs_.Inputs.size(); ++r) {
    const TUncertainInput& input = inputs_.Inputs[r];
    const int row = static_cast<int>(r);
    for (const TInputColumnInfo& info : InputColumns()) {
      const int column = static_cast<int>(info.Column);
      if (info.Column == TInputColumn::Distribution) {
        auto* combo = qobject_cast<QComboBox*>(inputsTable_->cellWidget(row, column));
        if (!combo) {
          combo = new QComboBox;
          for (const TDistributionName& n : DistributionNames()) combo->addItem(QString::fromLatin1(n.Name));
          connect(combo, &QComboBox::activated, this, [this, combo] {
            // The row of the combo now, not when it was made.
            for (int k = 0; k < inputsTable_->rowCount(); ++k) {
              if (inputsTable_->cellWidget(k, static_cast<int>(TInputColumn::Distribution)) == combo) {
                EditCell(k, TInputColumn::Distribution, combo->currentText());
              }
            }
          });
          inputsTable_->setCellWidget(row, column, combo);
        }
        const QSignalBlocker b(combo);
        combo->setCurrentText(Text(InputCellText(input, info.Column)));
        combo->setEnabled(!Running());
        continue;
      }
      auto* item = new QTableWidgetItem(Text(InputCellText(input, info.Column)));
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (InputCellEditable(input, info.Column)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      if (info.Column != TInputColumn::Input) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!(flags & Qt::ItemIsEditable) && info.Column != TInputColumn::Input) item->setForeground(Qt::darkGray);
      inputsTable_->setItem(row, column, item);
    }
  }
  FillCorrelations();
  filling_ = false;
}

void TReliabilityForm::FillCorrelations() {
  const QSignalBlocker block(correlationsTable_);
  const QStringList names = [this] {
    QStringList n;
    for (const std::string& name : inputs_.Names()) n << Text(name);
    return n;
  }();
  correlationsTable_->setRowCount(static_cast<int>(inputs_.Correlations.size()));
  for (size_t r = 0; r < inputs_.Correlations.size(); ++r) {
    const int row = static_cast<int>(r);
    for (const TCorrelationColumnInfo& info : CorrelationColumns()) {
      const int column = static_cast<int>(info.Column);
      const QString text = Text(CorrelationCellText(inputs_, r, info.Column));
      if (info.Column == TCorrelationColumn::Rho) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        correlationsTable_->setItem(row, column, item);
        continue;
      }
      auto* combo = qobject_cast<QComboBox*>(correlationsTable_->cellWidget(row, column));
      if (!combo) {
        combo = new QComboBox;
        connect(combo, &QComboBox::activated, this, [this, combo, column] {
          // The row of the combo now, not when it was made.
          for (int k = 0; k < correlationsTable_->rowCount(); ++k) {
            if (correlationsTable_->cellWidget(k, column) == combo) {
              EditCorrelation(k, static_cast<TCorrelationColumn>(column), combo->currentText());
            }
          }
        });
        correlationsTable_->setCellWidget(row, column, combo);
      }
      const QSignalBlocker b(combo);
      combo->clear();
      combo->addItems(names);
      combo->setCurrentText(text);
      combo->setEnabled(!Running());
    }
  }
}

void TReliabilityForm::InputChanged(int row, int column) {
  if (filling_) return;
  const QTableWidgetItem* item = inputsTable_->item(row, column);
  if (!item) return;
  // Taken once the table's editor has let go of the cell: the entry may
  // refill the table or raise a message box.
  QMetaObject::invokeMethod(
      this, [this, row, column, text = item->text()] { EditCell(row, static_cast<TInputColumn>(column), text); },
      Qt::QueuedConnection);
}

bool TReliabilityForm::Apply(const std::function<std::string(TVaryFile&)>& edit) {
  if (Running()) return false;
  TVaryFile edited = inputs_;
  const std::string message = edit(edited);
  if (!message.empty()) {
    // The cells show the values kept.
    FillInputs();
    status_->setText(Text(message));
    if (warn_) warn_(Text(message));
    return false;
  }
  if (edited == inputs_) {
    FillInputs();
    return true;
  }
  inputs_ = std::move(edited);
  FillInputs();
  WriteInputs();
  return true;
}

bool TReliabilityForm::EditCell(int row, TInputColumn column, const QString& text) {
  if (row < 0 || row >= static_cast<int>(inputs_.Inputs.size())) return false;
  return Apply([&](TVaryFile& v) { return EditInputCell(v.Inputs[static_cast<size_t>(row)], column, text.toStdString()); });
}

void TReliabilityForm::CorrelationChanged(int row, int column) {
  const QTableWidgetItem* item = correlationsTable_->item(row, column);
  if (!item) return;
  // Taken once the table's editor has let go of the cell.
  QMetaObject::invokeMethod(
      this,
      [this, row, column, text = item->text()] { EditCorrelation(row, static_cast<TCorrelationColumn>(column), text); },
      Qt::QueuedConnection);
}

bool TReliabilityForm::EditCorrelation(int row, TCorrelationColumn column, const QString& text) {
  if (row < 0) return false;
  return Apply(
      [&](TVaryFile& v) { return EditCorrelationCell(v, static_cast<size_t>(row), column, text.toStdString()); });
}

bool TReliabilityForm::AddCorrelationClick() {
  if (!Apply(AddCorrelation)) return false;
  // Shown, not made current: a current cell would open its editor, and
  // the user's click into it would then add to the 0 instead of replacing it.
  correlationsTable_->scrollToBottom();
  return true;
}

bool TReliabilityForm::RemoveCorrelationClick() {
  const int row = correlationsTable_->currentRow();
  if (row < 0 || row >= static_cast<int>(inputs_.Correlations.size())) return false;
  std::string said;
  if (!Apply([&](TVaryFile& v) {
        said = RemoveCorrelation(v, static_cast<size_t>(row));
        return std::string();
      })) {
    return false;
  }
  status_->setText(Text(said));
  return true;
}

bool TReliabilityForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == inputsTable_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
    PasteCells(QGuiApplication::clipboard()->text());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TReliabilityForm::PasteCells(const QString& text) {
  const int row = inputsTable_->currentRow(), first = inputsTable_->currentColumn();
  if (row < 0 || first < 0 || text.isEmpty()) return false;
  // One step of the history for the whole paste.
  return Apply([&](TVaryFile& v) {
    return PasteInputCells(v, static_cast<size_t>(row), static_cast<TInputColumn>(first), text.toStdString());
  });
}

void TReliabilityForm::WriteInputs() {
  defaults_ = false;
  TDesignCriteria c = criteria_();
  SetCriteriaInputs(c, inputs_);
  if (setCriteria_) setCriteria_(c);
  ShowInputs();
}

void TReliabilityForm::DefaultsClick() {
  if (Running()) return;
  TDesignCriteria c = criteria_();
  SetCriteriaInputs(c, {});
  if (setCriteria_) setCriteria_(c);
  ShowInputs();
}

void TReliabilityForm::RemoveClick() {
  const int row = inputsTable_->currentRow();
  if (Running() || row < 0 || row >= static_cast<int>(inputs_.Inputs.size())) return;
  if (inputs_.Inputs.size() == 1) {
    const QString message = tr("A study needs at least one input: %1 is the last.")
                                .arg(Text(inputs_.Inputs[0].Name()));
    status_->setText(message);
    if (warn_) warn_(message);
    return;
  }
  const std::string said = RemoveInput(inputs_, static_cast<size_t>(row));
  FillInputs();
  WriteInputs();
  status_->setText(Text(said));
}

bool TReliabilityForm::AddInputClick(int k) {
  const std::vector<TUncertainInput> offered = AddableInputs(project_, inputs_);
  if (Running() || k < 0 || k >= static_cast<int>(offered.size())) return false;
  const std::string said = AddInput(inputs_, offered[static_cast<size_t>(k)]);
  FillInputs();
  WriteInputs();
  status_->setText(Text(said));
  return true;
}

// ------------------------------------------------------------------ run

void TReliabilityForm::UpdateControls() {
  const bool running = Running();
  std::vector<std::pair<QWidget*, bool>> enabled;
  for (QWidget* w : std::initializer_list<QWidget*>{samples_, seed_, jobs_, run_, defaultsButton_, removeButton_, addButton_,
                                                    addCorrelation_, removeCorrelation_}) {
    enabled.emplace_back(w, !running);
  }
  for (QTableWidget* t : {inputsTable_, correlationsTable_}) {
    t->setEditTriggers(running ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    for (int r = 0; r < t->rowCount(); ++r) {
      for (int c = 0; c < t->columnCount(); ++c) {
        if (QWidget* w = t->cellWidget(r, c)) enabled.emplace_back(w, !running);
      }
    }
  }
  enabled.emplace_back(cancel_, running);
  enabled.emplace_back(saveCsv_, !running && results_.has_value());
  enabled.emplace_back(savePrintout_, !running && results_.has_value());
  SetEnabledKeepingView(enabled, running ? cancel_ : run_);
}

void TReliabilityForm::Fail(const QString& status, const QString& messages) {
  status_->setText(status);
  messages_->setPlainText(messages);
  messages_->setVisible(!messages.isEmpty());
}

void TReliabilityForm::RunClick() {
  if (Running()) return;
  // The inputs as they stand now: the defaults follow the project.
  ShowInputs();
  Fail(QString());
  if (inputs_.Inputs.empty()) {
    Fail(tr("The project has no input to vary: give its layers their values first."));
    emit StudyFinished(false);
    return;
  }
  work_ = std::make_unique<QTemporaryDir>();
  if (!work_->isValid()) {
    Fail(tr("No temporary folder can be made for the study. Free some disk space or set TMPDIR to a writable "
            "folder, then run again."));
    work_.reset();
    emit StudyFinished(false);
    return;
  }
  // The project as it stands, with its criteria and so its inputs, saved
  // into the private folder under its own name.
  std::string name = std::filesystem::path(project_.DataFileName).filename().string();
  if (name.empty()) name = "project.rv5d";
  const QString data = work_->filePath(Text(name));
  try {
    const bool modified = project_.Modified;
    const TDesignCriteria criteria = criteria_();
    runInput_ = StudyInputText(project_, criteria);
    SaveTextFile(data.toStdString(), project_.AnalysisText());
    project_.Modified = modified;
    SaveTextFile(DesignCriteriaPath(data.toStdString()), DesignCriteriaText(criteria));
  } catch (const std::exception& e) {
    Fail(tr("The project cannot be saved for the study: %1").arg(Text(e.what())));
    work_.reset();
    emit StudyFinished(false);
    return;
  }
  // The samples are only run: the window reads them back itself, once.
  QStringList args;
  args << "reliability" << "--study" << work_->filePath("study") << "--run-only" << "--samples"
       << QString::number(samples_->value())
       << "--seed" << QString::number(seed_->value()) << "-j" << QString::number(jobs_->value()) << data;
  progress_->setRange(0, samples_->value());
  progress_->setValue(0);
  status_->setText(tr("Writing the samples..."));
  // A tool that fails to start ends the run before Start returns.
  runner_->Start({ToolCase(toolPath_, args, work_->path())}, 1);
  UpdateControls();
}

void TReliabilityForm::CancelClick() {
  if (!Running()) return;
  status_->setText(tr("Cancelling..."));
  if (collection_) {
    // Heard before the next sample is read.
    collectionCancelled_ = true;
    collection_->Stop();
    return;
  }
  // SIGTERM; a tool that does not answer is stopped the hard way after
  // kCancelKillMs, its folder going with the window's temporary folder.
  runner_->Cancel();
}

void TReliabilityForm::ShowProgress(int done, int total) {
  if (runner_->Cancelled()) return;
  progress_->setRange(0, total);
  progress_->setValue(done);
  status_->setText(tr("Running sample %1 of %2...").arg(done).arg(total));
}

void TReliabilityForm::Finished() {
  const TProcessOutcome& tool = runner_->Outcomes().front();
  // The tool's own words, without its progress lines.
  toolLines_ = ErrorLines(tool.Errors);
  const QStringList& lines = toolLines_;
  if (runner_->Cancelled()) {
    Fail(CancelledText());
  } else if (!tool.Started) {
    Fail(tr("The design program cannot be started: %1. Reinstall the program so that ramvex-design lies beside "
            "it.")
             .arg(toolPath_));
  } else if (!tool.Ended() || tool.ExitCode != 0) {
    Fail(!tool.Ended() ? tr("The study stopped: the design program ended abnormally. Its messages:")
                       : tr("The study failed (exit status %1). The design program's messages:").arg(tool.ExitCode),
         lines.isEmpty() ? QString::fromUtf8(tool.Output) : lines.join('\n'));
  } else {
    StartCollecting();
    return;
  }
  EndStudy(false);
}

void TReliabilityForm::StartCollecting() {
  progress_->setRange(0, samples_->value());
  progress_->setValue(0);
  status_->setText(tr("Collecting the results..."));
  collectionCancelled_ = false;
  const int tag = ++collectionTag_;
  // The news comes on the collecting thread and is only queued for this
  // one: the collection is stopped and waited for before the window goes,
  // and news still queued then goes with it.
  collection_ = std::make_unique<TStudyCollection>(work_->filePath("study").toStdString(), [this, tag] {
    QMetaObject::invokeMethod(this, [this, tag] { CollectionNews(tag); }, Qt::QueuedConnection);
  });
  UpdateControls();
}

void TReliabilityForm::CollectionNews(int tag) {
  if (!collection_ || tag != collectionTag_) return;
  const TStudyCollection::TState state = collection_->Poll();
  if (!state.Ended) {
    if (!collectionCancelled_ && state.Samples > 0) {
      progress_->setRange(0, state.Samples);
      progress_->setValue(state.Read);
      status_->setText(tr("Collecting the results: %1 of %2 samples read...").arg(state.Read).arg(state.Samples));
    }
    return;
  }
  TCollectionOutcome outcome = collection_->TakeOutcome();
  collection_.reset();
  Collected(std::move(outcome));
}

void TReliabilityForm::Collected(TCollectionOutcome outcome) {
  bool completed = false;
  // A Cancel is honoured even when the last sample was read before it was
  // heard: the user was told the study stops.
  if (collectionCancelled_ || outcome.Stopped) {
    Fail(CancelledText());
  } else if (!outcome.Results) {
    Fail(tr("The study's results cannot be read: %1").arg(Text(outcome.Error)), toolLines_.join('\n'));
  } else {
    results_ = std::move(outcome.Results);
    resultsInput_ = runInput_;
    ShowResults();
    const int n = static_cast<int>(results_->Samples.size());
    status_->setText(tr("Completed: %1 samples, %2 closed.").arg(n).arg(results_->Closed));
    messages_->setPlainText(toolLines_.join('\n'));
    messages_->setVisible(!toolLines_.isEmpty());
    completed = true;
  }
  EndStudy(completed);
}

void TReliabilityForm::EndStudy(bool completed) {
  progress_->setRange(0, 1);
  progress_->setValue(completed ? 1 : 0);
  RemoveInBackground(work_);
  UpdateControls();
  emit StudyFinished(completed);
}

// --------------------------------------------------------------- results

void TReliabilityForm::ShowResults() {
  FillTable(*outputsTable_, StudyOutputsTable(*results_));
  FillTable(*checksTable_, StudyChecksTable(*results_));
  const QSignalBlocker block(output_);
  output_->clear();
  for (size_t k = 0; k < results_->Outputs.size(); ++k) {
    output_->addItem(Text(OutputLabel(results_->Outputs[k])), static_cast<int>(k));
  }
  const int governing = GoverningOutput(*results_);
  output_->setCurrentIndex(std::max(0, governing));
  ShowGraphs();
}

void TReliabilityForm::ShowGraphs() {
  const int k = ShownOutput();
  if (!results_ || k < 0 || k >= static_cast<int>(results_->Outputs.size())) {
    for (TStudyGraphView* v : {histogram_, cdf_, tornado_}) v->SetPaint(nullptr);
    return;
  }
  const size_t at = static_cast<size_t>(k);
  histogram_->SetPaint([g = HistogramGraphOf(*results_, at)](QPainter& p, const QRectF& r) { draw(p, r, g); });
  cdf_->SetPaint([g = CdfGraphOf(*results_, at)](QPainter& p, const QRectF& r) { draw(p, r, g); });
  tornado_->SetPaint([g = TornadoGraphOf(*results_, at)](QPainter& p, const QRectF& r) { draw(p, r, g); });
}

bool TReliabilityForm::SaveText(const QString& title, const QString& proposal, const QString& what,
                                void (*write)(std::ostream&, const TStudyResults&)) {
  if (!results_ || !chooseFile_) return false;
  const QString path = chooseFile_(title, proposal);
  if (path.isEmpty()) return false;
  std::ostringstream text;
  write(text, *results_);
  try {
    SaveTextFile(path.toStdString(), text.str());
  } catch (const std::exception& e) {
    Fail(tr("%1 cannot be written: %2").arg(what, Text(e.what())));
    return false;
  }
  status_->setText(tr("Written: %1").arg(path));
  return true;
}

bool TReliabilityForm::SaveCsvClick() {
  return SaveText(tr("Save the Study's Samples"), tr("reliability-study.csv"), tr("The CSV file"), WriteStudyCsv);
}

bool TReliabilityForm::SavePrintoutClick() {
  return SaveText(tr("Save the Study's Printout"), tr("reliability-study.txt"), tr("The printout"),
                  WriteStudyReport);
}

}  // namespace ramvex
