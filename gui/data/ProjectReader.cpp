// The project read from a data file of any version, record by record.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "AssignError.h"
#include "ProgramData.h"
#include "ProjectRecords.h"
#include "WordRead.h"

namespace ramvex {

namespace fs = std::filesystem;

namespace {

// Feet in the table, inches in the file.
constexpr long double kFoot = 12.0L;
// Surcharge distances and widths: millimetres in the table of an SI project,
// metres in the legacy surcharge record of older files.
constexpr long double kMetreInMm = 1000.0L;
// 0.036 was a placeholder of earlier versions, not a factor.
constexpr long double kPlaceholderPressureFactor = 0.036L;

void ReadRows(TWordReader& r, const TRowRecord& record, TGridTable& t, int count, const TRecordContext& c) {
  for (int i = 0; i < count; ++i) ReadRow(r, record, &t, i, c);
}

// A count record, then the rows; returns the count.
int ReadCountedRows(TWordReader& r, const TRowRecord& record, TGridTable& t, const TRecordContext& c) {
  const int n = ReadCount(r);
  EndRecord(r);
  t.SetRowCount(n);
  ReadRows(r, record, t, n, c);
  return n;
}

}  // namespace

std::string EndOfText(const TWordReader& r) {
  // "Invalid or incomplete" alone does not say where the text stopped.
  if (!r.AtEnd() || r.LineCount() == 0) return {};
  return "\rThe text ends after line " + std::to_string(r.LineCount()) + ".";
}

void TProgramData::EmptyTables() {
  for (TGridTable* t : tables_->Plain()) t->SetRowCount(0);
}

void TProgramData::FillToMinRows() {
  // Chart tables keep their count: an added p-y curve set or moment-EI
  // curve would be written as data.  The wall stiffness keeps its rows as
  // read: an added row would be a stiffness nobody entered, and a file
  // without rows is told by the checks before a run.
  for (TGridTable* t : tables_->Plain()) {
    if (t == tables_->PileSect.get()) continue;
    if (t->RowCount() < t->MinRows()) t->SetRowCount(t->MinRows());
  }
}

void TProgramData::ReadSoilLayers(TWordReader& r, TGridTable& soil, const TFileLayout& layout, bool longTerm) {
  const TRecordContext c{UnitSystem, layout, longTerm};
  const int layers = ReadCount(r);
  EndRecord(r);
  soil.SetRowCount(layers);
  long double bottom = 0;
  for (int i = 0; i < layers; ++i) {
    // The type as read: the choice column takes only the types it knows.
    int type = 0;
    if (layout.LayerThickness) {
      // The type and the layer's thickness, in the file's units as they are.
      type = r.ReadInteger();
      bottom += r.ReadReal();
      // The table holds the sum as read; the writer gives it in inches.
      Checked(r, bottom * (UnitSystem == kEnglishUnits ? kFoot : 1.0L));
      EndRecord(r);
      soil.Column(kLayerType)->SetInt(i, type);
      soil.Column(kLayerBottom)->SetFloat(i, bottom);
    } else {
      // A new choice builds the row's parameter table of that soil.
      std::vector<int> read;
      ReadRow(r, kLayerRecord, &soil, i, c, &read);
      type = read.front();
    }
    TGridTable* p = soil.Nested(kLayerParameters, i);
    if (p) {
      p->SetNumber(i + 1);
      p->SetRowCount(p->MinRows());
    }
    const TRowRecord& values = SoilValuesRecord(type);
    if (layout.LayerThickness) {
      // One row of five values, the same at the top and the bottom.
      long double v[5];
      for (long double& x : v) x = r.ReadReal();
      EndRecord(r);
      for (int row = 0; row < 2; ++row) {
        for (int pos = 0; pos < 5; ++pos) StoreCell(p, values.Fields[static_cast<size_t>(pos)], row, v[pos]);
      }
    } else {
      for (int row = 0; row < 2; ++row) ReadRow(r, values, p, row, c);
    }
  }
}

TProblemControl TProgramData::ReadControl(TWordReader& r, const TFileLayout& layout, bool longTerm) {
  TProjectTables& t = *tables_;
  // Counts the layout does not carry: the project's stage count, no moment
  // curves, no tiebacks.
  TProblemControl control;
  control.Stages = StageCount;
  ReadFields(r, kProblemControlRecord, control, layout, 0, 1);
  try {
    SwitchUnits(control.Units);
  } catch (const EAssignError& e) {
    throw EInOutError("Error on Line " + std::to_string(r.LineIndex() + 1) + " Item " + std::to_string(r.WordIndex()) +
                      "\r" + e.what());
  }
  ReadFields(r, kProblemControlRecord, control, layout, 1);
  EndRecord(r);
  const auto epo = static_cast<TEarthPressure>(control.EarthPressure);
  const auto pyo = static_cast<TPYCurves>(control.PYCurves);

  t.SoilLayer->SetRowCount(control.Restraints);
  t.PileSect->SetRowCount(control.Stiffness);
  t.PYMod->SetRowCount(control.Modifiers);
  EarthPressureOption = epo;
  PYOption = pyo;
  if (!longTerm) {
    // The long-term problem always carries the triangular distribution;
    // the short-term choice stands.
    // The mode is a menu choice of 1 to 3; a file without earth pressure
    // leaves the default, so turning generation on later generates the
    // triangular distribution instead of writing option 0 again.
    EarthPressureMode =
        epo >= kUserEarthPressure && epo <= kTrapezoidalEarthPressure ? epo : kTriangularEarthPressure;
    ApplyRestraints = control.Restraints > 0;
    GeneratedEarthPressure = epo > kUserEarthPressure;
    GeneratePYCurves = pyo == kGeneratedPYCurves;
    UserEarthPressure = epo == kUserEarthPressure;
    ApplyExternalPYCurves = pyo == kUserPYCurves || control.UserCurves > 0;
    LongTermAnalysis = false;
    ApplyPYModification = control.Modifiers > 0;
    StageCount = std::clamp(control.Stages, 1, kMaxStages);
    ApplyEICurves = control.MomentCurves > 0;
    ApplyTiebacks = control.Tiebacks > 0;
  }
  t.PYCurves2->SetRowCount(control.UserCurves);
  t.MEICurves2->SetRowCount(control.MomentCurves);
  t.TiebackTable1->SetRowCount(control.Tiebacks);
  return control;
}

void TProgramData::ReadProblem(TWordReader& r, const TFileLayout& layout, bool longTerm) {
  TProjectTables& t = *tables_;
  std::string title = r.ReadLine();
  if (!longTerm) Title = title;
  const TProblemControl control = ReadControl(r, layout, longTerm);
  const auto epo = static_cast<TEarthPressure>(control.EarthPressure);
  const auto pyo = static_cast<TPYCurves>(control.PYCurves);

  ReadFields(r, kSolutionControlRecord, *this, layout);
  EndRecord(r);

  const TRecordContext c{UnitSystem, layout, longTerm};
  ReadRows(r, kRestraintRecord, *t.SoilLayer, control.Restraints, c);
  ReadRows(r, kStiffnessRecord, *t.PileSect, control.Stiffness, c);
  const int loads = ReadCountedRows(r, kLoadRecord, *t.BoundCond, c);
  if (!longTerm) ApplyConcentratedLoads = loads > 0;
  const int springs = ReadCountedRows(r, kSpringRecord, *t.SoilStrength, c);
  if (!longTerm) ApplySprings = springs > 0;
  ReadRows(r, kTiebackRecord, *t.TiebackTable1, control.Tiebacks, c);
  ReadRows(r, kModifierRecord, *t.PYMod, control.Modifiers, c);

  if (epo == kUserEarthPressure) {
    const int n = ReadCountedRows(r, kPressureRecord, kPressureRecord.Table(t, longTerm), c);
    if (!longTerm) UserEarthPressure = n >= 1;
  }
  if (epo > kUserEarthPressure || pyo > kUserPYCurves) ReadSiteRecords(r, layout, longTerm);
  // The p-y option stays as the control record set it (p-y option 1, or
  // user curves present): a project whose user-curve option is on without
  // any curve yet keeps it through a save and a reopen.
  ReadCurves(r, layout, control.UserCurves, control.MomentCurves);
}

void TProgramData::ReadSiteRecords(TWordReader& r, const TFileLayout& layout, bool longTerm) {
  TProjectTables& t = *tables_;
  ReadFields(r, kWallAndWaterRecord, *this, layout);
  if (ActivePressureFactor == kPlaceholderPressureFactor) ActivePressureFactor = 1;
  EndRecord(r);
  ReadFields(r, kSingleSurchargeRecord, *this, layout);
  // The legacy distance and strip width are metres in an SI file; the
  // surcharge table holds millimetres.
  const long double legacyLength = UnitSystem == kSIUnits ? kMetreInMm : 1.0L;
  const long double legacyDistance = layout.SurchargeRows ? 0 : Checked(r, LegacySurcharge[0] * legacyLength);
  const long double legacyWidth = layout.SurchargeRows ? 0 : Checked(r, LegacySurcharge[4] * legacyLength);
  EndRecord(r);
  TGridTable& sur = *t.SurchargeTable;
  if (layout.SurchargeRows) {
    const int n = ReadCountedRows(r, kSurchargeRecord, sur, {UnitSystem, layout, longTerm});
    if (!longTerm) ApplySurcharge = n > 0;
  } else if (LegacySurcharge[0] > 0) {
    // A point, a line and a strip load with the legacy magnitudes.
    sur.SetRowCount(3);
    for (int i = 0; i < 3; ++i) {
      sur.Column(kSurchargeType)->SetInt(i, kPointLoad + i);
      sur.Column(kSurchargeLoad)->SetFloat(i, LegacySurcharge[static_cast<size_t>(i + 1)]);
      sur.Column(kSurchargeDistance)->SetFloat(i, legacyDistance);
      sur.Column(kSurchargeWidth)->SetFloat(i, legacyWidth);
    }
    ApplySurcharge = true;
  }
  ReadSoilLayers(r, kLayerRecord.Table(t, longTerm), layout, longTerm);
}

void TProgramData::ReadCurves(TWordReader& r, const TFileLayout& layout, int userCurves, int momentCurves) {
  TProjectTables& t = *tables_;
  const TRecordContext c{UnitSystem, layout, false};
  TGridTable& sets = *t.PYCurves2;
  for (int i = 0; i < userCurves; ++i) {
    const int n = ReadRow(r, kCurveSetRecord, &sets, i, c);
    TGridTable* curve = sets.Nested(kCurveSetCurve, i);
    for (int k = 0; k < n; ++k) ReadRow(r, kCurvePointRecord, curve, k, c);
  }
  TGridTable& curves = *t.MEICurves2;
  for (int i = 0; i < momentCurves; ++i) {
    const int n = ReadRow(r, kMomentCurveSetRecord, &curves, i, c);
    TGridTable* curve = curves.Nested(kMomentCurveCurve, i);
    for (int k = 0; k < n; ++k) ReadRow(r, kMomentCurvePointRecord, curve, k, c);
  }
}

void TProgramData::ReadProject(const fs::path& path, int version) {
  if (version < kVersion2015 || version > kVersion20) version = kVersion20;
  NewProject();
  EmptyTables();
  DataFileName = path.string();
  const TFileLayout layout = TFileLayout::ForVersion(version);
  TWordReader r = TWordReader::FromText("");
  try {
    r = TWordReader(path);
    ReadProblem(r, layout, false);
    if (layout.Continuation) {
      Continuation = r.ReadInteger();
      if (Continuation == kLongTermFollows) {
        LongTermAnalysis = true;
        r.ReadLine();
        ReadProblem(r, layout, true);
      }
    }
  } catch (const EInOutError& e) {
    FillToMinRows();
    Modified = false;
    StageFilesHaveMEICount = true;
    StageFilesHaveTiebackCount = version == kVersion2015;
    throw EInOutError("File " + path.string() + "\r" + e.what() + EndOfText(r));
  }
  FillToMinRows();
  Modified = false;
  StageFilesHaveMEICount = true;
  StageFilesHaveTiebackCount = version == kVersion2015;
}

int TProgramData::VersionOf(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".rv4d") return kVersion2013;
  if (ext == ".rvd") return kVersion30;
  return kVersion2015;
}

}  // namespace ramvex
