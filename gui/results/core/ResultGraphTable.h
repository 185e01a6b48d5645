// The result graphs described once: one row per graph gives the command
// that opens it, its menu text and tool tip, what it shows of the plot data
// file, its captions and units, and where the export and the calculation
// report place it.  The graph model, the command rules, the export layout,
// the report and the main window read these rows; a graph added here is
// picked up by each of them, and the checks below refuse an incomplete row.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace ramvex {

// The result graphs, in the order of the Graphics menu; the rows of
// kGraphRows stand in the same order.
enum class TGraph { pltPY, pltDef, pltMom, pltShear, pltSoil, pltDMS, pltLD, PltCombine, pltEnv, pltUtil, Count };
constexpr int kGraphCount = static_cast<int>(TGraph::Count);

// What a graph draws of the plot data file.
enum class TGraphQuantity {
  PYCurves,               // the p-y curves of the last block
  Deflection,             // one curve per block
  Moment,
  Shear,
  Reaction,
  EarthPressure,          // total lateral pressure per block
  DeflectionMomentShear,  // three panels and the soil strip
  EarthPressureParts,     // total, soils and surcharge parts of the first block
  // Largest and least deflection, moment and shear at every node over the
  // blocks, three panels; a job of several problems only.
  Envelope,
  // The structural check of the chosen section: bending, shear and
  // interaction utilisation and the limit 1.0, from the design criteria
  // rather than the plot data file.
  Utilisation,
};

struct TGraphRow {
  TGraph Graph = TGraph::Count;
  // Object name of the main window's command that opens the graph.
  const char* Command = "";
  // With "&" before the access key.
  const char* MenuText = "";
  // Tool tip of its tool button; empty when the graph has no button.
  const char* Hint = "";
  bool SeparatorBefore = false;
  TGraphQuantity Quantity = TGraphQuantity::Deflection;
  const char* Caption = "";
  // Legend prefix of a curve, followed by its number or depth.
  const char* CurveName = "";
  const char* XCaption = "";
  const char* XUnits = "";
  const char* YCaption = "";
  const char* YUnits = "";
  bool XOnTop = true;
  // The command opens a window and needs a curve of more than one point;
  // without it the command follows the results alone.
  bool NeedsCurve = true;
  // Place in the export list (1 first); 0: not offered.
  int ExportPosition = 0;
  // Place among the graphs of a problem in the calculation report (1
  // first); 0: not drawn there.
  int ReportPosition = 0;
  // Drawn once for the whole job in the calculation report's summary.
  bool InJobSummary = false;
};

