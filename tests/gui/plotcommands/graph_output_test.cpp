// Printing a graph and saving it to files: sizes, colour depth, the memory
// failure, a printed PDF read back as text, and vector files that parse.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <optional>

#include "PageSet.h"
#include "PlotCommands.h"
#include "PlotForm.h"
#include "example_fixture.h"

namespace ramvex {
namespace {

// Output of a poppler tool, empty when it cannot run.
QString Poppler(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(BitmapSize, InchesTimesPixelsPerInchRounded) {
  struct Case {
    long double height, width;
    int ppi;
    QSize expected;
  } cases[] = {
      {4, 6, 72, QSize(432, 288)},  // the dialog's defaults
      {2, 2, 10, QSize(20, 20)},
      {4.5L, 6.25L, 96, QSize(600, 432)},
      {2.004L, 3.006L, 100, QSize(301, 200)},  // 300.6 and 200.4
      {100, 100, 300, QSize(30000, 30000)},
  };
  for (const Case& c : cases) {
    TBitmapAttributes a;
    a.HeightIn = c.height;
    a.WidthIn = c.width;
    a.PixelsPerInch = c.ppi;
    EXPECT_EQ(BitmapSize(a), c.expected) << c.width << " x " << c.height << " at " << c.ppi;
  }
  TBitmapAttributes huge;
  huge.WidthIn = 1e7L;
  EXPECT_FALSE(BitmapSize(huge));
  TBitmapAttributes nan;
  nan.HeightIn = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_FALSE(BitmapSize(nan));
}

TEST(SaveFormat, ByExtensionWithBitmapAsDefault) {
  EXPECT_EQ(SaveFormatFor("graph.bmp"), TSaveFormat::Bmp);
  EXPECT_EQ(SaveFormatFor("graph.PNG"), TSaveFormat::Png);
  EXPECT_EQ(SaveFormatFor("results/a.b/graph.svg"), TSaveFormat::Svg);
  EXPECT_EQ(SaveFormatFor("graph.pdf"), TSaveFormat::Pdf);
  EXPECT_EQ(SaveFormatFor("graph"), TSaveFormat::Bmp);
  EXPECT_TRUE(SaveFilters().startsWith("Bitmap (*.bmp)"));
  EXPECT_EQ(DefaultSuffix("SVG drawing (*.svg)"), "svg");
}

TEST(PageClient, MarginsFromThePaperCornerRaisedToThePrintableArea) {
  // Letter paper at 600 pixels per inch.
  TPaperGeometry letter{5100, 6600, 600};
  EXPECT_EQ(PageClient(letter, {}), QRect(QPoint(600, 600), QPoint(4499, 5999)));
  // Half-inch and quarter-inch margins; a printer that cannot print the
  // outer 0.3 inch (180 pixels) raises the quarter inch to it.
  letter.MinLeft = letter.MinTop = letter.MinRight = letter.MinBottom = 180;
  EXPECT_EQ(PageClient(letter, {500, 250, 250, 1500}), QRect(QPoint(300, 180), QPoint(5100 - 180 - 1, 6600 - 900 - 1)));
}

struct GraphOutput : test::StagedExample {
  std::unique_ptr<TPlotForm> form;
  TPlotCommands* commands = nullptr;

  void Open(TGraphPlot& g) {
    form = std::make_unique<TPlotForm>(g);
    form->resize(1000, 700);
    form->show();
    commands = PlotCommandsOf(form.get());
    commands->SetMessageSink(Sink());
  }
};

TEST_F(GraphOutput, DefaultBitmapIsSixBySixteenColourInchesAt72PixelsPerInch) {
  Open(graphs.pltDef);
  const QString file = File("deflection.bmp");
  ASSERT_TRUE(commands->SaveTo(file, TBitmapAttributes{}));
  EXPECT_TRUE(messages.empty());
  test::KeepFile(file, "saved_deflection.bmp");
  QImageReader reader(file);
  EXPECT_EQ(reader.format(), "bmp");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(432, 288));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_LE(image.colorCount(), 16);
  // The three stage curves keep their exact colours: black, blue, red.
  int blue = 0, red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      blue += c == 0x0000FF;
      red += c == 0xFF0000;
    }
  }
  EXPECT_GT(blue, 50);
  EXPECT_GT(red, 50);
  // The file records its resolution: 72 pixels per inch.
  EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 72, 0.5);
}

