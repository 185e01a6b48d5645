// The report's layout: every table's headings and values fit their
// columns, and every graph stays inside its frame.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CalcReport.h"
#include "PltData.h"
#include "ProgramData.h"
#include "ResultGraphs.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

int Advance(const QFontMetricsF& fm, const QString& text) { return static_cast<int>(std::ceil(fm.horizontalAdvance(text))); }

QString Words(const std::string& text) { return QString::fromStdString(text).simplified(); }

// A report page to measure on, as the report sets it up.
struct Page {
  QBuffer buffer;
  std::unique_ptr<QPdfWriter> writer;
  Page() {
    buffer.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&buffer);
    SetUpReportPage(*writer);
  }
};

// Every heading line and every value of the table fits the room its cell
// gives it (the column less the insets the painting leaves), no heading
// loses a word, and the columns fit the page.
void ExpectFits(const QPaintDevice* device, int width, const TReportTable& t) {
  SCOPED_TRACE(t.Caption);
  const TTableLayout l = LayoutReportTable(device, width, t.Heading, t.Rows);
  const QFontMetricsF fm(ReportTableFont(l.Points, false), const_cast<QPaintDevice*>(device));
  const QFontMetricsF fb(ReportTableFont(l.Points, true), const_cast<QPaintDevice*>(device));
  const int bodyInset = static_cast<int>(fm.averageCharWidth());
  const int headInset = static_cast<int>(fb.averageCharWidth());
  int total = 0;
  for (int w : l.Widths) total += w;
  EXPECT_LE(total, width);
  ASSERT_EQ(l.Heading.size(), t.Heading.size());
  for (size_t k = 0; k < t.Heading.size(); ++k)
    for (size_t c = 0; c < t.Heading[k].size(); ++c) {
      const QStringList& lines = l.Heading[k].at(c);
      EXPECT_EQ(lines.join(QLatin1Char(' ')), Words(t.Heading[k][c]));
      for (const QString& line : lines)
        EXPECT_LE(Advance(fb, line), l.Widths[c] - 2 * headInset) << line.toStdString();
    }
  for (const auto& row : t.Rows)
    for (size_t c = 0; c < row.size(); ++c)
      EXPECT_LE(Advance(fm, QString::fromStdString(row[c])), l.Widths[c] - 2 * bodyInset) << row[c];
}

struct ReportLayout : test::ScratchDirTest, testing::WithParamInterface<const char*> {
  std::unique_ptr<TProjectTables> tables = CreateProjectTables();
  TProgramData project{*tables};
  TResultGraphs graphs;
  TResultsSummary summary;
  TCalcReportInput input;

  void SetUp() override {
    const std::string name = GetParam();
    fs::copy_file(kExamples / (name + ".rv5d"), scratch_.path() / (name + ".rv5d"));
    project.OpenProject(scratch_.path() / (name + ".rv5d"));
    const fs::path plot = kExamples / "golden" / (name + ".rv5p");
    graphs.ReadPlotFile(plot, project);
    summary = SummarizeRun(project, graphs, kExamples / "golden" / (name + ".rv5o"));
    input = MakeReportInput(project, graphs, summary, plot);
  }
};

TEST_P(ReportLayout, EveryTableFitsItsColumns) {
  Page page;
  const std::vector<TReportTable> tables = ReportTables(input);
  ASSERT_GT(tables.size(), 5u);
  for (const TReportTable& t : tables) ExpectFits(page.writer.get(), page.writer->width(), t);
}

// Drawn without a clip on a white image larger than the frame: not a pixel
// outside the frame.
TEST_P(ReportLayout, EveryGraphStaysInsideItsFrame) {
  constexpr int kDpi = 150;
  constexpr int kMargin = 300;
  const QRect frame(kMargin, kMargin, 180 * kDpi * 10 / 254, 120 * kDpi * 10 / 254);
  int drawn = 0;
  for (size_t k = 0; k < summary.Problems.size(); ++k) {
    for (const std::unique_ptr<TGraphPlot>& graph : ProblemGraphs(input, k)) {
      SCOPED_TRACE(graph->Caption + ", problem " + std::to_string(k + 1));
      QImage image(frame.width() + 2 * kMargin, frame.height() + 2 * kMargin, QImage::Format_RGB32);
      image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
      image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        PaintReportGraph(painter, frame, *graph);
      }
      QRect ink;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
      EXPECT_TRUE(frame.contains(ink)) << "ink " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
                                       << ink.bottom() << "; frame " << frame.left() << "," << frame.top() << " to "
                                       << frame.right() << "," << frame.bottom();
      if (const char* keep = std::getenv("RAMVEX_GRAPH_PNG"); keep && !frame.contains(ink))
        image.save(QString::fromUtf8(keep) + QString::number(drawn) + QStringLiteral(".png"));
      ++drawn;
    }
  }
  EXPECT_GE(drawn, 5);
}

INSTANTIATE_TEST_SUITE_P(Examples, ReportLayout,
                         testing::Values("tieback", "three_stages", "layered_sand_clay_rock", "soft_clay_generated"));

// Long headings over short values wrap at 8 points instead of shrinking
// the font or being cut; a word is never broken.
TEST(ReportTableLayout, LongHeadingsWrapBeforeTheFontShrinks) {
  Page page;
  const int width = page.writer->width();
  std::vector<std::string> heading, values;
  for (int c = 0; c < 7; ++c) {
    heading.push_back("Cross sectional area of the steel rod of anchor number " + std::to_string(c + 1) + ", (in^2)");
    values.push_back("1.5");
  }
  const TReportTable t{"Anchors", {heading}, {values}};
  const TTableLayout l = LayoutReportTable(page.writer.get(), width, t.Heading, t.Rows);
  EXPECT_EQ(l.Points, 8);
  EXPECT_GT(l.Heading[0][0].size(), 1);
  ExpectFits(page.writer.get(), width, t);
}

// Values wider than the page together shrink the font.
TEST(ReportTableLayout, WideValuesShrinkTheFont) {
  Page page;
  const int width = page.writer->width();
  std::vector<std::string> heading, values;
  for (int c = 0; c < 8; ++c) {
    heading.push_back("V" + std::to_string(c));
    values.push_back("-1.23456789E+05 kips");
  }
  const TReportTable t{"Values", {heading}, {values}};
  const TTableLayout l = LayoutReportTable(page.writer.get(), width, t.Heading, t.Rows);
  EXPECT_LT(l.Points, 8);
  ExpectFits(page.writer.get(), width, t);
}

}  // namespace
}  // namespace ramvex
