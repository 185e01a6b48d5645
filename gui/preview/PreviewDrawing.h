// The live preview's results drawn beside the section: for one problem,
// the deflected shape, the moment and the shear along the wall, each in a
// panel of its own on the section's depth scale, with its extreme marked and
// written, the tieback forces below, and the words "preview, not saved" in
// the heading.  A problem that stopped shows the engine's message instead,
// and a preview without results says why.
//
// Laid out first (LayoutPreview, plain numbers a test can check), then
// painted (DrawPreview), so that a window, a printer page and an image show
// the same.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "LivePreview.h"

class QPainter;

namespace ramvex {

// Depth (in the results' depth unit: feet or metres) to a y coordinate,
// shared with the section drawn beside the panels.
struct TDepthScale {
  double Depth0 = 0;  // the depth drawn at Y0
  double Y0 = 0;
  double PixelsPerUnit = 1;
  double Y(double depth) const { return Y0 + (depth - Depth0) * PixelsPerUnit; }
};

enum class TPreviewQuantity { Deflection, Moment, Shear };

struct TPreviewPanel {
  TPreviewQuantity Quantity = TPreviewQuantity::Deflection;
  QString Title;      // "Deflection (in)"
  QRectF Frame;       // the panel
  double Zero = 0;    // x of the value 0
  QPolygonF Line;     // the values along the wall
  QPointF Extreme;    // where the largest absolute value lies
  QString ExtremeText;  // "1.23 in at 12.5 ft"
};

struct TPreviewLayout {
  // "Preview, not saved", with the problem's name for a job of several.
  QString Heading;
  QRectF HeadingBox;
  std::vector<TPreviewPanel> Panels;
  // One line per tieback: "Tieback 1 at 5 ft: 12.3 kips".
  QStringList TiebackLines;
  QRectF TiebackBox;
  // In place of the panels: the engine's message for a problem that
  // stopped, or why the preview has no results.
  QString Message;
  QRectF MessageBox;
};

// The heading's words, for every kind of preview.
extern const char kPreviewHeading[];

// Lays out problem `problem` of the preview's results in `area`, the depth
// scale shared with the section.  Without results the layout holds only the
// heading and the message.
TPreviewLayout LayoutPreview(const TPreviewState& state, int problem, const QRectF& area, const TDepthScale& scale);

void DrawPreview(QPainter& painter, const TPreviewLayout& layout);

}  // namespace ramvex
