#include "OverviewDrawing.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "DefinedTables.h"
#include "NumberText.h"
#include "SoilTypes.h"
#include "Units.h"

namespace ramvex {

namespace {

// Fractions of the frame width: each label column, and the retained side's
// share of the section (it carries the anchors and surcharges).
constexpr double kColumnWidth = 0.3;
constexpr double kRetainedShare = 0.5;
// Layers usually end below the wall; the section shows soil at most this
// far beyond the toe, so that a layer "to great depth" does not shrink the
// wall.
constexpr double kSoilBeyondToe = 1.25;
// Heights in text lines: the title, the surcharge band above the wall top,
// the scale-bar band below the section.
constexpr double kTitleLines = 1;
constexpr double kSurchargeLines = 3;
constexpr double kScaleLines = 2;
// Sizes in text lines.
constexpr double kWallThickness = 0.35;
constexpr double kBondLength = 2;
constexpr double kLoadArrow = 3;
constexpr double kSpringLength = 2.5;
constexpr double kArrowSpacing = 1.5;
// The most a sloping backfill rises or falls on the section: below the
// surcharge bars, which stand 1.6 and 2.4 lines above the wall top.
constexpr double kSlopeRise = 1.2;
// The verdict's checks stand in columns at least this many lines wide,
// in at most so many rows; the rest are counted in the last cell.
constexpr double kCheckColumnLines = 17;
constexpr int kMostCheckRows = 4;

QString Num(double v) { return QString::fromStdString(FormatGeneral(static_cast<long double>(v), 6)); }
QString U(const char* unitString, int system) { return QString::fromStdString(RenderUnits(unitString, system)); }

QString Length(double v, int system) { return Num(v) + QLatin1Char(' ') + U("L2", system); }

// Places the labels of one column top to bottom in the order of their
// targets, each as near its target as the one above allows, then pushes
// the column up from the bottom when it runs out of room.
void Stack(std::vector<TOverviewLabel>& labels, double left, double width, double top, double bottom,
           double lineHeight) {
  std::stable_sort(labels.begin(), labels.end(),
                   [](const TOverviewLabel& a, const TOverviewLabel& b) { return a.Target.y() < b.Target.y(); });
  const double gap = lineHeight * 0.25;
  double next = top;
  for (TOverviewLabel& l : labels) {
    const double h = lineHeight * static_cast<double>(l.Lines.size());
    const double y = std::max(next, l.Target.y() - lineHeight / 2);
    l.Box = QRectF(left, y, width, h);
    next = y + h + gap;
  }
  double limit = bottom;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    if (it->Box.bottom() > limit) it->Box.moveBottom(limit);
    limit = it->Box.top() - gap;
  }
  for (TOverviewLabel& l : labels) {
    if (l.Box.top() < top) l.Box.moveTop(top);
  }
}

TOverviewLabel Label(TOverviewLabelKind kind, QStringList lines, QPointF target) {
  TOverviewLabel l;
  l.Kind = kind;
  l.Lines = std::move(lines);
  l.Target = target;
  l.Leader = true;
  return l;
}

QPolygonF Arrow(const QLineF& shaft, double head) {
  // The shaft and the two strokes of its head as one open path.
  const QLineF back(shaft.p2(), shaft.p1());
  QLineF a = back;
  a.setLength(head);
  QLineF b = a;
  a.setAngle(back.angle() + 25);
  b.setAngle(back.angle() - 25);
  return QPolygonF({shaft.p1(), shaft.p2(), a.p2(), shaft.p2(), b.p2()});
}

// The verdict's heading and checks, from top down, across width.
std::vector<TOverviewLabel> VerdictLabels(const TOverviewVerdict& v, double left, double top, double width,
                                          double lineHeight) {
  std::vector<TOverviewLabel> out;
  if (v.Results == TRunResultsState::Unknown || width <= 0) return out;
  const bool faint = v.Results == TRunResultsState::OutOfDate;
  TOverviewLabel heading;
  heading.Kind = TOverviewLabelKind::Verdict;
  heading.Lines = {VerdictHeading(v)};
  heading.Box = QRectF(left, top, width, lineHeight);
  heading.Strong = true;
  heading.Alarm = v.Results == TRunResultsState::Current && !v.Pass();
  heading.Faint = faint;
  out.push_back(heading);
  if (v.Results == TRunResultsState::None || v.Checks.empty()) return out;
  const int count = static_cast<int>(v.Checks.size());
  const int columns = std::max(1, static_cast<int>(width / (kCheckColumnLines * lineHeight)));
  const int rows = std::min(kMostCheckRows, (count + columns - 1) / columns);
  const double cell = width / columns;
  const int cells = rows * columns;
  for (int i = 0; i < count && i < cells; ++i) {
    // Down each column first: the checks read in their order.
    TOverviewLabel l;
    l.Kind = TOverviewLabelKind::Verdict;
    const bool last = i == cells - 1 && count > cells;
    l.Lines = {last ? QStringLiteral("... %1 more checks in the Results Summary").arg(count - cells + 1)
                    : VerdictCheckText(v.Checks[static_cast<size_t>(i)])};
    l.Box = QRectF(left + (i / rows) * cell, top + (1 + i % rows) * lineHeight, cell - lineHeight / 2, lineHeight);
    l.Alarm = !last && v.Checks[static_cast<size_t>(i)].State == TCheckState::Fail && !faint;
    l.Faint = faint;
    out.push_back(l);
  }
  return out;
}

}  // namespace

