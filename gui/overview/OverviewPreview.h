// The overview with the live preview beside the section: the frame is
// split, the cross-section on the left and the preview's deflection, moment
// and shear panels on the right, drawn on the section's own depth scale so
// that a value stands level with the depth it belongs to.
#pragma once

#include <QRect>
#include <QRectF>

#include "LivePreview.h"
#include "OverviewDrawing.h"
#include "PreviewDrawing.h"

class QPainter;

namespace ramvex {

struct TOverviewSplit {
  QRect Section;
  // Empty when the frame is too narrow for both: the section alone.
  QRectF Preview;
};

// The preview takes about a third of the frame's width (300 to 560
// pixels), when the frame is wide enough for the section and three
// readable panels.
TOverviewSplit SplitForPreview(const QRect& frame);

// The preview's area and depth scale beside a laid-out section.
QRectF PreviewArea(const TOverviewSplit& split, const TOverviewLayout& section);
TDepthScale PreviewScale(const TOverviewLayout& section);

// The problem the preview shows for a project: its current stage.
int PreviewProblem(int stageCount, int currentStage);

// Paints the section and, when there is room, the preview beside it.
void DrawOverviewAndPreview(QPainter& painter, const QRect& frame, const TProjectOverview& overview,
                            const TPreviewState& preview, int problem, const TOverviewStyle& style = {});

}  // namespace ramvex
