// The project overview window: the drawing of OverviewDrawing for the
// current project, rebuilt whenever the main window says the project may
// have changed and repainted only when what it shows did change.  Print and
// Save To Disk paint the same drawing on a printer or into a file.
#pragma once

#include <QWidget>
#include <functional>

#include "OverviewDrawing.h"
#include "OverviewPreview.h"
#include "ProjectOverview.h"

class QPrinter;
class QPushButton;

namespace ramvex {

class TProgramData;

class TOverviewForm : public QWidget {
  Q_OBJECT

 public:
  // The project must outlive the window (the main window closes its child
  // windows before it replaces the project).
  explicit TOverviewForm(TProgramData& project, QWidget* parent = nullptr);

  // Reads the project again; repaints and returns true when what the
  // overview shows changed (the section; the preview repaints on its own).
  bool Refresh();
  const TProjectOverview& Overview() const { return overview_; }
  // The layout as the window paints it now.
  TOverviewLayout CurrentLayout() const;
  QWidget* Canvas() const;
  // How many times the drawing was rebuilt for a change.
  int Redraws() const { return redraws_; }

  // The live preview whose results stand beside the section; null for the
  // section alone.  The preview must outlive the window.
  void SetPreview(const TLivePreview* preview);
  const TLivePreview* Preview() const { return preview_; }
  // Where the section and the preview stand in the window now.
  TOverviewSplit CurrentSplit() const;
  // The preview's panels as the window paints them now.
  TPreviewLayout CurrentPreviewLayout() const;
  // The problem of the preview's results shown: the current stage's.
  int PreviewProblem() const;

  // Draws the overview on one landscape page; false, with the reason in
  // error, when the printer cannot be opened.
  bool PrintTo(QPrinter& printer, QString* error = nullptr);
  void PrintClick();
  void SaveClick();

  // The verdict of the program's last run, read on every Refresh; it must
  // be quick (the program works it out once per run and criteria).  None
  // shows no verdict.
  std::function<TOverviewVerdict()> VerdictSource;

  // The file chosen for Save To Disk, empty on cancel; replaceable so that
  // the command runs without a user.
  std::function<QString()> ChooseSaveFile;
  std::function<void(const QString&)> Inform;

  QPushButton* Print = nullptr;
  QPushButton* Save = nullptr;

 private:
  TProgramData& project_;
  TProjectOverview overview_;
  const TLivePreview* preview_ = nullptr;
  class TOverviewCanvas* canvas_ = nullptr;
  int redraws_ = 0;
};

}  // namespace ramvex
