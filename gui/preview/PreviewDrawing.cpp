#include "PreviewDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ramvex {

const char kPreviewHeading[] = "Preview, not saved";

namespace {

constexpr double kHeadingHeight = 34;
constexpr double kGap = 8;
constexpr double kTiebackLineHeight = 14;

QString Number(double value) { return QString::fromStdString(NumberText(value, 3)); }

double NodeValue(const TNodeResult& n, TPreviewQuantity q) {
  switch (q) {
    case TPreviewQuantity::Deflection: return n.Deflection;
    case TPreviewQuantity::Moment: return n.Moment;
    case TPreviewQuantity::Shear: return n.Shear;
  }
  return 0;
}

QString Title(TPreviewQuantity q, const TSummaryUnits& u) {
  switch (q) {
    case TPreviewQuantity::Deflection: return QString("Deflection (%1)").arg(QString::fromStdString(u.Deflection));
    case TPreviewQuantity::Moment: return QString("Moment (%1)").arg(QString::fromStdString(u.Moment));
    case TPreviewQuantity::Shear: return QString("Shear (%1)").arg(QString::fromStdString(u.Shear));
  }
  return {};
}

QString UnitOf(TPreviewQuantity q, const TSummaryUnits& u) {
  switch (q) {
    case TPreviewQuantity::Deflection: return QString::fromStdString(u.Deflection);
    case TPreviewQuantity::Moment: return QString::fromStdString(u.Moment);
    case TPreviewQuantity::Shear: return QString::fromStdString(u.Shear);
  }
  return {};
}

TPreviewPanel LayoutPanel(const TProblemSummary& p, const TSummaryUnits& u, TPreviewQuantity q, const QRectF& frame,
                          const TDepthScale& scale) {
  TPreviewPanel panel;
  panel.Quantity = q;
  panel.Title = Title(q, u);
  panel.Frame = frame;
  double largest = 0;
  for (const TNodeResult& n : p.Nodes) {
    const double v = NodeValue(n, q);
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  }
  // Symmetric about zero, so that the sign reads at a glance.
  const double half = frame.width() / 2 - 4;
  const double perUnit = largest > 0 ? half / largest : 0;
  panel.Zero = frame.center().x();
  double extreme = -1;
  for (const TNodeResult& n : p.Nodes) {
    const double v = NodeValue(n, q);
    if (!std::isfinite(v)) continue;
    const QPointF point(panel.Zero + v * perUnit, scale.Y(n.Depth));
    panel.Line << point;
    if (std::fabs(v) > extreme) {
      extreme = std::fabs(v);
      panel.Extreme = point;
      panel.ExtremeText = QString("%1 %2 at %3 %4")
                              .arg(Number(v), UnitOf(q, u), Number(n.Depth), QString::fromStdString(u.Depth));
    }
  }
  return panel;
}

}  // namespace

TPreviewLayout LayoutPreview(const TPreviewState& state, int problem, const QRectF& area, const TDepthScale& scale) {
  TPreviewLayout layout;
  layout.Heading = kPreviewHeading;
  layout.HeadingBox = QRectF(area.left(), area.top(), area.width(), kHeadingHeight);
  const QRectF body(area.left(), area.top() + kHeadingHeight, area.width(), area.height() - kHeadingHeight);
  layout.MessageBox = body;

  switch (state.Status) {
    case TPreviewStatus::Off:
      layout.Message = "The live preview is off (Options menu).";
      return layout;
    case TPreviewStatus::Failed:
      layout.Message = QString::fromStdString(state.Message);
      return layout;
    case TPreviewStatus::Waiting:
    case TPreviewStatus::Running:
      if (state.Completed == 0) {
        layout.Message = "Analysing...";
        return layout;
      }
      break;
    case TPreviewStatus::Ready: break;
  }
  const std::vector<TProblemSummary>& problems = state.Summary.Problems;
  if (problems.empty()) {
    layout.Message = "The analysis gave no results.";
    return layout;
  }
  const TProblemSummary& p = problems[static_cast<size_t>(std::clamp(problem, 0, int(problems.size()) - 1))];
  if (problems.size() > 1) layout.Heading += QString(": %1").arg(QString::fromStdString(p.Name));
  if (!p.HasResults || p.Outcome == TOutcome::ErrorStop) {
    layout.Message = QString::fromStdString(p.Message.empty() ? std::string("The analysis stopped without results.")
                                                              : p.Message);
    return layout;
  }
  if (p.Outcome != TOutcome::Closed) {
    layout.Heading += QString(" (%1)").arg(QString::fromStdString(OutcomeText(p.Outcome)));
  }

  const TSummaryUnits& u = state.Summary.Labels;
  const double tiebackHeight = p.Tiebacks.empty() ? 0 : kGap + kTiebackLineHeight * double(p.Tiebacks.size());
  const double panelWidth = (body.width() - 2 * kGap) / 3;
  const QRectF panels(body.left(), body.top(), body.width(), std::max(0.0, body.height() - tiebackHeight));
  int k = 0;
  for (TPreviewQuantity q : {TPreviewQuantity::Deflection, TPreviewQuantity::Moment, TPreviewQuantity::Shear}) {
    const QRectF frame(panels.left() + k * (panelWidth + kGap), panels.top(), panelWidth, panels.height());
    layout.Panels.push_back(LayoutPanel(p, u, q, frame, scale));
    ++k;
  }
  for (const TTiebackForce& t : p.Tiebacks) {
    layout.TiebackLines << QString("Tieback %1 at %2 %3: %4 %5")
                               .arg(t.Number)
                               .arg(Number(t.Depth), QString::fromStdString(u.Depth), Number(t.Force),
                                    QString::fromStdString(u.TiebackForce));
  }
  layout.TiebackBox = QRectF(body.left(), panels.bottom() + kGap, body.width(), tiebackHeight - kGap);
  return layout;
}

void DrawPreview(QPainter& painter, const TPreviewLayout& layout) {
  painter.save();
  const QColor ink(30, 30, 30);
  painter.setPen(ink);
  QFont font = painter.font();
  QFont bold = font;
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(layout.HeadingBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, layout.Heading);
  painter.setFont(font);
  if (!layout.Message.isEmpty()) {
    painter.drawText(layout.MessageBox.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     layout.Message);
  }
  const QColor line(20, 70, 170);
  for (const TPreviewPanel& panel : layout.Panels) {
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel.Frame);
    painter.setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
    painter.drawLine(QPointF(panel.Zero, panel.Frame.top()), QPointF(panel.Zero, panel.Frame.bottom()));
    painter.setPen(ink);
    painter.drawText(panel.Frame.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignTop, panel.Title);
    painter.setPen(QPen(line, 1.5));
    painter.drawPolyline(panel.Line);
    if (!panel.ExtremeText.isEmpty()) {
      painter.setBrush(line);
      painter.drawEllipse(panel.Extreme, 3, 3);
      painter.setPen(ink);
      painter.drawText(panel.Frame.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                       panel.ExtremeText);
    }
  }
  painter.setPen(ink);
  double y = layout.TiebackBox.top();
  for (const QString& text : layout.TiebackLines) {
    painter.drawText(QRectF(layout.TiebackBox.left(), y, layout.TiebackBox.width(), kTiebackLineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    y += kTiebackLineHeight;
  }
  painter.restore();
}

}  // namespace ramvex