QString LayerLabelName(const TOverviewLayer& layer) {
  const TSoilTypeRow* row = SoilTypeRow(layer.Type);
  return row ? QString::fromUtf8(row->ProfileName) : QStringLiteral("Soil type %1").arg(layer.Type);
}

QString LayerLabelValues(const TOverviewLayer& layer, int system) {
  const QString gamma = QStringLiteral("\u03b3 = ") + Num(layer.UnitWeight) + QLatin1Char(' ') + U("F/L2^3", system);
  const TSoilTypeRow* row = SoilTypeRow(layer.Type);
  if (!row) return gamma;
  const QString phi = QStringLiteral("\u03c6 = ") + Num(layer.Strength) + QStringLiteral("\u00b0");
  switch (row->Strength) {
    case TSoilStrength::Cohesion:
      return gamma + QStringLiteral(", c = ") + Num(layer.Strength) + QLatin1Char(' ') + U("F/L2^2", system);
    case TSoilStrength::Friction: return gamma + QStringLiteral(", ") + phi;
    case TSoilStrength::FrictionAndCohesion:
      return gamma + QStringLiteral(", ") + phi + QStringLiteral(", c = ") + Num(layer.Cohesion) + QLatin1Char(' ') +
             U("F/L2^2", system);
    case TSoilStrength::CompressiveStrength:
      return gamma + QStringLiteral(", qu = ") + Num(layer.Strength) + QLatin1Char(' ') + U("F/L^2", system);
  }
  return gamma;
}

double ScaleBarLength(double limit) {
  if (!(limit > 0) || !std::isfinite(limit)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0, 1.0}) {
    if (m * power <= limit) return m * power;
  }
  return power;
}

