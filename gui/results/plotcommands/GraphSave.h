// Saving a result graph to a file: a bitmap (BMP by default, PNG or JPEG)
// of a size given in inches and pixels per inch, or the same picture as
// vector drawing in SVG or PDF.  Every format is painted by the one graph
// drawing routine; only the target differs.  The formats, their filters and
// what the Save Attributes dialog asks for each are one table here; the
// choices of the last save are remembered from one start of the program to
// the next.
#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

#include "PlotDraw.h"
#include "ResultGraphs.h"

namespace ramvex {

// Colour depth of a saved bitmap.  Vector files keep full colour.
enum class TColorDepth { BlackWhite, Colors16, Colors256, HighColor, TrueColor };

// What the "Save Attributes" dialog asks for.
struct TBitmapAttributes {
  long double HeightIn = 4;
  long double WidthIn = 6;
  int PixelsPerInch = 72;
  TColorDepth Colors = TColorDepth::Colors16;
  bool operator==(const TBitmapAttributes&) const = default;
};

// Smallest values the dialog accepts.
constexpr long double kMinBitmapInches = 2;
constexpr int kMinPixelsPerInch = 10;

// The largest side of a saved picture: the painter's integer coordinates
// and the file formats' headers stay well inside their range below it.
constexpr int kMaxBitmapSide = 32767;

enum class TSaveFormat { Bmp, Png, Jpeg, Svg, Pdf };

// What the Save Attributes dialog asks for a format.  Height and width in
// inches are always asked: they are the bitmap's size with the pixels per
// inch, and the page of a vector file.
struct TSaveQuestions {
  bool PixelsPerInch = false;  // and the picture's size in pixels shown
  bool Colors = false;         // the colour depth
  bool operator==(const TSaveQuestions&) const = default;
};

struct TSaveFormatRow {
  TSaveFormat Format;
  const char* Filter;  // of the save dialog
  const char* Suffix;  // added to a name typed without one
  const char* Name;    // for the dialog and the settings
  TSaveQuestions Asks;
};
// BMP first, the designed default.
extern const std::array<TSaveFormatRow, 5> kSaveFormats;
const TSaveFormatRow& SaveFormatRow(TSaveFormat format);

// Format by the file's extension (case ignored, .jpeg too); none for any
// other extension.
std::optional<TSaveFormat> FormatOfName(const QString& fileName);
// The same with BMP, the dialog's default, for any other extension.
TSaveFormat SaveFormatFor(const QString& fileName);

// Filters of the save dialog, BMP first, and the extension that each adds
// to a name typed without one.
QString SaveFilters();
QString DefaultSuffix(const QString& filter);

// What the save dialog chose: an extension of ours typed in the name
// decides the format; otherwise the chosen filter does (BMP for none), and
// a name typed without any extension takes the filter's.
struct TSaveTarget {
  QString FileName;
  TSaveFormat Format = TSaveFormat::Bmp;
  bool operator==(const TSaveTarget&) const = default;
};
TSaveTarget SaveTargetFor(const QString& filter, const QString& fileName);

// Vector files are drawn in points: a picture of the same inches looks as
// the bitmap of 72 pixels per inch does.
constexpr int kVectorUnitsPerInch = 72;

// The choices of the last save, offered by the next one.
struct TSaveChoices {
  TSaveFormat Format = TSaveFormat::Bmp;
  QString Folder;  // empty: the dialog's own start
  TBitmapAttributes Attributes;
  bool operator==(const TSaveChoices&) const = default;
};
// Read from and written to the program's settings; a value missing, of
// another kind or out of its range reads as its default.
TSaveChoices LoadSaveChoices();
void StoreSaveChoices(const TSaveChoices& choices);

// Pixels of the picture: round(pixels per inch x inches) each way.  Empty
// when either side is below one pixel or above kMaxBitmapSide, or a value
// is not a number.
std::optional<QSize> BitmapSize(const TBitmapAttributes& attributes);

// Shown when the picture cannot be made; nothing is saved then.
extern const char kNotEnoughMemory[];

// Where the picture is placed and how it is measured.
struct TSaveOptions {
  // The screen's pixels per inch: ticks, markers and fonts of a saved
  // picture keep their screen size, so a small bitmap reads like the window.
  int ScreenDpi = 96;
  // Top-left corner of the on-screen legend as fractions of the window;
  // negative puts the legend box in the plot area's bottom-right corner.
  QPointF LegendAt{-1, -1};
};

// Paints the graph into a new bitmap of the attributes' size and colour
// depth.  A null image when it cannot be made (too large, out of memory).
QImage RenderBitmap(const TGraphPlot& graph, const TGraphView& view, const TBitmapAttributes& attributes,
                    const TSaveOptions& options = {});

// Saves the graph in `format`.  An existing file is replaced only when the
// new one was written whole.  False after telling `errors` why:
// kNotEnoughMemory when the picture cannot be made, or that the file could
// not be written and the system's reason.  The attributes that the format
// does not ask for are not used.
bool SaveGraph(const QString& fileName, TSaveFormat format, const TGraphPlot& graph, const TGraphView& view,
               const TBitmapAttributes& attributes, const TSaveOptions& options, const TMessageSink& errors);

}  // namespace ramvex
