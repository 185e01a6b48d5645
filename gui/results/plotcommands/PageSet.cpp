#include "PageSet.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "PrintPage.h"

namespace ramvex {

namespace {

int Pixels(int thousandths, int dpi) { return static_cast<int>(std::lround(thousandths / 1000.0 * dpi)); }

}  // namespace

QRect PageClient(const TPaperGeometry& p, const TPageMargins& m) {
  const int left = std::max(Pixels(m.Left, p.Dpi), p.MinLeft);
  const int top = std::max(Pixels(m.Top, p.Dpi), p.MinTop);
  const int right = p.Width - std::max(Pixels(m.Right, p.Dpi), p.MinRight);
  const int bottom = p.Height - std::max(Pixels(m.Bottom, p.Dpi), p.MinBottom);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TPaperGeometry PaperOf(const TPrintPage& page) {
  TPaperGeometry g;
  g.Dpi = page.Dpi;
  const QRect paper = page.Layout.fullRectPixels(page.Dpi);
  g.Width = paper.width();
  g.Height = paper.height();
  // The unprintable border in pixels: a copy of the layout whose margins
  // are the printer's minimum ones.
  QPageLayout least = page.Layout;
  least.setMode(QPageLayout::FullPageMode);
  least.setMargins(least.minimumMargins());
  const QMargins min = least.marginsPixels(g.Dpi);
  g.MinLeft = min.left();
  g.MinTop = min.top();
  g.MinRight = min.right();
  g.MinBottom = min.bottom();
  return g;
}

void DrawGraphPage(QPainter& painter, const TPrintPage& page, const TGraphPlot& graph, const TGraphView& view,
                   const TPageMargins& margins, QPointF legendAt) {
  const TPaperGeometry paper = PaperOf(page);
  TDrawOptions o;
  o.Target = TDrawTarget::Printer;
  o.Dx = o.Dy = paper.Dpi;
  o.LegendAt = legendAt;
  draw(painter, PageClient(paper, margins), graph, view, o);
}

bool PrintGraph(QPrinter& printer, const TGraphPlot& graph, const TGraphView& view, const TPageMargins& margins,
                QPointF legendAt, QString* error) {
  return PrintOnPrinter(printer, QString::fromStdString(graph.Caption), QStringLiteral("graph"),
                        [&](QPainter& painter, const TPrintPage& page) {
                          DrawGraphPage(painter, page, graph, view, margins, legendAt);
                        },
                        error);
}

void ApplyMargins(QPrinter& printer, const TPageMargins& m) {
  printer.setPageMargins(QMarginsF(m.Left / 1000.0, m.Top / 1000.0, m.Right / 1000.0, m.Bottom / 1000.0),
                         QPageLayout::Inch);
}

TPageMargins MarginsOf(const QPrinter& printer) {
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Inch);
  auto k = [](double inches) { return static_cast<int>(std::lround(inches * 1000)); };
  return {k(m.left()), k(m.top()), k(m.right()), k(m.bottom())};
}

bool PageSetup(QPrinter& printer, TPageMargins& margins, QWidget* parent) {
  ApplyMargins(printer, margins);
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  margins = MarginsOf(printer);
  return true;
}

}  // namespace ramvex