TOverviewLayout LayoutOverview(const TProjectOverview& o, const QRect& frame, int lineHeight) {
  TOverviewLayout lay;
  lay.Frame = frame;
  const double lh = std::max(1, lineHeight);
  const double margin = lh / 2;
  const double left = frame.left();
  const double right = frame.left() + frame.width();
  const double top = frame.top();
  const double bottom = frame.top() + frame.height();
  const double column = kColumnWidth * frame.width();
  const int units = o.UnitSystem;

  TOverviewLabel title;
  title.Kind = TOverviewLabelKind::Title;
  title.Lines = {o.Title};
  title.Box = QRectF(left + margin, top + margin, frame.width() - 2 * margin, lh);
  lay.Labels.push_back(title);

  // The verdict of the last run across the foot of the frame; the section
  // and its label columns end above it.
  std::vector<TOverviewLabel> verdict = VerdictLabels(o.Verdict, left + margin, 0, frame.width() - 2 * margin, lh);
  double verdictHeight = 0;
  for (const TOverviewLabel& l : verdict) verdictHeight = std::max(verdictHeight, l.Box.bottom());
  const double foot = bottom - margin - verdictHeight;
  for (TOverviewLabel& l : verdict) {
    l.Box.translate(0, foot);
    lay.VerdictArea |= l.Box;
    lay.Labels.push_back(l);
  }
  const double aboveVerdict = verdictHeight > 0 ? foot - lh / 4 : bottom - margin;

  lay.Section = QRectF(QPointF(left + margin + column + margin, top + margin + kTitleLines * lh),
                       QPointF(right - margin - column - margin, aboveVerdict - kScaleLines * lh));
  lay.Top = lay.Section.top() + kSurchargeLines * lh;

  // The depth shown: the wall, every excavation level and the soil to a
  // little below the toe.
  double depth = std::max(o.WallLength, o.Excavation);
  for (const TOverviewStage& s : o.Stages) depth = std::max(depth, s.Excavation);
  double soil = 0;
  for (const TOverviewLayer& l : o.Layers) soil = std::max(soil, l.Bottom);
  depth = std::max(depth, std::min(soil, kSoilBeyondToe * o.WallLength));
  const double room = lay.Section.bottom() - lay.Top;
  if (!(o.WallLength > 0) || !std::isfinite(depth) || room <= 0 || lay.Section.width() <= 0) return lay;
  lay.Empty = false;
  lay.Depth = depth;
  lay.Scale = room / depth;
  const double sl = lay.Section.left();
  const double sr = lay.Section.right();
  lay.WallX = sl + kRetainedShare * lay.Section.width();
  const double wx = lay.WallX;
  const double t = kWallThickness * lh;
  const double face = wx - t / 2;  // the retained face
  const double back = wx + t / 2;  // the excavation face
  const double shown = depth;
  auto clampDepth = [shown](double d) { return std::clamp(d, 0.0, shown); };
  const double h = std::clamp(o.Excavation, 0.0, shown);

  lay.SpacedPiles = o.SpacedPiles();
  lay.Wall = QRectF(face, lay.Top, t, o.WallLength * lay.Scale);

  std::vector<TOverviewLabel> leftLabels, rightLabels;

  // The wall and its stiffness.
  {
    QStringList lines;
    if (lay.SpacedPiles) {
      lines << QStringLiteral("Soldier piles, L = ") + Length(o.WallLength, units)
            << QStringLiteral("Wp = ") + Num(o.PYWidth) + QLatin1Char(' ') + U("L", units) + QStringLiteral(" at Wa = ") +
                   Num(o.ActiveWidth) + QLatin1Char(' ') + U("L", units);
    } else {
      lines << QStringLiteral("Sheet-pile wall, L = ") + Length(o.WallLength, units);
    }
    const QString ei = U("F-L^2", units);
    for (size_t i = 0; i < o.Stiffness.size() && i < 3; ++i) {
      const TOverviewStiffness& s = o.Stiffness[i];
      QString line = QStringLiteral("EI = ") + Num(s.EI) + QLatin1Char(' ') + ei;
      if (o.Stiffness.size() > 1) line += QStringLiteral(" (") + Num(s.From) + QStringLiteral(" to ") + Length(s.To, units) + QLatin1Char(')');
      lines << line;
    }
    if (o.Stiffness.size() > 3) lines << QStringLiteral("... %1 stiffness rows").arg(o.Stiffness.size());
    rightLabels.push_back(Label(TOverviewLabelKind::Wall, lines, QPointF(back, lay.Top)));
  }

  // Soil bands on both sides.
  if (o.SoilShown) {
    for (size_t i = 0; i < o.Layers.size(); ++i) {
      const TOverviewLayer& l = o.Layers[i];
      const double lt = clampDepth(l.Top);
      const double lb = clampDepth(l.Bottom);
      if (lb > lt) {
        TOverviewBand b;
        b.Layer = static_cast<int>(i);
        b.Type = l.Type;
        b.Retained = QRectF(QPointF(sl, lay.Y(lt)), QPointF(face, lay.Y(lb)));
        if (lb > h) b.Excavation = QRectF(QPointF(back, lay.Y(std::max(lt, h))), QPointF(sr, lay.Y(lb)));
        lay.Bands.push_back(b);
        leftLabels.push_back(Label(TOverviewLabelKind::Layer,
                                   {LayerLabelName(l) + QStringLiteral(", ") + Num(l.Top) + QStringLiteral(" to ") +
                                        Length(l.Bottom, units),
                                    LayerLabelValues(l, units)},
                                   QPointF(sl, lay.Y(lt) + std::min(lh / 2, (lay.Y(lb) - lay.Y(lt)) / 2))));
      }
      if (l.Bottom > 0 && l.Bottom < shown) {
        const double y = lay.Y(l.Bottom);
        lay.Boundaries.push_back(QLineF(sl, y, face, y));
        if (l.Bottom >= h) lay.Boundaries.push_back(QLineF(back, y, sr, y));
      }
    }
    if (o.WaterRetained >= 0 && o.WaterRetained <= shown) {
      lay.HasWaterRetained = true;
      const double y = lay.Y(o.WaterRetained);
      lay.WaterRetained = QLineF(sl, y, face, y);
      leftLabels.push_back(Label(TOverviewLabelKind::Water,
                                 {QStringLiteral("Water table, retained side: ") + Length(o.WaterRetained, units)},
                                 QPointF(sl, y)));
    }
    if (o.WaterExcavation >= 0 && o.WaterExcavation <= shown) {
      lay.HasWaterExcavation = true;
      const double y = lay.Y(o.WaterExcavation);
      lay.WaterExcavation = QLineF(back, y, sr, y);
      rightLabels.push_back(Label(TOverviewLabelKind::Water,
                                  {QStringLiteral("Water table, excavation: ") + Length(o.WaterExcavation, units)},
                                  QPointF(sr, y)));
    }
  }

  // The ground: the retained surface, level or sloping from the wall at its
  // true angle until it has risen (or fallen) a little more than a text
  // line, level from there on, so that the surcharges stay above it.
  lay.RetainedGround = QLineF(sl, lay.Top, face, lay.Top);
  if (o.BackfillSlope != 0 && std::abs(o.BackfillSlope) < 90) {
    const double run = face - sl;
    const double rise = run * std::tan(o.BackfillSlope * std::numbers::pi / 180);
    const double limit = kSlopeRise * lh;
    const double k = std::abs(rise) > limit ? limit / std::abs(rise) : 1.0;
    lay.Backfill = QLineF(face, lay.Top, face - run * k, lay.Top - rise * k);
    lay.RetainedGround = k < 1 ? QLineF(sl, lay.Backfill.y2(), lay.Backfill.x2(), lay.Backfill.y2()) : QLineF();
  }
  // The retained ground's height at x.
  auto groundY = [&](double x) {
    if (lay.Backfill.isNull() || x <= lay.Backfill.x2()) return lay.RetainedGround.isNull() ? lay.Top : lay.RetainedGround.y1();
    return lay.Backfill.y1() + (lay.Backfill.y2() - lay.Backfill.y1()) * (face - x) / (face - lay.Backfill.x2());
  };

  // Excavation levels: the current one, and every stage's in a staged
  // project.
  const double hy = lay.Y(h);
  lay.Excavations.push_back({o.CurrentStage, QLineF(back, hy, sr, hy), true});
  if (o.Stages.empty()) {
    rightLabels.push_back(
        Label(TOverviewLabelKind::Excavation, {QStringLiteral("Excavation level H = ") + Length(o.Excavation, units)},
              QPointF(sr, hy)));
  } else {
    for (const TOverviewStage& s : o.Stages) {
      if (!s.Known) {
        rightLabels.push_back(Label(TOverviewLabelKind::Stage,
                                    {QStringLiteral("Stage %1: its stage file does not read").arg(s.Stage)},
                                    QPointF(sr, lay.Top)));
        continue;
      }
      const bool current = s.Stage == o.CurrentStage;
      const double y = lay.Y(clampDepth(s.Excavation));
      if (!current) lay.Excavations.push_back({s.Stage, QLineF(back, y, sr, y), false});
      rightLabels.push_back(Label(TOverviewLabelKind::Stage,
                                  {QStringLiteral("Stage %1: excavation at ").arg(s.Stage) +
                                   Length(current ? o.Excavation : s.Excavation, units) +
                                   (current ? QStringLiteral(" (shown)") : QString())},
                                  QPointF(sr, y)));
    }
  }

  // Dimension lines inside the section's excavation edge: the wall length
  // and the excavation depth.
  lay.LengthDimension = QLineF(sr - 0.6 * lh, lay.Top, sr - 0.6 * lh, lay.Y(o.WallLength));
  lay.ExcavationDimension = QLineF(sr - 1.8 * lh, lay.Top, sr - 1.8 * lh, hy);

  // Tiebacks: from the retained face into the soil at their angle; the free
  // length to scale, then the bond, both cut at the section's edge.
  for (const TOverviewTieback& a : o.Tiebacks) {
    const double y = lay.Y(clampDepth(a.Depth));
    const double angle = a.Angle * std::numbers::pi / 180;
    const QPointF dir(-std::cos(angle), std::sin(angle));
    auto reach = [&](double length) {
      double k = length;
      if (dir.x() < 0) k = std::min(k, (face - sl) / -dir.x());
      if (dir.y() > 0) k = std::min(k, (lay.Section.bottom() - y) / dir.y());
      if (dir.y() < 0) k = std::min(k, (y - lay.Section.top()) / -dir.y());
      return std::max(0.0, k);
    };
    const QPointF start(face, y);
    const double free = reach(std::max(0.0, a.FreeLength) * lay.Scale);
    const QPointF end = start + dir * free;
    const double bond = reach(std::max(0.0, a.FreeLength) * lay.Scale + kBondLength * lh) - free;
    lay.Anchors.push_back({QLineF(start, end), QLineF(end, end + dir * std::max(0.0, bond))});
    leftLabels.push_back(Label(TOverviewLabelKind::Tieback,
                               {QStringLiteral("Tieback at ") + Length(a.Depth, units) + QStringLiteral(", ") +
                                    Num(a.Angle) + QStringLiteral("\u00b0, free length ") + Length(a.FreeLength, units),
                                QStringLiteral("spacing ") + Length(a.Spacing, units) + QStringLiteral(", prestress ") +
                                    Num(a.Prestress) + QLatin1Char(' ') + U("F", units)},
                               (start + end) / 2));
  }

  // Surcharges on the retained ground: uniform over the whole side, strips
  // over their width, point and line loads as one arrow, each at its
  // distance to scale (kept on the section when farther).
  auto tipY = [&](double x) { return groundY(x) - 0.15 * lh; };
  auto xAt = [&](double distance) { return std::max(sl, face - distance * lay.Scale); };
  auto spread = [&](double x0, double x1, double y) {
    lay.SurchargeBars.push_back(QLineF(x0, y, x1, y));
    const int n = std::max(1, static_cast<int>((x1 - x0) / (kArrowSpacing * lh)));
    for (int i = 0; i <= n; ++i) {
      const double x = x0 + (x1 - x0) * i / n;
      lay.SurchargeArrows.push_back({QLineF(x, y, x, tipY(x))});
    }
  };
  if (o.SoilShown && o.UniformSurcharge != 0) {
    const double y = lay.Top - 2.4 * lh;
    spread(sl, face, y);
    leftLabels.push_back(Label(TOverviewLabelKind::Surcharge,
                               {QStringLiteral("Surcharge q = ") + Num(o.UniformSurcharge) + QLatin1Char(' ') +
                                U("F/L2^2", units)},
                               QPointF(sl, y)));
  }
  for (const TOverviewSurcharge& s : o.Surcharges) {
    const QString at = QStringLiteral(" at ") + Length(s.Distance, units);
    const double y = lay.Top - 1.6 * lh;
    QString text;
    if (s.Type == kStripLoad) {
      const double x0 = xAt(s.Distance + s.Width / 2);
      const double x1 = xAt(std::max(0.0, s.Distance - s.Width / 2));
      spread(x0, std::max(x0, x1), y);
      text = QStringLiteral("Strip ") + Num(s.Magnitude) + QLatin1Char(' ') + U("F/L^2", units) + QStringLiteral(", ") +
             Length(s.Width, units) + QStringLiteral(" wide,") + at;
    } else {
      const double x = xAt(s.Distance);
      lay.SurchargeArrows.push_back({QLineF(x, lay.Top - 2.6 * lh, x, tipY(x))});
      text = (s.Type == kLineLoad ? QStringLiteral("Line load ") + Num(s.Magnitude) + QLatin1Char(' ') + U("F/L", units)
                                  : QStringLiteral("Point load ") + Num(s.Magnitude) + QLatin1Char(' ') + U("F", units)) +
             QLatin1Char(',') + at;
    }
    leftLabels.push_back(Label(TOverviewLabelKind::Surcharge, {text}, QPointF(xAt(s.Distance), y)));
  }

  // Concentrated loads at their node, pointing the way they push.
  for (const TOverviewLoad& p : o.Loads) {
    const double y = lay.Y(clampDepth(p.Depth));
    const double length = kLoadArrow * lh;
    const QLineF shaft = p.Lateral >= 0 ? QLineF(face - length, y, face, y) : QLineF(back + length, y, back, y);
    lay.LoadArrows.push_back({shaft});
    leftLabels.push_back(Label(TOverviewLabelKind::Load,
                               {QStringLiteral("Load at ") + Length(p.Depth, units) + QStringLiteral(": P = ") +
                                    Num(p.Lateral) + QLatin1Char(' ') + U("F", units),
                                QStringLiteral("M = ") + Num(p.Moment) + QLatin1Char(' ') + U("F-L", units) +
                                    QStringLiteral(", N = ") + Num(p.Axial) + QLatin1Char(' ') + U("F", units)},
                               shaft.p1()));
  }

  // Springs and specified deflections on the excavation face.
  for (const TOverviewSpring& s : o.Springs) {
    const double y = lay.Y(clampDepth(s.Depth));
    const double step = kSpringLength * lh / 6;
    QPolygonF zig;
    zig << QPointF(back, y);
    for (int i = 1; i <= 4; ++i) zig << QPointF(back + step * i, y + ((i % 2) ? -step : step));
    zig << QPointF(back + step * 5, y) << QPointF(back + step * 6, y);
    zig << QPointF(back + step * 6, y - step * 1.5) << QPointF(back + step * 6, y + step * 1.5);
    lay.Springs.push_back(zig);
    rightLabels.push_back(Label(TOverviewLabelKind::Spring,
                                {QStringLiteral("Spring at ") + Length(s.Depth, units) + QStringLiteral(": k = ") +
                                     Num(s.Lateral) + QLatin1Char(' ') + U("F/L", units),
                                 QStringLiteral("rotational ") + Num(s.Rotational) + QLatin1Char(' ') +
                                     U("F-L/RAD.", units)},
                                QPointF(back + step * 6, y)));
  }
  for (const TOverviewRestraint& r : o.Restraints) {
    const double y = lay.Y(clampDepth(r.Depth));
    lay.Restraints.push_back(
        QPolygonF({QPointF(back, y), QPointF(back + lh, y - lh / 2), QPointF(back + lh, y + lh / 2)}));
    const QString what = r.Case == kSpecifySlope
                             ? QStringLiteral("Slope at ") + Length(r.Depth, units) + QStringLiteral(" = ") + Num(r.Slope)
                             : QStringLiteral("Deflection at ") + Length(r.Depth, units) + QStringLiteral(" = ") +
                                   Num(r.Deflection) + QLatin1Char(' ') + U("L", units);
    rightLabels.push_back(Label(TOverviewLabelKind::Restraint, {what}, QPointF(back + lh, y)));
  }

  // Spaced piles seen from above: five circles of diameter Wp at spacing
  // Wa, in the band above the excavation side, scaled to fit it.
  if (lay.SpacedPiles) {
    constexpr int kPiles = 5;
    const double across = (kPiles - 1) * o.ActiveWidth + o.PYWidth;
    const double k = std::min((sr - back - 3 * lh) / across, (kSurchargeLines - 1) * lh / o.PYWidth);
    if (k > 0 && std::isfinite(k)) {
      const double d = o.PYWidth * k;
      const double cy = lay.Section.top() + (kSurchargeLines * lh) / 2;
      for (int i = 0; i < kPiles; ++i) {
        const double cx = back + lh + o.PYWidth * k / 2 + i * o.ActiveWidth * k;
        lay.TopView.push_back(QRectF(cx - d / 2, cy - d / 2, d, d));
      }
    }
  }

  // The scale bar below the section: a round length, at most a third of its
  // width.
  const double bar = ScaleBarLength(lay.Section.width() / 3 / lay.Scale);
  const double barY = lay.Section.bottom() + 0.8 * lh;
  lay.ScaleBar = QLineF(sl, barY, sl + bar * lay.Scale, barY);
  {
    TOverviewLabel l;
    l.Kind = TOverviewLabelKind::Title;
    l.Lines = {QStringLiteral("Scale: ") + Length(bar, units) + QStringLiteral("   Units: ") + U("L2", units) +
               QStringLiteral(", ") + U("F", units)};
    const double x = lay.ScaleBar.x2() + margin;
    l.Box = QRectF(x, barY - lh / 2, std::max(0.0, right - margin - x), lh);
    lay.Labels.push_back(l);
  }

  const double columnsTop = lay.Section.top();
  const double columnsBottom = aboveVerdict;
  Stack(leftLabels, left + margin, column, columnsTop, columnsBottom, lh);
  Stack(rightLabels, sr + margin, column, columnsTop, columnsBottom, lh);
  for (auto* list : {&leftLabels, &rightLabels}) {
    lay.Labels.insert(lay.Labels.end(), list->begin(), list->end());
  }
  return lay;
}

