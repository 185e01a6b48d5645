#include "InputEcho.h"

#include <string>

#include "ProgramData.h"
#include "ResultsSummary.h"
#include "Units.h"

namespace ramvex {

namespace {

std::string Number(long double v) { return NumberText(static_cast<double>(v), 6); }

// The menu command's caption without its accelerator mark.
std::string UnitSystemText(int system) {
  std::string s = UnitSystemCaption(system);
  std::erase(s, '&');
  return s;
}

// Headings and choices are padded with blanks to size the editor's
// columns; printed, the words are separated by one blank.
std::string Words(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

const char* YesNo(bool v) { return v ? "yes" : "no"; }

const char* EarthPressureText(const TProgramData& p) {
  // What the data file carries, not the menu's flags alone: a new project
  // generates the triangular distribution before any file is read.
  switch (p.DerivedEarthPressureOption(false)) {
    case 1:
      return "user-specified distribution";
    case 2:
      return "generated, triangular";
    case 3:
      return "generated, trapezoidal (anchored wall)";
    default:
      return "none";
  }
}

// The site records (wall and water, surcharges, soil layers) are in the
// data file only when the earth pressure or the p-y curves are generated;
// without them the engine reads none of their values.
bool HasSiteRecords(const TProgramData& p) {
  return p.DerivedEarthPressureOption(false) >= kTriangularEarthPressure || p.GeneratePYCurves;
}

// The surface pressure as the dialog shows it: per square foot in US units
// (the project keeps it per square inch), as typed in the others.
long double ShownSurfacePressure(const TProgramData& p) {
  return p.UnitSystem == kEnglishUnits ? p.SurfacePressure * 144 : p.SurfacePressure;
}

int SurchargeRows(const TProgramData& p) { return p.ApplySurcharge ? p.Tables().SurchargeTable->RowCount() : 0; }

// What the file carries of surcharges.  The menu's flag covers the table
// of point, line and strip loads only; a uniform surface pressure is read
// with the site records whatever the flag says.
std::string SurchargeText(const TProgramData& p) {
  if (!HasSiteRecords(p)) {
    // What the project holds is said not to be analysed rather than left out.
    const bool given = p.SurfacePressure != 0 || SurchargeRows(p) > 0;
    return given ? "not analysed: surcharges are read only with generated earth pressure or p-y curves" : "none";
  }
  std::string s;
  if (p.SurfacePressure != 0) {
    s = "uniform surface pressure " + Number(ShownSurfacePressure(p)) + " " + RenderUnits("F/L2^2", p.UnitSystem);
  }
  if (const int n = SurchargeRows(p); n > 0) {
    s += (s.empty() ? "" : "; ") + std::to_string(n) + (n == 1 ? " point, line or strip load" : " point, line or strip loads");
  }
  return s.empty() ? "none" : s;
}

const char* PYText(const TProgramData& p) {
  if (p.GeneratePYCurves) return p.ApplyExternalPYCurves ? "generated from the soil layers and user curves"
                                                         : "generated from the soil layers";
  return p.ApplyExternalPYCurves ? "user curves" : "none";
}

}  // namespace

void EchoTable(const TGridTable& table, std::vector<TEchoTable>& out) {
  TEchoTable t;
  t.Caption = Words(table.Owner() ? table.EditorTitle() : table.Caption());
  std::vector<const TGridTable*> nested;
  const int columns = table.VisibleColumnCount();
  for (int c = 0; c < columns; ++c) {
    const TColumn* col = table.VisibleColumn(c);
    std::string heading;
    for (int i = 0; i < col->HeaderLineCount(); ++i) {
      const std::string line = Words(col->HeaderLine(i));
      if (line.empty()) continue;
      heading += (heading.empty() ? "" : " ") + line;
    }
    t.Heading.push_back(heading);
  }
  for (int r = 0; r < table.RowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) {
      const TColumn* col = table.VisibleColumn(c);
      if (col->TypeId() == TTableColumn::kTypeId) {
        const TGridTable* n = col->GetTable(r);
        row.push_back(n ? "table below" : "");
        if (n) nested.push_back(n);
      } else if (const auto* choice = dynamic_cast<const TEnumColumn*>(col)) {
        // A choice prints as its name, as the editor's list shows it; the
        // list of soil types is the soil-type table's.
        const int k = choice->GetInt(r);
        const auto& names = choice->Choices();
        row.push_back(k >= 1 && k <= static_cast<int>(names.size()) ? Words(names[static_cast<size_t>(k - 1)])
                                                                     : "unknown choice " + std::to_string(k));
      } else {
        row.push_back(col->GetText(r));
      }
    }
    t.Rows.push_back(std::move(row));
  }
  out.push_back(std::move(t));
  for (const TGridTable* n : nested) EchoTable(*n, out);
}

std::vector<TEchoTable> EchoInput(const TProgramData& p) {
  std::vector<TEchoTable> out;
  const std::string L = RenderUnits("L", p.UnitSystem);
  TEchoTable wall;
  wall.Caption = "Wall and Analysis";
  wall.Heading = {"Item", "Value", "Unit"};
  wall.Rows = {
      {"Number of increments", std::to_string(p.IncrementCount), ""},
      {"Increment length", Number(p.IncrementLength), L},
      {"Wall length", Number(p.IncrementLength * p.IncrementCount), L},
      {"Free height of wall", Number(p.FreeHeight), L},
      {"Maximum allowable deflection", Number(p.MaxDeflection), L},
      {"Deflection closure tolerance", Number(p.ClosureTolerance), L},
      {"Width for active pressure (WA)", Number(p.ActiveWidth), L},
      {"Width for soil resistance (WP)", Number(p.PYWidth), L},
      {"Water depth, backfill side", Number(p.WaterDepthBackfill), L},
      {"Water depth, excavation side", Number(p.WaterDepthExcavation), L},
      {"Backfill slope", Number(p.BackfillSlope), "deg"},
      {"Active pressure factor", Number(p.ActivePressureFactor), ""},
  };
  out.push_back(std::move(wall));

  TEchoTable options;
  options.Caption = "Options";
  options.Heading = {"Option", "Setting"};
  options.Rows = {
      {"Unit system", UnitSystemText(p.UnitSystem)},
      {"Earth pressure", EarthPressureText(p)},
      {"p-y curves", PYText(p)},
      {"p-y modification factors", YesNo(p.ApplyPYModification)},
      {"Specified deflections and slopes", YesNo(p.ApplyRestraints)},
      {"Concentrated loads", YesNo(p.ApplyConcentratedLoads)},
      {"Springs", YesNo(p.ApplySprings)},
      {"Tiebacks", YesNo(p.ApplyTiebacks)},
      {"Surcharge loads", SurchargeText(p)},
      {"Moment-EI curves", YesNo(p.ApplyEICurves)},
      {"Long-term analysis", YesNo(p.LongTermAnalysis)},
      {"Construction stages", std::to_string(p.StageCount)},
  };
  out.push_back(std::move(options));

  const TProjectTables& t = p.Tables();
  if (HasSiteRecords(p)) {
    TEchoTable site;
    site.Caption = "Surcharges and Site Option";
    site.Heading = {"Item", "Value", "Unit"};
    site.Rows = {
        {"Uniform surface pressure on the backfill", Number(ShownSurfacePressure(p)),
         RenderUnits("F/L2^2", p.UnitSystem)},
        {"Point, line and strip loads", std::to_string(SurchargeRows(p)), SurchargeRows(p) > 0 ? "table below" : ""},
        {"Earth-pressure step option (site record)", std::to_string(p.SiteOptionCode), ""},
    };
    out.push_back(std::move(site));
  }
  EchoTable(*t.PileSect, out);
  if (p.GeneratedEarthPressure || p.GeneratePYCurves) EchoTable(*t.NewSoil, out);
  if (p.LongTermAnalysis && (p.GeneratedEarthPressure || p.GeneratePYCurves)) EchoTable(*t.LongSoil, out);
  if (p.UserEarthPressure) EchoTable(*t.DistLoad, out);
  if (p.UserEarthPressure && p.LongTermAnalysis) EchoTable(*t.LongDist, out);
  if (SurchargeRows(p) > 0 && HasSiteRecords(p)) EchoTable(*t.SurchargeTable, out);
  if (p.ApplyConcentratedLoads) EchoTable(*t.BoundCond, out);
  if (p.ApplyTiebacks) EchoTable(*t.TiebackTable1, out);
  if (p.ApplySprings) EchoTable(*t.SoilStrength, out);
  if (p.ApplyRestraints) EchoTable(*t.SoilLayer, out);
  if (p.ApplyPYModification) EchoTable(*t.PYMod, out);
  if (p.ApplyExternalPYCurves) EchoTable(*t.PYCurves2, out);
  if (p.ApplyEICurves) EchoTable(*t.MEICurves2, out);
  return out;
}

}  // namespace ramvex