TEST_F(GraphOutput, ColourDepthsOfTheBitmap) {
  Open(graphs.pltDef);
  struct Case {
    TColorDepth depth;
    const char* name;
    int maxColours;
  } cases[] = {
      {TColorDepth::BlackWhite, "bw.bmp", 2},
      {TColorDepth::Colors256, "c256.bmp", 256},
      {TColorDepth::TrueColor, "true.png", 0},
  };
  for (const Case& c : cases) {
    TBitmapAttributes a;
    a.Colors = c.depth;
    ASSERT_TRUE(commands->SaveTo(File(c.name), a)) << c.name;
    const QImage image(File(c.name));
    EXPECT_EQ(image.size(), QSize(432, 288)) << c.name;
    if (c.maxColours > 0) {
      EXPECT_LE(image.colorCount(), c.maxColours) << c.name;
    } else {
      EXPECT_FALSE(image.hasAlphaChannel());
      EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    }
  }
}

TEST_F(GraphOutput, ASizeThatCannotBeAllocatedSavesNothing) {
  Open(graphs.pltDef);
  TBitmapAttributes a;
  a.WidthIn = 5e6L;
  a.PixelsPerInch = 2000;
  for (const char* name : {"huge.bmp", "huge.svg", "huge.pdf"}) {
    messages.clear();
    EXPECT_FALSE(commands->SaveTo(File(name), a));
    EXPECT_EQ(messages, std::vector<std::string>{kNotEnoughMemory});
    EXPECT_FALSE(QFile::exists(File(name))) << name;
  }
  EXPECT_TRUE(RenderBitmap(graphs.pltDef, form->View(), a).isNull());
}

TEST_F(GraphOutput, AFolderThatDoesNotExistIsReported) {
  Open(graphs.pltDef);
  EXPECT_FALSE(commands->SaveTo(File("missing/graph.bmp"), TBitmapAttributes{}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not be saved"), std::string::npos);
}

TEST_F(GraphOutput, SavedSvgParsesAndHoldsTheCaptions) {
  Open(graphs.pltDMS);
  graphs.pltDMS.ShowLayers = true;
  const QString file = File("dms.svg");
  ASSERT_TRUE(commands->SaveTo(file, TBitmapAttributes{}));
  test::KeepFile(file, "saved_dms.svg");
  QSvgRenderer renderer(file);
  EXPECT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 432, 288));

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  QString text;
  int elements = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) ++elements;
    if (xml.isCharacters()) text += xml.text();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(elements, 50);
  EXPECT_TRUE(text.contains("Deflection")) << text.left(200).toStdString();
}

TEST_F(GraphOutput, SavedPdfIsOnePageOfTheChosenSize) {
  Open(graphs.pltMom);
  const QString file = File("moment.pdf");
  ASSERT_TRUE(commands->SaveTo(file, TBitmapAttributes{}));
  const QString info = Poppler("pdfinfo", {file});
  if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not available";
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  // Six by four inches: 432 by 288 points.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+432 x 288 pts"))) << info.toStdString();
  EXPECT_TRUE(Poppler("pdftotext", {file, "-"}).contains("Bending Moment"));
}