QColor SoilColour(int type) {
  const TSoilTypeRow* row = SoilTypeRow(type);
  if (!row) return QColor(225, 225, 225);
  switch (row->Model) {
    case TSoilModel::SoftClay: return QColor(214, 200, 170);
    case TSoilModel::StiffClayFreeWater:
    case TSoilModel::StiffClayDry: return QColor(196, 172, 138);
    case TSoilModel::Sand: return QColor(244, 226, 160);
    case TSoilModel::Silt: return QColor(222, 214, 180);
    case TSoilModel::StrongRock: return QColor(170, 170, 178);
    case TSoilModel::WeakRock: return QColor(196, 196, 204);
  }
  return QColor(225, 225, 225);
}

void DrawOverview(QPainter& painter, const QRect& frame, const TProjectOverview& overview, const TOverviewStyle& style) {
  painter.save();
  painter.fillRect(frame, style.Background);
  painter.setFont(style.Font);
  const QFontMetricsF metrics(painter.font(), painter.device());
  const int lineHeight = static_cast<int>(std::ceil(metrics.height()));
  const TOverviewLayout lay = LayoutOverview(overview, frame, lineHeight);
  painter.setClipRect(frame);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double px = style.PixelScale;
  auto pen = [&](const QColor& c, double width, Qt::PenStyle s = Qt::SolidLine) {
    return QPen(c, width * px, s, Qt::FlatCap, Qt::MiterJoin);
  };

  if (!lay.Empty) {
    // Soil.
    painter.setPen(Qt::NoPen);
    for (const TOverviewBand& b : lay.Bands) {
      painter.setBrush(SoilColour(b.Type));
      painter.drawRect(b.Retained);
      if (!b.Excavation.isEmpty()) painter.drawRect(b.Excavation);
    }
    // The soil of a backfill rising from the wall top, in the top layer's
    // colour.
    if (!lay.Backfill.isNull() && !lay.Bands.empty() && lay.Backfill.y2() < lay.Top) {
      const double left = lay.RetainedGround.isNull() ? lay.Backfill.x2() : lay.RetainedGround.x1();
      painter.setBrush(SoilColour(lay.Bands.front().Type));
      painter.drawPolygon(QPolygonF({QPointF(lay.Backfill.x1(), lay.Top), lay.Backfill.p2(),
                                     QPointF(left, lay.Backfill.y2()), QPointF(left, lay.Top)}));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(style.Ink, 1));
    for (const QLineF& l : lay.Boundaries) painter.drawLine(l);

    // Ground surfaces with their hatch.
    auto hatch = [&](const QLineF& ground) {
      if (ground.isNull()) return;
      painter.setPen(pen(style.Ink, 1.5));
      painter.drawLine(ground);
      painter.setPen(pen(style.Ink, 0.8));
      const double step = lineHeight * 0.6;
      const QLineF unit = ground.unitVector();
      const QPointF along = unit.p2() - unit.p1();
      const int n = static_cast<int>(ground.length() / step);
      for (int i = 0; i < n; ++i) {
        const QPointF p = ground.p1() + along * (i * step);
        painter.drawLine(p, p + QPointF(-step / 2, step / 2));
      }
    };
    hatch(lay.RetainedGround);
    hatch(lay.Backfill);
    for (const TOverviewExcavationLine& e : lay.Excavations) {
      if (e.Current) {
        hatch(e.Line);
      } else {
        painter.setPen(pen(style.Ink, 1, Qt::DashLine));
        painter.drawLine(e.Line);
      }
    }

    // Water tables with their triangle.
    painter.setPen(pen(style.Water, 1.5, Qt::DashLine));
    auto water = [&](bool has, const QLineF& l) {
      if (!has) return;
      painter.setPen(pen(style.Water, 1.5, Qt::DashLine));
      painter.drawLine(l);
      const double s = lineHeight * 0.35;
      const QPointF c((l.x1() + l.x2()) / 2, l.y1());
      painter.setPen(pen(style.Water, 1));
      painter.setBrush(style.Water);
      painter.drawPolygon(QPolygonF({c, c + QPointF(-s, -1.6 * s), c + QPointF(s, -1.6 * s)}));
      painter.setBrush(Qt::NoBrush);
    };
    water(lay.HasWaterRetained, lay.WaterRetained);
    water(lay.HasWaterExcavation, lay.WaterExcavation);

    // The wall: a continuous plate, or spaced piles drawn open with the
    // lagging between them down to the excavation.
    if (lay.SpacedPiles) {
      painter.setPen(pen(style.Ink, 1.2));
      painter.setBrush(QColor(90, 90, 90));
      painter.drawRect(lay.Wall);
      painter.setPen(pen(QColor(140, 100, 60), 2));
      const QLineF& cur = lay.Excavations.front().Line;
      painter.drawLine(QPointF(lay.Wall.left() - 2 * px, lay.Top), QPointF(lay.Wall.left() - 2 * px, cur.y1()));
    } else {
      painter.setPen(pen(style.Ink, 1));
      painter.setBrush(QColor(40, 40, 40));
      painter.drawRect(lay.Wall);
    }
    painter.setBrush(Qt::NoBrush);

    // Dimension lines with their ticks and letters.
    painter.setPen(pen(style.Ink, 0.8));
    auto dimension = [&](const QLineF& l, const QString& letter) {
      if (l.length() <= 0) return;
      painter.drawLine(l);
      const double tick = lineHeight * 0.3;
      painter.drawLine(l.p1() + QPointF(-tick, 0), l.p1() + QPointF(tick, 0));
      painter.drawLine(l.p2() + QPointF(-tick, 0), l.p2() + QPointF(tick, 0));
      const QPointF mid = (l.p1() + l.p2()) / 2;
      const QRectF box(mid.x() - lineHeight, mid.y() - lineHeight / 2.0, 2 * lineHeight, lineHeight);
      painter.fillRect(box.adjusted(lineHeight * 0.6, 0, -lineHeight * 0.6, 0), style.Background);
      painter.drawText(box, Qt::AlignCenter, letter);
    };
    dimension(lay.LengthDimension, QStringLiteral("L"));
    dimension(lay.ExcavationDimension, QStringLiteral("H"));

    // Tiebacks.
    for (const TOverviewAnchor& a : lay.Anchors) {
      painter.setPen(pen(style.Anchor, 1.5));
      painter.drawLine(a.Free);
      painter.setPen(pen(style.Anchor, 5, Qt::SolidLine));
      painter.drawLine(a.Bond);
      painter.setBrush(style.Anchor);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(a.Free.p1(), 3 * px, 3 * px);
      painter.setBrush(Qt::NoBrush);
    }

    // Loads and surcharges.
    const double head = lineHeight * 0.45;
    painter.setPen(pen(style.Load, 1.2));
    for (const QLineF& b : lay.SurchargeBars) painter.drawLine(b);
    for (const TOverviewArrow& a : lay.SurchargeArrows) painter.drawPolyline(Arrow(a.Shaft, head));
    painter.setPen(pen(style.Load, 2));
    for (const TOverviewArrow& a : lay.LoadArrows) painter.drawPolyline(Arrow(a.Shaft, head));

    // Springs and specified deflections.
    painter.setPen(pen(style.Ink, 1.2));
    for (const QPolygonF& s : lay.Springs) painter.drawPolyline(s);
    painter.setBrush(style.Ink);
    for (const QPolygonF& r : lay.Restraints) painter.drawPolygon(r);
    painter.setBrush(Qt::NoBrush);

    // Top view of spaced piles.
    if (!lay.TopView.empty()) {
      painter.setPen(pen(style.Ink, 1));
      painter.setBrush(QColor(90, 90, 90));
      for (const QRectF& c : lay.TopView) painter.drawEllipse(c);
      painter.setBrush(Qt::NoBrush);
      const QRectF& first = lay.TopView.front();
      painter.drawText(QPointF(first.left(), first.top() - metrics.descent()), QStringLiteral("top view"));
    }

    // Scale bar: alternate black and white halves.
    const QLineF& bar = lay.ScaleBar;
    const double bh = lineHeight * 0.3;
    painter.setPen(pen(style.Ink, 1));
    painter.setBrush(style.Ink);
    painter.drawRect(QRectF(bar.p1() - QPointF(0, bh / 2), QSizeF(bar.length() / 2, bh)));
    painter.setBrush(style.Background);
    painter.drawRect(QRectF(bar.p1() + QPointF(bar.length() / 2, -bh / 2), QSizeF(bar.length() / 2, bh)));
    painter.setBrush(Qt::NoBrush);
  }

  // Labels, with their leaders.
  QFont bold = style.Font;
  bold.setBold(true);
  for (const TOverviewLabel& l : lay.Labels) {
    if (l.Leader) {
      const bool leftColumn = l.Box.right() <= lay.Section.left();
      const QPointF from(leftColumn ? l.Box.left() + std::min(l.Box.width(), metrics.horizontalAdvance(l.Lines.value(0))) + 2 * px
                                    : l.Box.left() - 2 * px,
                         l.Box.top() + lineHeight / 2.0);
      painter.setPen(pen(QColor(120, 120, 120), 0.7));
      if (leftColumn && from.x() < l.Target.x()) painter.drawLine(from, l.Target);
      if (!leftColumn) painter.drawLine(from, l.Target);
    }
    painter.setPen(l.Alarm ? style.Load : l.Faint ? QColor(120, 120, 120) : style.Ink);
    for (int i = 0; i < l.Lines.size(); ++i) {
      const bool strong = (l.Kind == TOverviewLabelKind::Title && l.Box.top() < lay.Section.top()) ||
                          (i == 0 && l.Kind == TOverviewLabelKind::Layer) || l.Strong;
      painter.setFont(strong ? bold : style.Font);
      const QFontMetricsF m(painter.font(), painter.device());
      const QRectF line(l.Box.left(), l.Box.top() + i * lineHeight, l.Box.width(), lineHeight);
      painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(l.Lines[i], Qt::ElideRight, line.width()));
    }
    painter.setFont(style.Font);
  }
  painter.restore();
}

