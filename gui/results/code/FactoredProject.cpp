#include "FactoredProject.h"

#include <cmath>
#include <numbers>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "ResultsSummary.h"

namespace ramvex {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The parameters a soil type's template holds that a situation factors,
// by column: what it is and which factor divides it.  The friction angle
// is factored through its tangent.
struct TSoilParameter {
  int Column;
  const char* Name;
  TFactor Factor;
};

// The clays' strength is undrained in the short term; the long-term
// problem takes drained parameters, whose cohesion is c'.
std::vector<TSoilParameter> SoilParameters(int type, bool longTerm) {
  const TFactor clay = longTerm ? TFactor::Cohesion : TFactor::Undrained;
  switch (type) {
    case kSoftClay:
    case kStiffClayWater:
    case kStiffClayDry:
      return {{kClayUnitWeight, "unit weight", TFactor::UnitWeight}, {kClayCohesion, "cohesion", clay}};
    case kSand:
      return {{kSandUnitWeight, "unit weight", TFactor::UnitWeight}, {kSandFriction, "friction angle", TFactor::TanFriction}};
    case kSilt:
      return {{kSiltUnitWeight, "unit weight", TFactor::UnitWeight},
              {kSiltFriction, "friction angle", TFactor::TanFriction},
              {kSiltCohesion, "cohesion", TFactor::Cohesion}};
    case kStrongRock:
      return {{kStrongRockUnitWeight, "unit weight", TFactor::UnitWeight},
              {kStrongRockStrength, "compressive strength", TFactor::Compressive}};
    case kWeakRock:
      return {{kWeakRockUnitWeight, "unit weight", TFactor::UnitWeight},
              {kWeakRockStrength, "compressive strength", TFactor::Compressive}};
    default: return {};
  }
}

int OptionalCoefficientColumn(int type) {
  switch (type) {
    case kSoftClay:
    case kStiffClayWater:
    case kStiffClayDry: return kClayPressureCoefficient;
    case kSand: return kSandPressureCoefficient;
    case kSilt: return kSiltPressureCoefficient;
    default: return -1;
  }
}

class TFactorer {
 public:
  TFactorer(TProgramData& project, const TSituation& s, TFactoring& out) : p_(project), s_(s), out_(out) {}

  void Problem(const std::string& prefix) {
    prefix_ = prefix;
    TProjectTables& t = p_.Tables();
    Soil(*t.NewSoil, false);
    if (p_.LongTermAnalysis) Soil(*t.LongSoil, true);
    Actions();
  }

 private:
  void Set(TGridTable& table, int column, int row, double value, const std::string& where, const std::string& what) {
    const double before = static_cast<double>(table.Float(column, row));
    if (value == before) return;
    table.Column(column)->SetFloat(row, value);
    out_.Values.push_back({prefix_ + where, what, before, value});
  }

  void Soil(TGridTable& soil, bool longTerm) {
    const std::string table = longTerm ? "Long-term soil" : "Soil layers";
    for (int r = 0; r < soil.RowCount(); ++r) {
      const int type = soil.Int(kLayerType, r);
      TGridTable* values = soil.Nested(kLayerParameters, r);
      if (!values) continue;
      for (int row = 0; row < values->RowCount() && row < 2; ++row) {
        const std::string where = table + ", layer " + std::to_string(r + 1) + (row == 0 ? ", top" : ", bottom");
        for (const TSoilParameter& sp : SoilParameters(type, longTerm)) {
          const double gamma = s_.Divisor(sp.Factor);
          if (gamma == 1) continue;
          const double k = static_cast<double>(values->Float(sp.Column, row));
          const double d = sp.Factor == TFactor::TanFriction ? DesignFrictionAngle(k, gamma) : k / gamma;
          Set(*values, sp.Column, row, d, where, sp.Name);
        }
        const int optional = OptionalCoefficientColumn(type);
        if (row == 0 && optional >= 0 && values->Float(optional, row) > 1e-7L &&
            s_.Divisor(TFactor::TanFriction) != 1) {
          out_.Notes.push_back(prefix_ + table + ", layer " + std::to_string(r + 1) +
                               ": the optional earth-pressure coefficient typed in is used as it stands; "
                               "the factored strength acts on the p-y curves only.");
        }
      }
    }
  }

