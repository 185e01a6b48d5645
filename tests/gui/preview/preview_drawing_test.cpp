// The preview's panels are laid out on the section's depth scale: values
// hand-worked for a small set of nodes, the extremes written with their
// units and depths, the engine's message in place of the panels when a
// problem stopped, and the same drawing painted into an image, an SVG and a
// PDF.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "PreviewDrawing.h"

namespace ramvex {
namespace {

// Three nodes at 0, 10 and 20 ft; deflection, moment and shear chosen so
// that each panel's extreme lies at another node.
TPreviewState ThreeNodes() {
  TPreviewState s;
  s.Status = TPreviewStatus::Ready;
  s.Completed = 1;
  s.Summary.Units = 1;
  s.Summary.Labels = SummaryUnits(1);
  TProblemSummary p;
  p.Name = "Wall";
  p.Outcome = TOutcome::Closed;
  p.HasResults = true;
  p.Nodes = {{0, 1.0, 0, 0, 5, 0}, {10, 0.5, 0, -100, -10, 0}, {20, -0.25, 0, 50, 0, 0}};
  p.Tiebacks = {{1, 5, 12.5}};
  s.Summary.Problems = {p};
  return s;
}

// 330 px wide: heading 34 px, three panels of (330 - 2 * 8) / 3 px.
const QRectF kArea(0, 0, 330, 234);
const TDepthScale kScale{0, 50, 8};

TEST(PreviewLayout, PanelsStandOnTheSectionsDepthScale) {
  const TPreviewLayout l = LayoutPreview(ThreeNodes(), 0, kArea, kScale);
  EXPECT_EQ(l.Heading, QString(kPreviewHeading));
  EXPECT_TRUE(l.Message.isEmpty());
  ASSERT_EQ(l.Panels.size(), 3u);
  const double width = (330.0 - 16) / 3;
  // The tieback line takes 8 + 14 px below the panels.
  const double height = 234.0 - 34 - 22;

  const TPreviewPanel& d = l.Panels[0];
  EXPECT_DOUBLE_EQ(d.Frame.left(), 0);
  EXPECT_DOUBLE_EQ(d.Frame.top(), 34);
  EXPECT_DOUBLE_EQ(d.Frame.width(), width);
  EXPECT_DOUBLE_EQ(d.Frame.height(), height);
  const double zero = width / 2, half = width / 2 - 4;
  EXPECT_DOUBLE_EQ(d.Zero, zero);
  ASSERT_EQ(d.Line.size(), 3);
  // Depth 0, 10, 20 ft at y = 50 + 8 * depth; 1 in is the whole half width.
  EXPECT_DOUBLE_EQ(d.Line[0].x(), zero + half);
  EXPECT_DOUBLE_EQ(d.Line[0].y(), 50);
  EXPECT_DOUBLE_EQ(d.Line[1].x(), zero + half / 2);
  EXPECT_DOUBLE_EQ(d.Line[1].y(), 130);
  EXPECT_DOUBLE_EQ(d.Line[2].x(), zero - half / 4);
  EXPECT_DOUBLE_EQ(d.Line[2].y(), 210);
  EXPECT_EQ(d.Extreme, d.Line[0]);
  EXPECT_EQ(d.ExtremeText, "1 in at 0 ft");

  const TPreviewPanel& m = l.Panels[1];
  EXPECT_DOUBLE_EQ(m.Frame.left(), width + 8);
  EXPECT_DOUBLE_EQ(m.Zero, width + 8 + zero);
  // -100 in-kips is the largest: the whole half width to the left.
  EXPECT_DOUBLE_EQ(m.Extreme.x(), m.Zero - half);
  EXPECT_DOUBLE_EQ(m.Extreme.y(), 130);
  EXPECT_EQ(m.ExtremeText, QString("-100 %1 at 10 ft").arg(QString::fromStdString(SummaryUnits(1).Moment)));
  EXPECT_TRUE(m.Title.startsWith("Moment ("));

  const TPreviewPanel& v = l.Panels[2];
  EXPECT_DOUBLE_EQ(v.Frame.right(), 330);
  EXPECT_DOUBLE_EQ(v.Extreme.y(), 130);
  EXPECT_DOUBLE_EQ(v.Line[0].x(), v.Zero + half / 2);

  ASSERT_EQ(l.TiebackLines.size(), 1);
  EXPECT_EQ(l.TiebackLines[0],
            QString("Tieback 1 at 5 ft: 12.5 %1").arg(QString::fromStdString(SummaryUnits(1).TiebackForce)));
  EXPECT_DOUBLE_EQ(l.TiebackBox.top(), 34 + height + 8);
}

TEST(PreviewLayout, AJobOfSeveralProblemsNamesTheOneShown) {
  TPreviewState s = ThreeNodes();
  s.Summary.Problems.push_back(s.Summary.Problems[0]);
  s.Summary.Problems[0].Name = "Stage 1";
  s.Summary.Problems[1].Name = "Stage 2";
  s.Summary.Problems[1].Outcome = TOutcome::NotClosed;
  EXPECT_EQ(LayoutPreview(s, 0, kArea, kScale).Heading, QString(kPreviewHeading) + ": Stage 1");
  const QString second = LayoutPreview(s, 1, kArea, kScale).Heading;
  EXPECT_TRUE(second.startsWith(QString(kPreviewHeading) + ": Stage 2 (")) << second.toStdString();
  // A problem number beyond the job shows its last problem.
  EXPECT_EQ(LayoutPreview(s, 7, kArea, kScale).Heading, second);
}

TEST(PreviewLayout, AStoppedProblemShowsTheEnginesMessageInsteadOfPanels) {
  TPreviewState s = ThreeNodes();
  TProblemSummary& p = s.Summary.Problems[0];
  p.Outcome = TOutcome::ErrorStop;
  p.HasResults = false;
  p.Nodes.clear();
  p.Message = "ERROR STOP -- VALUE OUT OF RANGE AT LINE 3";
  const TPreviewLayout l = LayoutPreview(s, 0, kArea, kScale);
  EXPECT_TRUE(l.Panels.empty());
  EXPECT_EQ(l.Message, QString::fromStdString(p.Message));
}

TEST(PreviewLayout, APreviewWithoutResultsSaysWhy) {
  TPreviewState s;
  s.Status = TPreviewStatus::Failed;
  s.Message = "The preview cannot start the runner program /x/ramvex-run";
  EXPECT_EQ(LayoutPreview(s, 0, kArea, kScale).Message, QString::fromStdString(s.Message));
  s.Status = TPreviewStatus::Off;
  EXPECT_TRUE(LayoutPreview(s, 0, kArea, kScale).Message.contains("Options menu"));
  s.Status = TPreviewStatus::Running;
  EXPECT_EQ(LayoutPreview(s, 0, kArea, kScale).Message, "Analysing...");
  // While the next run works, the last results stay in view.
  TPreviewState running = ThreeNodes();
  running.Status = TPreviewStatus::Running;
  EXPECT_EQ(LayoutPreview(running, 0, kArea, kScale).Panels.size(), 3u);
}

TEST(PreviewDrawing, PaintsIntoAnImageAnSvgAndAPdf) {
  const TPreviewLayout l = LayoutPreview(ThreeNodes(), 0, kArea, kScale);
  QImage image(330, 234, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    DrawPreview(p, l);
  }
  // The deflected shape's colour is drawn.
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 120 && c.red() < 90) ++coloured;
    }
  }
  EXPECT_GT(coloured, 100);

  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(330, 234));
    QPainter p(&generator);
    DrawPreview(p, l);
  }
  EXPECT_TRUE(svg.data().contains("<svg"));
  EXPECT_TRUE(svg.data().contains("polyline"));

  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    QPainter p(&writer);
    DrawPreview(p, l);
  }
  EXPECT_TRUE(pdf.data().startsWith("%PDF"));
}

}  // namespace
}  // namespace ramvex

int main(int argc, char** argv) {
  // Test discovery runs the program without the test environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