TEST_F(GraphOutput, PrintedPageCarriesTheCaptionsAndTheJobTitle) {
  Open(graphs.pltDef);
  graphs.pltDef.UserTitle = "Three-stage excavation, wall A";
  graphs.pltDef.TitleOnTop = true;
  QPrinter printer(QPrinter::HighResolution);
  const QString file = File("printed.pdf");
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  commands->Margins() = {1000, 500, 1000, 500};
  ASSERT_TRUE(commands->PrintTo(printer));
  EXPECT_TRUE(messages.empty());
  test::KeepFile(file, "printed_deflection.pdf");

  const QString info = Poppler("pdfinfo", {file});
  if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not available";
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Deflection vs Depth\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n")));
  const QString text = Poppler("pdftotext", {file, "-"});
  EXPECT_TRUE(text.contains("Three-stage excavation, wall A")) << text.toStdString();
  EXPECT_TRUE(text.contains("Deflection (in)")) << text.toStdString();
  // The legend box names the shown curves.
  EXPECT_TRUE(text.contains("Stage: 3")) << text.toStdString();

  // The page was drawn inside the margins: one inch left and right, half
  // an inch top and bottom, of an 8.5 by 11 inch page.
  const QString bbox = Poppler("pdftotext", {"-bbox", file, "-"});
  const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
  double xMin = 1e9, yMin = 1e9, xMax = 0, yMax = 0;
  for (auto it = word.globalMatch(bbox); it.hasNext();) {
    const auto m = it.next();
    xMin = std::min(xMin, m.captured(1).toDouble());
    yMin = std::min(yMin, m.captured(2).toDouble());
    xMax = std::max(xMax, m.captured(3).toDouble());
    yMax = std::max(yMax, m.captured(4).toDouble());
  }
  EXPECT_GE(xMin, 72 - 1);
  EXPECT_GE(yMin, 36 - 1);
  // The plot area runs to the right and bottom margins, so the last tick
  // labels, centred on the frame's edge, reach half their length past it.
  EXPECT_LE(xMax, 612 - 72 + 12);
  EXPECT_LE(yMax, 792 - 36 + 12);
}

// Left and top edges, in points, of the first word of a PDF that starts
// with `text`.
QPointF WordAt(const QString& pdf, const QString& text) {
  const QString bbox = Poppler("pdftotext", {"-bbox", pdf, "-"});
  const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = word.globalMatch(bbox); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(3).startsWith(text)) return {m.captured(1).toDouble(), m.captured(2).toDouble()};
  }
  return {-1, -1};
}

TEST_F(GraphOutput, PrintedLegendBoxFollowsTheWindowLegend) {
  Open(graphs.pltDef);
  auto print = [&](const std::string& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(File(name));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    EXPECT_TRUE(commands->PrintTo(printer));
    return File(name);
  };
  // In the plot area's bottom-right corner on screen: near the page's
  // bottom-right margin corner (540, 756 points).
  const QPointF corner = WordAt(print("corner.pdf"), "Stage:");
  if (corner.x() < 0) GTEST_SKIP() << "pdftotext is not available";
  EXPECT_GT(corner.x(), 400);
  EXPECT_GT(corner.y(), 600);
  // Dragged to the window's top-left corner: the box starts at the plot
  // area's top-left corner on the page (the text after its line sample).
  form->Legend()->move(0, 0);
  const QPointF moved = WordAt(print("moved.pdf"), "Stage:");
  EXPECT_LT(moved.x(), 72 + 80);
  EXPECT_LT(moved.y(), 72 + 60);
}