bool SaveOverview(const TProjectOverview& overview, const QString& path, QSize size, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("The overview could not be written to %1: %2").arg(path, why);
    return false;
  };
  const QString suffix = QFileInfo(path).suffix().toLower();
  TOverviewStyle style;
  style.Font = QFont(QStringLiteral("Sans Serif"), 9);
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(overview.Title);
    QPainter p;
    if (!p.begin(&svg)) return fail(QStringLiteral("the file cannot be opened for writing."));
    DrawOverview(p, QRect(QPoint(0, 0), size), overview, style);
    p.end();
    if (!QFileInfo::exists(path)) return fail(QStringLiteral("nothing was written."));
    return true;
  }
  if (suffix == QLatin1String("pdf")) {
    QPdfWriter pdf(path);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15)));
    pdf.setResolution(300);
    pdf.setTitle(overview.Title);
    QPainter p;
    if (!p.begin(&pdf)) return fail(QStringLiteral("the file cannot be opened for writing."));
    style.PixelScale = pdf.resolution() / 96.0;
    DrawOverview(p, p.viewport(), overview, style);
    if (!p.end()) return fail(QStringLiteral("the page could not be finished."));
    return true;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return fail(QStringLiteral("the picture is too large."));
  {
    QPainter p(&image);
    DrawOverview(p, image.rect(), overview, style);
  }
  if (!image.save(path, "PNG")) return fail(QStringLiteral("check that the folder exists and can be written."));
  return true;
}

}  // namespace ramvex
