#include "GraphSave.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSettings>
#include <QSvgGenerator>

#include <cmath>
#include <new>

#include "ProgramSettings.h"

namespace ramvex {

const char kNotEnoughMemory[] = "There is not enough memory to complete this task.";

const std::array<TSaveFormatRow, 5> kSaveFormats = {{
    {TSaveFormat::Bmp, "Bitmap (*.bmp)", "bmp", "Bitmap", {true, true}},
    {TSaveFormat::Png, "PNG image (*.png)", "png", "PNG image", {true, true}},
    {TSaveFormat::Jpeg, "JPEG image (*.jpg *.jpeg)", "jpg", "JPEG image", {true, false}},
    {TSaveFormat::Svg, "SVG drawing (*.svg)", "svg", "SVG drawing", {false, false}},
    {TSaveFormat::Pdf, "PDF document (*.pdf)", "pdf", "PDF document", {false, false}},
}};

namespace {

// The sixteen colours of the classic palette hold every curve colour, so a
// 16-colour bitmap keeps the curves exact.
QList<QRgb> SixteenColours() {
  QList<QRgb> table;
  for (unsigned c : CurveColours) {
    const QRgb rgb = 0xFF000000u | c;
    if (!table.contains(rgb)) table << rgb;
  }
  table << qRgb(255, 255, 255);
  return table;
}

// A line drawing in black and white: whatever is not paper is ink, so light
// curve colours (yellow, aqua) do not vanish.
QImage BlackAndWhite(const QImage& image) {
  QImage mono(image.size(), QImage::Format_Mono);
  if (mono.isNull()) return mono;
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.setDotsPerMeterX(image.dotsPerMeterX());
  mono.setDotsPerMeterY(image.dotsPerMeterY());
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) mono.setPixel(x, y, (line[x] & 0xFFFFFFu) == 0xFFFFFFu ? 0 : 1);
  }
  return mono;
}

QImage WithDepth(const QImage& image, TColorDepth depth) {
  switch (depth) {
    case TColorDepth::BlackWhite:
      return BlackAndWhite(image);
    case TColorDepth::Colors16:
      return image.convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither);
    case TColorDepth::Colors256:
      return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case TColorDepth::HighColor:
      return image.convertToFormat(QImage::Format_RGB16);
    case TColorDepth::TrueColor:
      return image;
  }
  return image;
}

TDrawOptions SaveDrawOptions(const TSaveOptions& o) {
  TDrawOptions d;
  d.Target = TDrawTarget::Bitmap;
  d.Dx = d.Dy = o.ScreenDpi > 0 ? o.ScreenDpi : 96;
  d.LegendAt = o.LegendAt;
  return d;
}

// A device pixel of a vector file is a point.
QSize VectorSize(const TBitmapAttributes& a) {
  TBitmapAttributes points = a;
  points.PixelsPerInch = kVectorUnitsPerInch;
  return BitmapSize(points).value_or(QSize());
}

bool SaveSvg(QIODevice& file, const TGraphPlot& graph, const TGraphView& view, QSize size,
             const TSaveOptions& options) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(kVectorUnitsPerInch);
  svg.setTitle(QString::fromStdString(graph.Caption));
  QPainter p;
  if (!p.begin(&svg)) return false;
  draw(p, QRect(QPoint(0, 0), size), graph, view, SaveDrawOptions(options));
  return p.end();
}

bool SavePdf(QIODevice& file, const TGraphPlot& graph, const TGraphView& view, QSize size,
             const TSaveOptions& options) {
  QPdfWriter pdf(&file);
  pdf.setTitle(QString::fromStdString(graph.Caption));
  pdf.setCreator(QStringLiteral("Ramvex2015"));
  // One page of exactly the picture's size, without margins.
  pdf.setResolution(kVectorUnitsPerInch);
  const QPageSize page(QSizeF(static_cast<double>(size.width()) / kVectorUnitsPerInch,
                              static_cast<double>(size.height()) / kVectorUnitsPerInch),
                       QPageSize::Inch, QString(), QPageSize::ExactMatch);
  if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()))) return false;
  QPainter p;
  if (!p.begin(&pdf)) return false;
  draw(p, QRect(QPoint(0, 0), size), graph, view, SaveDrawOptions(options));
  return p.end();
}