// The bytes of a file; empty when it cannot be read.
QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole PDF: the header, one page object and the end-of-file mark.
void ExpectOnePagePdf(const QString& file) {
  const QByteArray pdf = Contents(file);
  ASSERT_FALSE(pdf.isEmpty()) << file.toStdString();
  EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST_F(GraphOutput, WithoutAPrinterPrintGoesIntoTheNamedPdfFile) {
  Open(graphs.pltDef);
  commands->SetPrintRoute([] { return TPrintRoute::PdfFile; });
  QStringList proposals;
  QString answer = File("deflection print.pdf");
  commands->SetPdfAsker([&](const QString& proposal) {
    proposals << proposal;
    return answer;
  });
  commands->UpdateMenu();
  EXPECT_TRUE(commands->Action(TPlotItem::Print)->isEnabled());
  EXPECT_TRUE(commands->Action(TPlotItem::PageSetup)->isEnabled());
  EXPECT_EQ(commands->Action(TPlotItem::Print)->statusTip(), kPrintToPdfHint);

  commands->Action(TPlotItem::Print)->trigger();
  ASSERT_EQ(proposals.size(), 1);
  EXPECT_TRUE(proposals[0].endsWith("/Deflection vs Depth.pdf")) << proposals[0].toStdString();
  EXPECT_TRUE(messages.empty());
  ExpectOnePagePdf(answer);
  test::KeepFile(answer, "printed_to_pdf_deflection.pdf");
  const QString text = Poppler("pdftotext", {answer, "-"});
  if (!text.isEmpty()) {
    EXPECT_TRUE(text.contains("Deflection (in)")) << text.toStdString();
  }

  // Cancelling the file dialog prints nothing and says nothing; the
  // folder of the last PDF is proposed.
  answer.clear();
  commands->Action(TPlotItem::Print)->trigger();
  ASSERT_EQ(proposals.size(), 2);
  EXPECT_EQ(proposals[1], File("Deflection vs Depth.pdf"));
  EXPECT_TRUE(messages.empty());

  // A folder that could not be written is not proposed again.
  answer = File("no-such-folder/graph.pdf");
  commands->Action(TPlotItem::Print)->trigger();
  EXPECT_EQ(messages.size(), 1u);
  answer.clear();
  commands->Action(TPlotItem::Print)->trigger();
  ASSERT_EQ(proposals.size(), 4);
  EXPECT_EQ(proposals[3], File("Deflection vs Depth.pdf"));
}

TEST_F(GraphOutput, ThePdfFollowsThePageSetup) {
  Open(graphs.pltDef);
  // A4 across, margins of two inches left and half an inch elsewhere.
  commands->Printer().setPageSize(QPageSize(QPageSize::A4));
  commands->Printer().setPageOrientation(QPageLayout::Landscape);
  commands->Margins() = {2000, 500, 500, 500};
  const QString file = File("a4.pdf");
  ASSERT_TRUE(commands->PrintToPdf(file));
  EXPECT_TRUE(messages.empty());
  ExpectOnePagePdf(file);
  const QString info = Poppler("pdfinfo", {file});
  if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not available";
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Deflection vs Depth\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)"))) << info.toStdString();
  // Nothing of the graph left of the two-inch margin.
  const QString bbox = Poppler("pdftotext", {"-bbox", file, "-"});
  const QRegularExpression word(R"re(<word xMin="([\d.]+)")re");
  double xMin = 1e9;
  for (auto it = word.globalMatch(bbox); it.hasNext();) xMin = std::min(xMin, it.next().captured(1).toDouble());
  EXPECT_GE(xMin, 144 - 1);
  EXPECT_LT(xMin, 144 + 40);
}

