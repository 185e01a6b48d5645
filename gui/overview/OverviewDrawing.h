// The drawing of the project overview, in two steps: LayoutOverview places
// every item of the cross-section in device coordinates for a frame (plain
// numbers a test checks without a display), DrawOverview paints that layout
// on any device: the window, a printer, an image, an SVG or a PDF file.
//
// Depth d (display length unit, from the top of the wall) lies at
// y = Top + Scale * d everywhere in the picture, and horizontal distances in
// the soil use the same Scale, so that tieback angles and surcharge
// distances are true.  Labels stand in two columns beside the section
// (retained side left, excavation side right), stacked so that none
// overlaps another, each joined to what it names by a leader.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "ProjectOverview.h"

class QPainter;

namespace ramvex {

enum class TOverviewLabelKind {
  Title, Layer, Water, Excavation, Surcharge, Tieback, Load, Spring, Restraint, Wall, Stage, Verdict
};

struct TOverviewLabel {
  TOverviewLabelKind Kind = TOverviewLabelKind::Title;
  // Lines of text, the first one bold for a layer's name.
  QStringList Lines;
  QRectF Box;
  // Where its leader ends on the drawing; a null point for no leader.
  QPointF Target;
  bool Leader = false;
  // Bold; in the load colour (a failed check); greyed (out of date).
  bool Strong = false;
  bool Alarm = false;
  bool Faint = false;
};

struct TOverviewBand {
  int Layer = 0;  // row of the layer table
  int Type = 0;
  QRectF Retained;
  // Below the excavation level; empty when the layer lies above it.
  QRectF Excavation;
};

struct TOverviewExcavationLine {
  int Stage = 1;
  QLineF Line;
  bool Current = true;
};

struct TOverviewAnchor {
  QLineF Free;  // from the wall head into the soil, at the tieback angle
  QLineF Bond;  // the grouted end beyond the free length
};

struct TOverviewArrow {
  QLineF Shaft;  // P2 is the tip
};

struct TOverviewLayout {
  bool Empty = true;
  QRect Frame;
  // The cross-section between the label columns.
  QRectF Section;
  double Top = 0;    // y of depth 0
  double Scale = 0;  // pixels per display length unit
  double Depth = 0;  // depth shown, from 0 to the section's bottom
  double WallX = 0;  // the wall's axis
  double Y(double depth) const { return Top + Scale * depth; }

  QRectF Wall;
  bool SpacedPiles = false;
  std::vector<TOverviewBand> Bands;
  // Layer boundaries: the retained part, and the excavation part when the
  // boundary lies below the excavation level.
  std::vector<QLineF> Boundaries;
  // The level retained ground: all of it, or its part beyond a slope.
  QLineF RetainedGround;
  QLineF Backfill;  // the sloping backfill; null when level
  bool HasWaterRetained = false;
  bool HasWaterExcavation = false;
  QLineF WaterRetained;
  QLineF WaterExcavation;
  std::vector<TOverviewExcavationLine> Excavations;
  std::vector<TOverviewAnchor> Anchors;
  std::vector<TOverviewArrow> SurchargeArrows;
  std::vector<QLineF> SurchargeBars;  // the loaded length of uniform and strip loads
  std::vector<TOverviewArrow> LoadArrows;
  std::vector<QPolygonF> Springs;
  std::vector<QPolygonF> Restraints;
  // Dimension lines: wall length and current excavation depth.
  QLineF LengthDimension;
  QLineF ExcavationDimension;
  // Top view of spaced piles: circles of diameter Wp at spacing Wa.
  std::vector<QRectF> TopView;
  QLineF ScaleBar;
  // The verdict of the last run across the foot of the frame (its labels
  // are among Labels); empty when the overview shows none.
  QRectF VerdictArea;
  std::vector<TOverviewLabel> Labels;
};

// The layout of an overview in frame; lineHeight is the height of a text
// line in device pixels.  Empty when the frame or the wall has no size.
TOverviewLayout LayoutOverview(const TProjectOverview& overview, const QRect& frame, int lineHeight = 16);

// The texts of the labels, in the project's units, soil names from the soil
// type rows.
QString LayerLabelName(const TOverviewLayer& layer);
QString LayerLabelValues(const TOverviewLayer& layer, int unitSystem);
// The length of the scale bar: 1, 2 or 5 times a power of ten, the longest
// such length not beyond limit.
double ScaleBarLength(double limit);

struct TOverviewStyle {
  QColor Background = Qt::white;
  QColor Ink = Qt::black;
  QColor Water = QColor(30, 90, 200);
  QColor Load = QColor(190, 30, 30);
  QColor Anchor = QColor(20, 120, 40);
  QFont Font;
  // Device pixels per screen pixel: pen widths and fixed sizes scale with it.
  double PixelScale = 1;
};

// Fill colour of a soil type's band.
QColor SoilColour(int type);

// Paints the overview into frame.
void DrawOverview(QPainter& painter, const QRect& frame, const TProjectOverview& overview,
                  const TOverviewStyle& style = {});

// Writes the overview to a file by its extension: .png, .svg or .pdf (any
// other is taken as PNG).  size is the picture's size in pixels for PNG and
// SVG; the PDF is an A4 landscape page.  False, with the reason in error,
// when the file cannot be written.
bool SaveOverview(const TProjectOverview& overview, const QString& path, QSize size, QString* error = nullptr);

}  // namespace ramvex
