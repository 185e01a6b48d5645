#include "OverviewPreview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ramvex {

namespace {

constexpr int kNarrowest = 720;
// Room above the depth of the wall's top for the preview's heading.
constexpr double kHeadingRoom = 40;

}  // namespace

TOverviewSplit SplitForPreview(const QRect& frame) {
  TOverviewSplit split;
  if (frame.width() < kNarrowest) {
    split.Section = frame;
    return split;
  }
  // About a third of the frame: the section keeps room for its labels.
  const int previewWidth = std::clamp(frame.width() * 9 / 25, 300, 560);
  split.Section = QRect(frame.left(), frame.top(), frame.width() - previewWidth, frame.height());
  split.Preview = QRectF(frame.left() + frame.width() - previewWidth, frame.top(), previewWidth, frame.height());
  return split;
}

QRectF PreviewArea(const TOverviewSplit& split, const TOverviewLayout& section) {
  if (split.Preview.isEmpty() || section.Empty) return split.Preview;
  const double top = std::max(split.Preview.top(), section.Top - kHeadingRoom);
  return QRectF(split.Preview.left() + 8, top, split.Preview.width() - 16, split.Preview.bottom() - top - 8);
}

TDepthScale PreviewScale(const TOverviewLayout& section) { return TDepthScale{0, section.Top, section.Scale}; }

int PreviewProblem(int stageCount, int currentStage) { return stageCount > 1 ? std::max(currentStage - 1, 0) : 0; }

void DrawOverviewAndPreview(QPainter& painter, const QRect& frame, const TProjectOverview& overview,
                            const TPreviewState& preview, int problem, const TOverviewStyle& style) {
  const TOverviewSplit split = SplitForPreview(frame);
  if (split.Preview.isEmpty()) {
    DrawOverview(painter, frame, overview, style);
    return;
  }
  painter.fillRect(frame, style.Background);
  DrawOverview(painter, split.Section, overview, style);
  painter.save();
  painter.setFont(style.Font);
  // The line height DrawOverview lays the section out with.
  const QFontMetricsF metrics(painter.font(), painter.device());
  const TOverviewLayout section =
      LayoutOverview(overview, split.Section, static_cast<int>(std::ceil(metrics.height())));
  DrawPreview(painter, LayoutPreview(preview, problem, PreviewArea(split, section), PreviewScale(section)));
  painter.restore();
}

}  // namespace ramvex
