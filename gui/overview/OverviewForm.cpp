#include "OverviewForm.h"

#include "ProgramData.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ramvex {

namespace {

constexpr char kCaption[] = "Project Overview";

TOverviewStyle ScreenStyle(const QWidget& w) {
  TOverviewStyle s;
  s.Font = w.font();
  return s;
}

}  // namespace

class TOverviewCanvas : public QWidget {
 public:
  explicit TOverviewCanvas(TOverviewForm& form) : QWidget(&form), form_(form) {
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (const TLivePreview* preview = form_.Preview(); preview && preview->Enabled()) {
      DrawOverviewAndPreview(p, rect(), form_.Overview(), preview->State(), form_.PreviewProblem(),
                             ScreenStyle(*this));
    } else {
      DrawOverview(p, rect(), form_.Overview(), ScreenStyle(*this));
    }
  }

 private:
  TOverviewForm& form_;
};

TOverviewForm::TOverviewForm(TProgramData& project, QWidget* parent) : QWidget(parent), project_(project) {
  setWindowTitle(QLatin1String(kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* buttons = new QHBoxLayout;
  Print = new QPushButton(QStringLiteral("&Print..."), this);
  Save = new QPushButton(QStringLiteral("Save To &Disk..."), this);
  for (QPushButton* b : {Print, Save}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  canvas_ = new TOverviewCanvas(*this);
  layout->addWidget(canvas_, 1);
  resize(820, 640);

  ChooseSaveFile = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save Overview"), QString(),
                                        QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg);;PDF page (*.pdf)"));
  };
  Inform = [this](const QString& text) {
    QMessageBox::information(this, QLatin1String(kCaption), text, QMessageBox::Ok);
  };
  connect(Print, &QPushButton::clicked, this, &TOverviewForm::PrintClick);
  connect(Save, &QPushButton::clicked, this, &TOverviewForm::SaveClick);
  overview_ = BuildOverview(project_);
}

QWidget* TOverviewForm::Canvas() const { return canvas_; }

bool TOverviewForm::Refresh() {
  TProjectOverview now = BuildOverview(project_);
  if (VerdictSource) now.Verdict = VerdictSource();
  if (now == overview_) return false;
  overview_ = std::move(now);
  ++redraws_;
  canvas_->update();
  return true;
}

TOverviewSplit TOverviewForm::CurrentSplit() const {
  if (preview_ && preview_->Enabled()) return SplitForPreview(canvas_->rect());
  return TOverviewSplit{canvas_->rect(), QRectF()};
}

TOverviewLayout TOverviewForm::CurrentLayout() const {
  const QFontMetrics m(canvas_->font());
  return LayoutOverview(overview_, CurrentSplit().Section, m.height());
}

TPreviewLayout TOverviewForm::CurrentPreviewLayout() const {
  const TOverviewSplit split = CurrentSplit();
  if (!preview_ || split.Preview.isEmpty()) return {};
  const TOverviewLayout section = CurrentLayout();
  return LayoutPreview(preview_->State(), PreviewProblem(), PreviewArea(split, section), PreviewScale(section));
}

int TOverviewForm::PreviewProblem() const { return ramvex::PreviewProblem(project_.StageCount, project_.CurrentStage); }

void TOverviewForm::SetPreview(const TLivePreview* preview) {
  if (preview_) disconnect(preview_, nullptr, this, nullptr);
  preview_ = preview;
  if (preview_) connect(preview_, &TLivePreview::Changed, canvas_, qOverload<>(&QWidget::update));
  canvas_->update();
}

bool TOverviewForm::PrintTo(QPrinter& printer, QString* error) {
  Refresh();
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("The printer could not be opened. The overview was not printed.");
    return false;
  }
  TOverviewStyle style;
  style.Font = QFont(QStringLiteral("Sans Serif"), 9);
  style.PixelScale = printer.resolution() / 96.0;
  DrawOverview(painter, painter.viewport(), overview_, style);
  painter.end();
  return true;
}

void TOverviewForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QLatin1String(kCaption));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QString error;
  if (!PrintTo(printer, &error) && Inform) Inform(error);
}

void TOverviewForm::SaveClick() {
  const QString path = ChooseSaveFile ? ChooseSaveFile() : QString();
  if (path.isEmpty()) return;
  Refresh();
  QString error;
  if (!SaveOverview(overview_, path, QSize(1600, 1200), &error) && Inform) {
    Inform(error + QStringLiteral("\nChoose another file or folder and save again."));
  }
}

}  // namespace ramvex