TEST_F(GraphOutput, APdfThatCannotBeWrittenIsToldWithItsNameAndReason) {
  Open(graphs.pltDef);
  struct Case {
    QString file;
    const char* reason;
  } cases[] = {
      {File("no-such-folder/graph.pdf"), "No such file or directory"},
      {File(""), "directory"},  // the scratch folder itself
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_FALSE(commands->PrintToPdf(c.file)) << c.file.toStdString();
    ASSERT_EQ(messages.size(), 1u) << c.file.toStdString();
    EXPECT_NE(messages[0].find(c.file.toStdString()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("printed to"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Nothing was printed"), std::string::npos) << messages[0];
  }
  EXPECT_FALSE(QFile::exists(File("no-such-folder/graph.pdf")));

  // Through the Print command the same message, and nothing else.
  commands->SetPrintRoute([] { return TPrintRoute::PdfFile; });
  commands->SetPdfAsker([&](const QString&) { return cases[0].file; });
  messages.clear();
  commands->PrintClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not be written"), std::string::npos) << messages[0];
}

TEST_F(GraphOutput, PrintingOverAnExistingPdfReplacesIt) {
  Open(graphs.pltMom);
  const QString file = File("moment.pdf");
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
  }
  ASSERT_TRUE(commands->PrintToPdf(file));
  ExpectOnePagePdf(file);
}

TEST_F(GraphOutput, EachFormatWritesItsOwnKindOfFile) {
  Open(graphs.pltDef);
  TBitmapAttributes a;
  a.WidthIn = 5;
  a.HeightIn = 2.5L;
  a.PixelsPerInch = 120;
  a.Colors = TColorDepth::Colors256;
  struct Case {
    const char* name;
    std::optional<TSaveFormat> format;
    QByteArray magic;
    const char* reader;  // the image reader's name of a bitmap, "" for vector files
  } cases[] = {
      {"graph.bmp", std::nullopt, "BM", "bmp"},
      {"graph.png", std::nullopt, "\x89PNG\r\n\x1a\n", "png"},
      {"graph.jpg", std::nullopt, "\xff\xd8\xff", "jpeg"},
      {"graph.jpeg", std::nullopt, "\xff\xd8\xff", "jpeg"},
      {"graph.svg", std::nullopt, "<?xml", ""},
      {"graph.pdf", std::nullopt, "%PDF-", ""},
      // The format chosen in the dialog, whatever the name's extension.
      {"graph.v2", TSaveFormat::Png, "\x89PNG\r\n\x1a\n", "png"},
      {"stage.3", TSaveFormat::Svg, "<?xml", ""},
  };
  for (const Case& c : cases) {
    const QString file = File(c.name);
    ASSERT_TRUE(commands->SaveTo(file, a, c.format)) << c.name;
    const QByteArray bytes = Contents(file);
    EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name << ": " << bytes.left(8).toHex().toStdString();
    if (*c.reader) {
      QImageReader reader(file);
      EXPECT_EQ(reader.format(), c.reader) << c.name;
      // The size chosen: 5 by 2.5 inches at 120 pixels per inch.
      EXPECT_EQ(reader.size(), QSize(600, 300)) << c.name;
    } else if (bytes.startsWith("<?xml")) {
      EXPECT_TRUE(bytes.contains("<svg")) << c.name;
      // Points: the pixels per inch do not apply to a vector file.
      EXPECT_EQ(QSvgRenderer(file).viewBox(), QRect(0, 0, 360, 180)) << c.name;
    } else {
      EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
      const QString info = Poppler("pdfinfo", {file});
      if (!info.isEmpty()) {
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+360 x 180 pts"))) << info.toStdString();
      }
    }
  }
  EXPECT_TRUE(messages.empty());
  // JPEG keeps true colour: the 256-colour choice does not apply to it.
  EXPECT_EQ(QImage(File("graph.jpg")).colorCount(), 0);
  EXPECT_LE(QImage(File("graph.png")).colorCount(), 256);
  EXPECT_GT(QImage(File("graph.png")).colorCount(), 0);
}

TEST_F(GraphOutput, AFailedSaveNamesTheReasonAndKeepsTheOldFile) {
  Open(graphs.pltDef);
  // A folder where the file should be: nothing can replace it.
  ASSERT_TRUE(QDir(File("")).mkdir("taken.png"));
  EXPECT_FALSE(commands->SaveTo(File("taken.png"), TBitmapAttributes{}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(File("taken.png").toStdString()), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("directory"), std::string::npos) << messages[0];
  EXPECT_TRUE(QFileInfo(File("taken.png")).isDir());
}

TEST_F(GraphOutput, PrinterMarginsRoundTripInThousandthsOfAnInch) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const TPageMargins m{750, 1000, 1250, 500};
  ApplyMargins(printer, m);
  EXPECT_EQ(MarginsOf(printer), m);
}

}  // namespace
}  // namespace ramvex