inline constexpr std::array<TGraphRow, kGraphCount> kGraphRows = {{
    {.Graph = TGraph::pltPY, .Command = "Comppy", .MenuText = "p-&y Curves", .Hint = "View p-y Curves",
     .Quantity = TGraphQuantity::PYCurves, .Caption = "p-y Curves", .CurveName = "Depth ", .XCaption = "y",
     .XUnits = "L", .YCaption = "p", .YUnits = "F/L", .XOnTop = false, .ExportPosition = 1, .ReportPosition = 6},
    {.Graph = TGraph::pltDef, .Command = "CompDef", .MenuText = "&Deflection vs Depth", .Hint = "Deflection Diagram",
     .SeparatorBefore = true, .Quantity = TGraphQuantity::Deflection, .Caption = "Deflection vs Depth",
     .CurveName = "Load #", .XCaption = "Deflection", .XUnits = "L", .YCaption = "Depth", .ExportPosition = 2,
     .ReportPosition = 1},
    {.Graph = TGraph::pltMom, .Command = "CompMom", .MenuText = "&Moment vs Depth", .Hint = "Moment Diagram",
     .Quantity = TGraphQuantity::Moment, .Caption = "Moment vs Depth", .CurveName = "Load #",
     .XCaption = "Bending Moment", .YCaption = "Depth", .ExportPosition = 4, .ReportPosition = 2},
    {.Graph = TGraph::pltShear, .Command = "CompShear", .MenuText = "&Shear vs Depth", .Hint = "Shear Diagram",
     .Quantity = TGraphQuantity::Shear, .Caption = "Shear vs Depth", .CurveName = "Load #", .XCaption = "Shear",
     .YCaption = "Depth", .ExportPosition = 3, .ReportPosition = 3},
    {.Graph = TGraph::pltSoil, .Command = "CompSoil", .MenuText = "Net &Reaction vs Depth",
     .Hint = "Net Reaction Diagram", .Quantity = TGraphQuantity::Reaction, .Caption = "Net Reaction vs Depth",
     .CurveName = "Load #", .XCaption = "Reaction", .XUnits = "F", .YCaption = "Depth", .ExportPosition = 5,
     .ReportPosition = 4},
    {.Graph = TGraph::pltDMS, .Command = "DefMomShear", .MenuText = "&Deflection, Moment and Shear",
     .Hint = "DMV Diagrams", .Quantity = TGraphQuantity::DeflectionMomentShear,
     .Caption = "Deflection, Moment, Shear vs Depth", .CurveName = "Curve #", .XCaption = "Deflection",
     .XUnits = "L", .YCaption = "Depth"},
    {.Graph = TGraph::pltLD, .Command = "CompLD", .MenuText = "Earth &Pressure Distribution",
     .Hint = "Pressure Diagram", .SeparatorBefore = true, .Quantity = TGraphQuantity::EarthPressure,
     .Caption = "Earth Pressure Distribution", .CurveName = "Curve #", .XCaption = "Distributed load",
     .XUnits = "F/L", .YCaption = "Depth", .ExportPosition = 6, .ReportPosition = 5},
    {.Graph = TGraph::PltCombine, .Command = "CompCombine", .MenuText = "Earth Pressure Combined",
     .Quantity = TGraphQuantity::EarthPressureParts, .Caption = "Earth Pressure Combined", .CurveName = "Curve #",
     .XCaption = "Distributed Load", .XUnits = "F/L", .YCaption = "Depth", .YUnits = "L2", .NeedsCurve = false,
     .ExportPosition = 7},
    // Beyond the original graphs.  Its values go to the workbook's
    // "Envelope" sheet rather than to a data sheet of its own.
    {.Graph = TGraph::pltEnv, .Command = "CompEnvelope", .MenuText = "En&velope of All Problems",
     .Quantity = TGraphQuantity::Envelope, .Caption = "Envelope of Deflection, Moment, Shear", .CurveName = "Curve #",
     .XCaption = "Deflection", .XUnits = "L", .YCaption = "Depth", .InJobSummary = true},
    {.Graph = TGraph::pltUtil, .Command = "CompUtil", .MenuText = "Structural &Utilisation vs Depth",
     .SeparatorBefore = true, .Quantity = TGraphQuantity::Utilisation, .Caption = "Structural Utilisation vs Depth",
     .CurveName = "Curve #", .XCaption = "Utilisation", .YCaption = "Depth", .ReportPosition = 7},
}};

constexpr const TGraphRow& GraphRow(TGraph graph) { return kGraphRows[static_cast<size_t>(graph)]; }

// Rows with a place in `position` (ExportPosition or ReportPosition), in
// that order.
template <int TGraphRow::*Position>
constexpr int PlacedCount(std::span<const TGraphRow> rows = kGraphRows) {
  int n = 0;
  for (const TGraphRow& r : rows) n += r.*Position > 0 ? 1 : 0;
  return n;
}

// Why a table of graph rows is unusable, or empty when it is whole: every
// row names its graph in table order, has a command, a menu text and a
// caption, and the export and report places are 1..n without gaps or
// repeats.
constexpr std::string_view GraphTableFault(std::span<const TGraphRow> rows) {
  auto empty = [](const char* s) { return s == nullptr || *s == '\0'; };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TGraphRow& r = rows[i];
    if (static_cast<size_t>(r.Graph) != i) return "a row out of the order of its graphs";
    if (empty(r.Command)) return "a row without a command";
    if (empty(r.MenuText)) return "a row without a menu text";
    if (empty(r.Caption)) return "a row without a caption";
    for (size_t j = 0; j < i; ++j) {
      if (std::string_view(rows[j].Command) == r.Command) return "two rows with one command";
    }
  }
  auto places = [&rows](int TGraphRow::*position) {
    int n = 0;
    for (const TGraphRow& r : rows) n += r.*position > 0 ? 1 : 0;
    for (int p = 1; p <= n; ++p) {
      int found = 0;
      for (const TGraphRow& r : rows) found += r.*position == p ? 1 : 0;
      if (found != 1) return false;
    }
    return true;
  };
  if (!places(&TGraphRow::ExportPosition)) return "export places not 1..n once each";
  if (!places(&TGraphRow::ReportPosition)) return "report places not 1..n once each";
  return {};
}
static_assert(GraphTableFault(kGraphRows).empty());

// The rows placed by `position`, in that order.
template <int TGraphRow::*Position, size_t N = PlacedCount<Position>()>
constexpr std::array<const TGraphRow*, N> PlacedRows() {
  std::array<const TGraphRow*, N> out{};
  for (const TGraphRow& r : kGraphRows) {
    if (r.*Position > 0) out[static_cast<size_t>(r.*Position - 1)] = &r;
  }
  return out;
}

}  // namespace ramvex