QString Key(const char* name) { return QStringLiteral("SaveToDisk/") + QLatin1String(name); }

}  // namespace

const TSaveFormatRow& SaveFormatRow(TSaveFormat format) {
  for (const TSaveFormatRow& row : kSaveFormats) {
    if (row.Format == format) return row;
  }
  return kSaveFormats.front();
}

std::optional<TSaveFormat> FormatOfName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("jpeg")) return TSaveFormat::Jpeg;
  for (const TSaveFormatRow& row : kSaveFormats) {
    if (suffix == QLatin1String(row.Suffix)) return row.Format;
  }
  return std::nullopt;
}

TSaveFormat SaveFormatFor(const QString& fileName) { return FormatOfName(fileName).value_or(TSaveFormat::Bmp); }

QString SaveFilters() {
  QStringList filters;
  for (const TSaveFormatRow& row : kSaveFormats) filters << QString::fromLatin1(row.Filter);
  return filters.join(QStringLiteral(";;"));
}

QString DefaultSuffix(const QString& filter) {
  for (const TSaveFormatRow& row : kSaveFormats) {
    if (filter == QLatin1String(row.Filter)) return QString::fromLatin1(row.Suffix);
  }
  return QStringLiteral("bmp");
}

TSaveTarget SaveTargetFor(const QString& filter, const QString& fileName) {
  if (const std::optional<TSaveFormat> typed = FormatOfName(fileName)) return {fileName, *typed};
  TSaveFormat chosen = TSaveFormat::Bmp;
  for (const TSaveFormatRow& row : kSaveFormats) {
    if (filter == QLatin1String(row.Filter)) chosen = row.Format;
  }
  // The name the dialog confirmed stays as typed when it has an extension
  // of its own; one without gets the format's.
  const bool bare = QFileInfo(fileName).suffix().isEmpty() && !fileName.endsWith(QLatin1Char('.'));
  return {bare ? fileName + QLatin1Char('.') + QLatin1String(SaveFormatRow(chosen).Suffix) : fileName, chosen};
}

TSaveChoices LoadSaveChoices() {
  QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
  settings.beginGroup(QLatin1String(kSettingsGroup));
  TSaveChoices c;
  const QString format = settings.value(Key("Format")).toString();
  for (const TSaveFormatRow& row : kSaveFormats) {
    if (format == QLatin1String(row.Suffix)) c.Format = row.Format;
  }
  const QString folder = settings.value(Key("Folder")).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) c.Folder = folder;
  auto inches = [&](const char* name, long double& out) {
    bool ok = false;
    const double v = settings.value(Key(name)).toDouble(&ok);
    if (ok && std::isfinite(v) && v >= static_cast<double>(kMinBitmapInches) && v <= kMaxBitmapSide) out = v;
  };
  inches("Height", c.Attributes.HeightIn);
  inches("Width", c.Attributes.WidthIn);
  bool ok = false;
  const int ppi = settings.value(Key("PixelsPerInch")).toInt(&ok);
  if (ok && ppi >= kMinPixelsPerInch && ppi <= kMaxBitmapSide) c.Attributes.PixelsPerInch = ppi;
  const int colours = settings.value(Key("Colors")).toInt(&ok);
  if (ok && colours >= 0 && colours <= static_cast<int>(TColorDepth::TrueColor)) {
    c.Attributes.Colors = static_cast<TColorDepth>(colours);
  }
  return c;
}