  void Actions() {
    const double g = PermanentInputFactor(s_), q = VariableInputFactor(s_);
    TProjectTables& t = p_.Tables();
    // The generated earth pressure takes the factor through its
    // modification factor; a pressure distribution typed in is factored
    // point by point.
    const bool generated = p_.DerivedEarthPressureOption(false) >= kTriangularEarthPressure;
    if (g != 1) {
      if (generated) {
        const double before = static_cast<double>(p_.ActivePressureFactor);
        p_.ActivePressureFactor = static_cast<long double>(before * g);
        out_.Values.push_back({prefix_ + "Site", "active pressure factor", before, before * g});
      }
      auto pressures = [&](TGridTable& table, const char* name) {
        for (int r = 0; r < table.RowCount(); ++r) {
          Set(table, kPressureLoad, r, static_cast<double>(table.Float(kPressureLoad, r)) * g,
              std::string(name) + ", row " + std::to_string(r + 1), "pressure");
        }
      };
      if (p_.UserEarthPressure) {
        pressures(*t.DistLoad, "Earth pressure");
        if (p_.LongTermAnalysis) pressures(*t.LongDist, "Long-term earth pressure");
      }
      if (generated && p_.WaterDepthBackfill < p_.FreeHeight) {
        out_.Notes.push_back(prefix_ + "the water pressure is taken unfactored: the factor on the earth pressure "
                                       "acts on its effective part only.");
      }
    }
    if (q != 1) {
      // The uniform surcharge acts through the active coefficient and the
      // pressure factor, which carries g already.
      const double surface = static_cast<double>(p_.SurfacePressure);
      if (surface != 0) {
        p_.SurfacePressure = static_cast<long double>(surface * q / (generated ? g : 1));
        out_.Values.push_back({prefix_ + "Site", "uniform surcharge (before the pressure factor)", surface,
                               static_cast<double>(p_.SurfacePressure)});
      }
      for (size_t i = 1; i <= 3; ++i) {
        const double v = static_cast<double>(p_.LegacySurcharge[i]);
        if (v == 0) continue;
        p_.LegacySurcharge[i] = static_cast<long double>(v * q);
        out_.Values.push_back({prefix_ + "Site", i == 1 ? "point load" : i == 2 ? "line load" : "strip load", v, v * q});
      }
      if (p_.ApplySurcharge) {
        TGridTable& s = *t.SurchargeTable;
        for (int r = 0; r < s.RowCount(); ++r) {
          Set(s, kSurchargeLoad, r, static_cast<double>(s.Float(kSurchargeLoad, r)) * q,
              "Surcharges, row " + std::to_string(r + 1), "load");
        }
      }
      if (p_.ApplyConcentratedLoads) {
        TGridTable& b = *t.BoundCond;
        for (int r = 0; r < b.RowCount(); ++r) {
          const std::string where = "Concentrated loads, row " + std::to_string(r + 1);
          Set(b, kLoadLateral, r, static_cast<double>(b.Float(kLoadLateral, r)) * q, where, "lateral load");
          Set(b, kLoadMoment, r, static_cast<double>(b.Float(kLoadMoment, r)) * q, where, "moment");
          Set(b, kLoadAxial, r, static_cast<double>(b.Float(kLoadAxial, r)) * q, where, "axial load");
        }
      }
    }
    const bool soilFactored = s_.Divisor(TFactor::TanFriction) != 1 || s_.Divisor(TFactor::Undrained) != 1 ||
                              s_.Divisor(TFactor::Cohesion) != 1;
    if (soilFactored && p_.ApplyExternalPYCurves && t.PYCurves2->RowCount() > 0) {
      out_.Notes.push_back(prefix_ + "the p-y curves typed in are used as they stand; only generated curves come "
                                     "from the factored soil.");
    }
  }

  TProgramData& p_;
  const TSituation& s_;
  TFactoring& out_;
  std::string prefix_;
};

}  // namespace

double DesignFrictionAngle(double degrees, double gamma) {
  return std::atan(std::tan(degrees * kDegree) / gamma) / kDegree;
}

double VariableInputFactor(const TSituation& s) {
  const double q = s.Value(TFactor::VariableUnfavourable);
  return s.ActionsOn == TActionsOn::Effects ? q / s.Value(TFactor::PermanentUnfavourable) : q;
}

double PermanentInputFactor(const TSituation& s) {
  return s.ActionsOn == TActionsOn::Effects ? 1 : s.Value(TFactor::PermanentUnfavourable);
}

double EffectFactor(const TSituation& s) {
  return s.ActionsOn == TActionsOn::Effects ? s.Value(TFactor::PermanentUnfavourable) : 1;
}

TFactoring FactorProject(TProgramData& project, const TSituation& s) {
  TFactoring out;
  if (s.Id == TSituationId::Characteristic) return out;
  TFactorer f(project, s, out);
  if (project.StageCount > 1) {
    const int at = project.CurrentStage;
    for (int stage = 1; stage <= project.StageCount; ++stage) {
      project.SwitchStage(stage);
      f.Problem("Stage " + std::to_string(stage) + ", ");
    }
    project.SwitchStage(at);
  } else {
    f.Problem("");
  }
  return out;
}

}  // namespace ramvex
