#include "ProjectRecords.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "NumberText.h"
#include "ProgramData.h"
#include "WordRead.h"

namespace ramvex {

namespace {

// Longest row count a file may ask for; anything above is a damaged file,
// not a project.
constexpr int kMaxFileRows = 10000;

// Feet in the table, inches in the file.
constexpr long double kFoot = 12.0L;
// Per cubic foot and per square foot in the table, per inch in the file.
constexpr long double kCubicFoot = 1728.0L;
constexpr long double kSquareFoot = 144.0L;
// Square millimetres in the table, square metres in the file.
constexpr long double kSquareMetreInMm2 = 1000000.0L;

// The factor f of a file unit in a unit system, and whether the file holds
// the table's value times f (false) or divided by it (true).
struct TFactor {
  long double F = 1;
  bool Divide = false;
};

TFactor FactorOf(TFileUnit unit, int units) {
  const bool english = units == kEnglishUnits;
  switch (unit) {
    case TFileUnit::Same: return {};
    case TFileUnit::Feet: return {english ? kFoot : 1.0L, false};
    case TFileUnit::PerFoot: return {english ? kFoot : 1.0L, true};
    case TFileUnit::PerCubicFoot: return {english ? kCubicFoot : 1.0L, true};
    case TFileUnit::PerSquareFoot: return {english ? kSquareFoot : 1.0L, true};
    case TFileUnit::SquareMillimetres: return {units == kSIUnits ? kSquareMetreInMm2 : 1.0L, true};
  }
  return {};
}

long double ToFile(long double v, TFileUnit unit, int units) {
  const TFactor f = FactorOf(unit, units);
  return f.Divide ? v / f.F : v * f.F;
}

long double FromFile(long double v, TFileUnit unit, int units) {
  const TFactor f = FactorOf(unit, units);
  return f.Divide ? v * f.F : v / f.F;
}

bool HasCell(const TGridTable* t, int column, int row) {
  return t && column >= 0 && column < t->ColumnCount() && row < t->RowCount();
}

// Accessors of the project's fields, for the scalar records.
template <auto Member>
long double& Real(TProgramData& p) {
  return p.*Member;
}
template <auto Member>
int& Int(TProgramData& p) {
  return p.*Member;
}
template <std::size_t I>
long double& Legacy(TProgramData& p) {
  return p.LegacySurcharge[I];
}
template <auto Member>
int& Control(TProblemControl& c) {
  return c.*Member;
}

template <auto Member>
TGridTable& Short(const TProjectTables& t, bool) {
  return *(t.*Member);
}
template <auto ShortTerm, auto LongTerm>
TGridTable& ByProblem(const TProjectTables& t, bool longTerm) {
  return longTerm ? *(t.*LongTerm) : *(t.*ShortTerm);
}

using F = TFormat;
using U = TFileUnit;
using P = TPresence;

// The six values of a soil row, by soil type; cohesions and strengths of
// clays and silt are per square foot in English tables, rock strengths are
// not.
TRowRecord SoilValues(const char* name, TGridTable& (*table)(const TProjectTables&, bool), int weight,
                      int strength, U strengthUnit, int friction, int e50, int k, int sixth, P sixthPresence) {
  return {name,
          table,
          {{weight, F::Real, U::PerCubicFoot},
           {strength, F::Real, strengthUnit},
           {friction},
           {e50},
           {k},
           {sixth, F::Real, U::Same, sixthPresence}}};
}

}  // namespace

// ---------------------------------------------------------------- layouts

TFileLayout TFileLayout::ForVersion(int version) {
  TFileLayout l;
  if (version == kVersion2015) return l;
  l.TiebackCount = false;
  if (version == kVersion2013) return l;
  l.MEICount = false;
  l.SurchargeRows = false;
  l.PYMultipliers = false;
  if (version == kVersion30) return l;
  l.StageCount = false;
  l.Continuation = false;
  l.LayerThickness = true;
  return l;
}

TFileLayout TFileLayout::ForStageFiles(bool meiCount, bool tiebackCount) {
  TFileLayout l;
  l.MEICount = meiCount;
  l.SurchargeRows = meiCount;
  l.PYMultipliers = meiCount;
  l.TiebackCount = tiebackCount;
  return l;
}

bool Carries(const TFileLayout& layout, TPresence presence) {
  switch (presence) {
    case P::StageCount: return layout.StageCount;
    case P::MEICount: return layout.MEICount;
    case P::TiebackCount: return layout.TiebackCount;
    case P::PYMultipliers: return layout.PYMultipliers;
    default: return true;
  }
}

// ---------------------------------------------------------------- the records

const TScalarRecord<TProblemControl> kProblemControlRecord = {
    "problem control",
    {{"unit system", &Control<&TProblemControl::Units>, nullptr, F::Integer},
     {"NSDS", &Control<&TProblemControl::Restraints>, nullptr, F::Count},
     {"NSTIF", &Control<&TProblemControl::Stiffness>, nullptr, F::Count},
     {"NPYMOD", &Control<&TProblemControl::Modifiers>, nullptr, F::Count},
     {"earth-pressure option", &Control<&TProblemControl::EarthPressure>, nullptr, F::Integer},
     {"p-y option", &Control<&TProblemControl::PYCurves>, nullptr, F::Integer},
     {"NUPY", &Control<&TProblemControl::UserCurves>, nullptr, F::Count},
     {"NSTAGE", &Control<&TProblemControl::Stages>, nullptr, F::Integer, P::StageCount},
     {"NMEI", &Control<&TProblemControl::MomentCurves>, nullptr, F::Count, P::MEICount},
     {"NTIE", &Control<&TProblemControl::Tiebacks>, nullptr, F::Count, P::TiebackCount}}};

const TScalarRecord<TProgramData> kSolutionControlRecord = {
    "solution control",
    {{"increments", &Int<&TProgramData::IncrementCount>, nullptr, F::Integer},
     {"increment length", nullptr, &Real<&TProgramData::IncrementLength>},
     {"maximum deflection", nullptr, &Real<&TProgramData::MaxDeflection>},
     {"closure tolerance", nullptr, &Real<&TProgramData::ClosureTolerance>},
     {"free height", nullptr, &Real<&TProgramData::FreeHeight>},
     // Older files have no width here: it is kept, since without site
     // records nothing else holds it and tieback forces are scaled by it.
     {"active width", nullptr, &Real<&TProgramData::ActiveWidth>, F::Real, P::TiebackCount}}};

const TScalarRecord<TProgramData> kWallAndWaterRecord = {
    "wall and water",
    {{"free height", nullptr, &Real<&TProgramData::FreeHeight>},
     {"active width", nullptr, &Real<&TProgramData::ActiveWidth>},
     {"p-y width", nullptr, &Real<&TProgramData::PYWidth>},
     {"water depth, backfill", nullptr, &Real<&TProgramData::WaterDepthBackfill>},
     {"water depth, excavation", nullptr, &Real<&TProgramData::WaterDepthExcavation>},
     {"active pressure factor", nullptr, &Real<&TProgramData::ActivePressureFactor>},
     {"site option", &Int<&TProgramData::SiteOptionCode>, nullptr, F::Integer},
     {"backfill slope", nullptr, &Real<&TProgramData::BackfillSlope>}}};

const TScalarRecord<TProgramData> kSingleSurchargeRecord = {
    "single surcharge",
    {{"surface pressure", nullptr, &Real<&TProgramData::SurfacePressure>},
     {"distance", nullptr, &Legacy<0>},
     {"point load", nullptr, &Legacy<1>},
     {"line load", nullptr, &Legacy<2>},
     {"strip load", nullptr, &Legacy<3>},
     {"strip width", nullptr, &Legacy<4>}}};

const TRowRecord kRestraintRecord = {"specified deflection and slope",
                                     &Short<&TProjectTables::SoilLayer>,
                                     {{kRestraintCase, F::Integer},
                                      {kRestraintNode, F::Integer},
                                      {kRestraintDeflection},
                                      {kRestraintSlope}}};

const TRowRecord kStiffnessRecord = {
    "wall stiffness",
    &Short<&TProjectTables::PileSect>,
    {{kStiffnessFrom, F::Integer}, {kStiffnessTo, F::Integer}, {kStiffnessKind, F::Integer}, {kStiffnessEI}}};

const TRowRecord kLoadRecord = {"concentrated load",
                                &Short<&TProjectTables::BoundCond>,
                                {{kRangeKind, F::Integer},
                                 {kRangeFrom, F::Integer},
                                 {kRangeTo, F::Integer},
                                 {kLoadLateral},
                                 {kLoadMoment},
                                 {kLoadAxial}}};

// The range kind follows the nodes here, unlike in the table.
const TRowRecord kSpringRecord = {"spring",
                                  &Short<&TProjectTables::SoilStrength>,
                                  {{kRangeFrom, F::Integer},
                                   {kRangeTo, F::Integer},
                                   {kRangeKind, F::Integer},
                                   {kSpringLateral},
                                   {kSpringRotational}}};

const TRowRecord kTiebackRecord = {"tieback",
                                   &Short<&TProjectTables::TiebackTable1>,
                                   {{kTiebackDepth},
                                    {kTiebackArea, F::Real, U::SquareMillimetres},
                                    {kTiebackModulus},
                                    {kTiebackFree},
                                    {kTiebackAngle},
                                    {kTiebackSpacing},
                                    {kTiebackPrestress, F::Real, U::Same, P::RestOfLine}}};

const TRowRecord kModifierRecord = {"p-y modification factor",
                                    &Short<&TProjectTables::PYMod>,
                                    {{kModifierDepth, F::Real, U::Feet}, {kModifierP}, {kModifierY}}};

const TRowRecord kPressureRecord = {"specified earth pressure",
                                    &ByProblem<&TProjectTables::DistLoad, &TProjectTables::LongDist>,
                                    {{kPressureDepth, F::Real, U::Feet}, {kPressureLoad, F::Real, U::PerFoot}}};

const TRowRecord kSurchargeRecord = {
    "surcharge",
    &Short<&TProjectTables::SurchargeTable>,
    {{kSurchargeType, F::Integer}, {kSurchargeLoad}, {kSurchargeDistance}, {kSurchargeWidth}}};

const TRowRecord kLayerRecord = {"soil layer",
                                 &ByProblem<&TProjectTables::NewSoil, &TProjectTables::LongSoil>,
                                 {{kLayerType, F::Integer}, {kLayerBottom, F::Real, U::Feet}},
                                 true};

// Files before the multipliers stand for unscaled curves.
const TRowRecord kCurveSetRecord = {"p-y curve",
                                    &Short<&TProjectTables::PYCurves2>,
                                    {{kCurveSetNode, F::Integer},
                                     {kCurveSetCurve, F::NestedRows},
                                     {kCurveSetPMultiplier, F::Real, U::Same, P::PYMultipliers, true, 1},
                                     {kCurveSetYMultiplier, F::Real, U::Same, P::PYMultipliers, true, 1}}};

const TRowRecord kCurvePointRecord = {
    "p-y curve point", &Short<&TProjectTables::PYCurve2>, {{kCurveY}, {kCurveP}}, true};

const TRowRecord kMomentCurveSetRecord = {
    "moment-EI curve",
    &Short<&TProjectTables::MEICurves2>,
    {{kMomentCurveFrom, F::Integer}, {kMomentCurveTo, F::Integer}, {kMomentCurveCurve, F::NestedRows}}};

const TRowRecord kMomentCurvePointRecord = {
    "moment-EI curve point", &Short<&TProjectTables::Rows2>, {{kMomentCurveMoment}, {kMomentCurveEI}}, true};

const TRowRecord& SoilValuesRecord(int soilType) {
  // The optional earth-pressure coefficient is computed in the long-term
  // problem; the weak rock's RQD is not such a coefficient.
  static const TRowRecord clay =
      SoilValues("clay values", &Short<&TProjectTables::TblClay1>, kClayUnitWeight, kClayCohesion, U::PerSquareFoot,
                 -1, kClayE50, kClayK, kClayPressureCoefficient, P::ShortTerm);
  static const TRowRecord sand =
      SoilValues("sand values", &Short<&TProjectTables::TblSand1>, kSandUnitWeight, -1, U::Same, kSandFriction, -1,
                 kSandK, kSandPressureCoefficient, P::ShortTerm);
  static const TRowRecord silt =
      SoilValues("silt values", &Short<&TProjectTables::TblSilt1>, kSiltUnitWeight, kSiltCohesion, U::PerSquareFoot,
                 kSiltFriction, kSiltE50, kSiltK, kSiltPressureCoefficient, P::ShortTerm);
  static const TRowRecord strongRock =
      SoilValues("strong rock values", &Short<&TProjectTables::TblRock1>, kStrongRockUnitWeight, kStrongRockStrength,
                 U::Same, -1, -1, -1, -1, P::Always);
  static const TRowRecord weakRock =
      SoilValues("weak rock values", &Short<&TProjectTables::TblRock2>, kWeakRockUnitWeight, kWeakRockStrength,
                 U::Same, -1, kWeakRockKrm, kWeakRockModulus, kWeakRockRQD, P::Always);
  static const TRowRecord none = SoilValues("unknown soil values", &Short<&TProjectTables::TblClay1>, -1, -1,
                                             U::Same, -1, -1, -1, -1, P::Always);
  switch (soilType) {
    case kSoftClay:
    case kStiffClayWater:
    case kStiffClayDry: return clay;
    case kSand: return sand;
    case kSilt: return silt;
    case kStrongRock: return strongRock;
    case kWeakRock: return weakRock;
    default: return none;
  }
}

std::vector<const TRowRecord*> RowRecords() {
  return {&kRestraintRecord,      &kStiffnessRecord,         &kLoadRecord,          &kSpringRecord,
          &kTiebackRecord,        &kModifierRecord,          &kPressureRecord,      &kSurchargeRecord,
          &kLayerRecord,          &kCurveSetRecord,          &kCurvePointRecord,    &kMomentCurveSetRecord,
          &kMomentCurvePointRecord, &SoilValuesRecord(kSoftClay), &SoilValuesRecord(kSand),
          &SoilValuesRecord(kSilt), &SoilValuesRecord(kStrongRock), &SoilValuesRecord(kWeakRock)};
}

// ---------------------------------------------------------------- writing

const char kStageMarker[] = " Stage No :";

std::string TitleLine(const std::string& title) {
  std::string t = title;
  std::replace(t.begin(), t.end(), '\r', ' ');
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t;
}

TRecordWriter& TRecordWriter::I(long long v) { return Put(std::to_string(v)); }

TRecordWriter& TRecordWriter::R(long double v) {
  // A value past the largest number would be written as "INF", which no
  // reader takes: the save fails and the previous file stays.
  if (!std::isfinite(v)) throw EInOutError("A value of the project is too large to be written to the data file.");
  return Put(FormatGeneral(v, 8));
}

TRecordWriter& TRecordWriter::Text(const std::string& s) {
  out_ += s;
  first_ = false;
  return *this;
}

TRecordWriter& TRecordWriter::Put(const std::string& s) {
  if (!first_) out_ += '\t';
  out_ += s;
  first_ = false;
  return *this;
}

void WriteRow(std::string& out, const TRowRecord& record, const TGridTable* t, int row, const TRecordContext& c) {
  TRecordWriter w(out);
  for (const TCellField& f : record.Fields) {
    const bool has = HasCell(t, f.Column, row);
    switch (f.Format) {
      case F::Integer:
      case F::Count: w.I(has ? t->Int(f.Column, row) : 0); break;
      case F::NestedRows: {
        const TGridTable* nested = has ? t->Nested(f.Column, row) : nullptr;
        w.I(nested ? nested->RowCount() : 0);
        break;
      }
      case F::Real: {
        long double v = has ? ToFile(t->Float(f.Column, row), f.Unit, c.Units) : 0;
        if (f.Presence == P::ShortTerm && c.LongTerm) v = 0;
        w.R(v);
        break;
      }
    }
  }
}

template <class S>
void WriteFields(std::string& out, const TScalarRecord<S>& record, S& s) {
  TRecordWriter w(out);
  for (const TScalarField<S>& f : record.Fields) {
    if (f.Int) {
      w.I(f.Int(s));
    } else {
      w.R(f.Real(s));
    }
  }
}

// ---------------------------------------------------------------- reading

void EndRecord(TWordReader& r) {
  if (!r.AtEnd() && r.WordIndex() > 0) r.ReadLine();
}

int ReadCount(TWordReader& r) {
  int n = r.ReadInteger();
  if (n > kMaxFileRows) {
    throw EInOutError("Error on Line " + std::to_string(r.LineIndex() + 1) + " Item " + std::to_string(r.WordIndex()) +
                      "\rThis file either invalid or incomplete.");
  }
  return std::max(n, 0);
}

long double Checked(const TWordReader& r, long double value) {
  if (!std::isfinite(value)) {
    throw EInOutError("Error on Line " + std::to_string(r.LineIndex() + 1) + " Item " + std::to_string(r.WordIndex()) +
                      "\rThe value is too large for the project's units.");
  }
  return value;
}

void StoreCell(TGridTable* t, const TCellField& f, int row, long double value) {
  if (!HasCell(t, f.Column, row)) return;
  if (f.Format == F::Real) {
    t->Column(f.Column)->SetFloat(row, value);
  } else {
    t->Column(f.Column)->SetInt(row, static_cast<int>(value));
  }
}

int ReadRow(TWordReader& r, const TRowRecord& record, TGridTable* t, int row, const TRecordContext& c,
            std::vector<int>* read) {
  int nestedRows = 0;
  const TCellField* nested = nullptr;
  std::vector<std::pair<const TCellField*, long double>> held;
  auto store = [&](const TCellField& f, long double v) {
    if (record.Whole) {
      held.emplace_back(&f, v);
    } else {
      StoreCell(t, f, row, v);
    }
  };
  for (const TCellField& f : record.Fields) {
    if (!Carries(c.Layout, f.Presence) ||
        (f.Presence == P::RestOfLine && static_cast<int>(r.WordIndex()) >= r.WordCount())) {
      if (f.FillWhenAbsent) store(f, f.Absent);
      continue;
    }
    switch (f.Format) {
      case F::Integer:
      case F::Count: {
        const int v = f.Format == F::Count ? ReadCount(r) : r.ReadInteger();
        if (read) read->push_back(v);
        store(f, v);
        break;
      }
      case F::NestedRows:
        nestedRows = ReadCount(r);
        nested = &f;
        break;
      case F::Real: {
        const long double v = r.ReadReal();
        if (f.Presence == P::ShortTerm && c.LongTerm) break;
        // Converted right after the value is read, so the reader names it.
        if (HasCell(t, f.Column, row)) store(f, Checked(r, FromFile(v, f.Unit, c.Units)));
        break;
      }
    }
  }
  EndRecord(r);
  for (const auto& [f, v] : held) StoreCell(t, *f, row, v);
  if (nested && HasCell(t, nested->Column, row)) {
    if (TGridTable* n = t->Nested(nested->Column, row)) n->SetRowCount(nestedRows);
  }
  return nestedRows;
}

template <class S>
void ReadFields(TWordReader& r, const TScalarRecord<S>& record, S& s, const TFileLayout& layout, std::size_t first,
                std::size_t last) {
  last = std::min(last, record.Fields.size());
  for (std::size_t i = first; i < last; ++i) {
    const TScalarField<S>& f = record.Fields[i];
    if (!Carries(layout, f.Presence)) continue;
    if (f.Format == F::Count) {
      f.Int(s) = ReadCount(r);
    } else if (f.Int) {
      f.Int(s) = r.ReadInteger();
    } else {
      f.Real(s) = r.ReadReal();
    }
  }
}

template void WriteFields(std::string&, const TScalarRecord<TProblemControl>&, TProblemControl&);
template void WriteFields(std::string&, const TScalarRecord<TProgramData>&, TProgramData&);
template void ReadFields(TWordReader&, const TScalarRecord<TProblemControl>&, TProblemControl&, const TFileLayout&,
                         std::size_t, std::size_t);
template void ReadFields(TWordReader&, const TScalarRecord<TProgramData>&, TProgramData&, const TFileLayout&,
                         std::size_t, std::size_t);

}  // namespace ramvex