void StoreSaveChoices(const TSaveChoices& c) {
  QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
  settings.beginGroup(QLatin1String(kSettingsGroup));
  settings.setValue(Key("Format"), QLatin1String(SaveFormatRow(c.Format).Suffix));
  settings.setValue(Key("Folder"), c.Folder);
  settings.setValue(Key("Height"), static_cast<double>(c.Attributes.HeightIn));
  settings.setValue(Key("Width"), static_cast<double>(c.Attributes.WidthIn));
  settings.setValue(Key("PixelsPerInch"), c.Attributes.PixelsPerInch);
  settings.setValue(Key("Colors"), static_cast<int>(c.Attributes.Colors));
}

std::optional<QSize> BitmapSize(const TBitmapAttributes& a) {
  const long double w = std::round(static_cast<long double>(a.PixelsPerInch) * a.WidthIn);
  const long double h = std::round(static_cast<long double>(a.PixelsPerInch) * a.HeightIn);
  // Written so that a NaN fails too.
  if (!(w >= 1 && w <= kMaxBitmapSide && h >= 1 && h <= kMaxBitmapSide)) return std::nullopt;
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

QImage RenderBitmap(const TGraphPlot& graph, const TGraphView& view, const TBitmapAttributes& a,
                    const TSaveOptions& options) {
  const std::optional<QSize> size = BitmapSize(a);
  if (!size) return {};
  QImage image;
  try {
    image = QImage(*size, QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (image.isNull()) return image;
  const int dotsPerMeter = static_cast<int>(std::lround(a.PixelsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  {
    QPainter p(&image);
    draw(p, image.rect(), graph, view, SaveDrawOptions(options));
  }
  try {
    return WithDepth(image, a.Colors);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool SaveGraph(const QString& fileName, TSaveFormat format, const TGraphPlot& graph, const TGraphView& view,
               const TBitmapAttributes& a, const TSaveOptions& options, const TMessageSink& errors) {
  auto fail = [&](const std::string& message) {
    if (errors) errors(message);
    return false;
  };
  const bool vector = format == TSaveFormat::Svg || format == TSaveFormat::Pdf;
  const QSize vectorSize = VectorSize(a);
  if (vector ? vectorSize.isEmpty() : !BitmapSize(a)) return fail(kNotEnoughMemory);
  QImage image;
  if (!vector) {
    // JPEG asks no colour depth: it keeps true colour.
    TBitmapAttributes raster = a;
    if (!SaveFormatRow(format).Asks.Colors) raster.Colors = TColorDepth::TrueColor;
    image = RenderBitmap(graph, view, raster, options);
    if (image.isNull()) return fail(kNotEnoughMemory);
  }
  // A save file: the name is taken only once the whole file is on disk.
  QSaveFile file(fileName);
  auto cannotWrite = [&](const QString& reason) {
    return fail("The graph could not be saved to " + fileName.toStdString() + " (" +
                (reason.isEmpty() ? std::string("unknown error") : reason.toStdString()) +
                "). Check the folder and the file name.");
  };
  if (!file.open(QIODevice::WriteOnly)) return cannotWrite(file.errorString());
  bool written = false;
  switch (format) {
    case TSaveFormat::Svg:
      written = SaveSvg(file, graph, view, vectorSize, options);
      break;
    case TSaveFormat::Pdf:
      written = SavePdf(file, graph, view, vectorSize, options);
      break;
    case TSaveFormat::Bmp:
    case TSaveFormat::Png:
    case TSaveFormat::Jpeg: {
      QImageWriter writer(&file, format == TSaveFormat::Bmp ? "BMP" : format == TSaveFormat::Png ? "PNG" : "JPEG");
      if (format == TSaveFormat::Jpeg) writer.setQuality(95);
      written = writer.write(image);
      if (!written) {
        file.cancelWriting();
        return cannotWrite(writer.errorString());
      }
      break;
    }
  }
  if (!written || file.error() != QFileDevice::NoError) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return cannotWrite(reason);
  }
  if (!file.commit()) return cannotWrite(file.errorString());
  return true;
}

}  // namespace ramvex
