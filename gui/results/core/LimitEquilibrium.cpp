#include "LimitEquilibrium.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>

#include "ProgramData.h"
#include "ProjectRecords.h"

namespace ramvex {

namespace {

// The engine's degrees-to-radians divisor, so that the coefficients agree
// with its report to the last digit.
constexpr double kDegree = 57.2958;
// The deepest toe searched for, in wall heights below the excavation level.
constexpr double kSearchHeights = 50;
// Gauss-Legendre points and weights on [-1, 1], exact for the quadratic
// integrands of linear pressures times linear arms.
constexpr double kGauss = 0.7745966692414834;
constexpr double kGaussW[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

double Positive(double v) { return v > 0 ? v : 0; }

struct TDisplay {
  double Depth, Force;  // data-file value times this
  std::string DepthLabel, ForceLabel, MomentLabel;
};

TDisplay DisplayOf(int units) {
  // A force per inch of wall is twelve times as much per foot; a moment per
  // inch of wall in pound-inches is the same number in foot-pounds per foot.
  if (units == kSIUnits) return {1, 1, "m", "kN/m", "kN-m/m"};
  return {1.0 / 12, 12, "ft", "lbs/ft", "ft-lbs/ft"};
}

// The values of a record as the data file holds them: the records know
// each value's file unit.
std::vector<double> FileValues(const TRowRecord& record, const TGridTable* table, int row, int units, bool longTerm) {
  std::string text;
  WriteRow(text, record, table, row, TRecordContext{units, {}, longTerm});
  std::istringstream in(text);
  std::vector<double> v;
  double x = 0;
  while (in >> x) v.push_back(x);
  v.resize(record.Fields.size(), 0.0);
  return v;
}

}  // namespace

double UnitWeightOfWater(int units) {
  // Single-precision constants, as the engine holds them.
  return units == kSIUnits ? static_cast<double>(9.81f) : static_cast<double>(0.036f);
}

TLEWall LEWallOf(const TProgramData& project, bool longTerm) {
  TLEWall w;
  w.Units = project.UnitSystem == kSIUnits ? kSIUnits : kEnglishUnits;
  w.UnitWeightWater = UnitWeightOfWater(w.Units);
  const bool english = w.Units == kEnglishUnits;
  const TProjectTables& t = project.Tables();
  const TGridTable& soil = longTerm ? *t.LongSoil : *t.NewSoil;
  // The layer table holds what the engine reads only when it generates the
  // earth pressure or the p-y curves.
  const int option = project.DerivedEarthPressureOption(longTerm);
  const bool layersUsed = option >= kTriangularEarthPressure || project.GeneratePYCurves;
  for (int r = 0; layersUsed && r < soil.RowCount(); ++r) {
    const int type = soil.Int(kLayerType, r);
    // The layer's record: type and bottom; the top row of its parameters.
    const std::vector<double> bottom = FileValues(kLayerRecord, &soil, r, project.UnitSystem, longTerm);
    const std::vector<double> v =
        FileValues(SoilValuesRecord(type), soil.Nested(kLayerParameters, r), 0, project.UnitSystem, longTerm);
    TLELayer layer;
    layer.Bottom = bottom[1];
    layer.UnitWeight = v[0];
    layer.Cohesion = v[1];
    layer.Friction = v[2];
    layer.Coefficient = type == kStrongRock || type == kWeakRock ? 0 : v[5];
    w.Layers.push_back(layer);
  }
  w.Excavation = static_cast<double>(project.FreeHeight);
  w.Length = static_cast<double>(project.IncrementCount * project.IncrementLength);
  w.WaterBackfill = static_cast<double>(project.WaterDepthBackfill);
  w.WaterExcavation = static_cast<double>(project.WaterDepthExcavation);
  w.Surcharge = static_cast<double>(project.SurfacePressure);
  w.BackfillSlope = static_cast<double>(project.BackfillSlope);
  w.ActiveFactor = static_cast<double>(project.ActivePressureFactor);
  if (project.ApplyTiebacks) {
    const TGridTable& ties = *t.TiebackTable1;
    std::vector<double> depths;
    for (int r = 0; r < ties.RowCount(); ++r) {
      // The file holds tieback depths in feet in a US project; the engine
      // turns them into inches.
      const double depth = FileValues(kTiebackRecord, &ties, r, project.UnitSystem, false)[0];
      depths.push_back(depth * (english ? 12.0 : 1.0));
    }
    std::sort(depths.begin(), depths.end());
    // Rows at one depth are one anchor level.
    for (double d : depths) {
      if (w.Anchors.empty() || d - w.Anchors.back() > 1e-6 * std::max(1.0, d)) w.Anchors.push_back(d);
    }
  }
  bool concentrated = false;
  if (project.ApplySurcharge) {
    const TGridTable& s = *t.SurchargeTable;
    for (int r = 0; r < s.RowCount(); ++r) concentrated |= s.Float(kSurchargeLoad, r) != 0;
  }
  for (int i = 1; i <= 3; ++i) concentrated |= project.LegacySurcharge[static_cast<size_t>(i)] != 0;
  if (concentrated) {
    w.Notes.push_back("Point, line and strip surcharges are left out of the limit-equilibrium pressures; "
                      "only the uniform surface pressure is included.");
  }
  if (!layersUsed) w.Layers.clear();
  return w;
}

// ---------------------------------------------------------------- pressures

TLEPressures::TLEPressures(const TLEWall& wall) : wall_(wall) {
  const double beta = std::fabs(wall_.BackfillSlope);
  for (const TLELayer& l : wall_.Layers) {
    double sqrtKa = std::tan((45.0 - l.Friction / 2) / kDegree);
    double ka = sqrtKa * sqrtKa;
    if (beta > 0 && beta < l.Friction) {
      const double cb = std::cos(beta / kDegree), cf = std::cos(l.Friction / kDegree);
      const double d = std::sqrt(cb * cb - cf * cf);
      ka = cb * (cb - d) / (cb + d);
      sqrtKa = std::sqrt(ka);
    }
    const double sqrtKp = std::tan((45.0 + l.Friction / 2) / kDegree);
    if (l.Coefficient > 1.0e-7) {
      ka = l.Coefficient;
      sqrtKa = 0;
    }
    const double level = std::tan((45.0 - l.Friction / 2) / kDegree);
    kaLevel_.push_back(level * level);
    ka_.push_back(ka);
    sqrtKa_.push_back(sqrtKa);
    kp_.push_back(sqrtKp * sqrtKp);
  }
  stressAtExcavation_ = VerticalStress(wall_.Excavation);
  // The top of the wall too, so that the kink below it is worked out once.
  fixedBreaks_ = {0, wall_.Excavation, wall_.WaterBackfill, wall_.WaterExcavation};
  for (const TLELayer& l : wall_.Layers) fixedBreaks_.push_back(l.Bottom);
  std::erase_if(fixedBreaks_, [](double z) { return std::isnan(z); });
  std::sort(fixedBreaks_.begin(), fixedBreaks_.end());
  fixedBreaks_.erase(std::unique(fixedBreaks_.begin(), fixedBreaks_.end()), fixedBreaks_.end());
  for (size_t k = 0; k + 1 < fixedBreaks_.size(); ++k) fixedKinks_.push_back(Kink(fixedBreaks_[k], fixedBreaks_[k + 1]));
}

double TLEPressures::Ka(int i) const { return ka_.at(static_cast<size_t>(i)); }
double TLEPressures::Kp(int i) const { return kp_.at(static_cast<size_t>(i)); }

int TLEPressures::LayerAt(double z) const {
  const int n = static_cast<int>(wall_.Layers.size());
  for (int i = 0; i < n; ++i) {
    if (z <= wall_.Layers[static_cast<size_t>(i)].Bottom) return i;
  }
  return n - 1;
}

double TLEPressures::VerticalStress(double z) const {
  double s = wall_.Surcharge, top = 0;
  for (const TLELayer& l : wall_.Layers) {
    const bool last = &l == &wall_.Layers.back();
    const double bottom = last ? std::max(l.Bottom, z) : l.Bottom;
    if (z <= bottom) return s + (z - top) * l.UnitWeight;
    s += (bottom - top) * l.UnitWeight;
    top = bottom;
  }
  return s;
}

double TLEPressures::VerticalStressExcavation(double z) const {
  const double h = wall_.Excavation;
  // Water standing in the excavation above its level weighs on it.
  const double standing = wall_.UnitWeightWater * Positive(h - wall_.WaterExcavation);
  return standing + VerticalStress(z) - stressAtExcavation_;
}

double TLEPressures::WaterBackfill(double z) const {
  return wall_.UnitWeightWater * Positive(z - wall_.WaterBackfill);
}

double TLEPressures::WaterExcavation(double z) const {
  return wall_.UnitWeightWater * Positive(z - wall_.WaterExcavation);
}

double TLEPressures::UnclampedActive(int layer, double z) const {
  if (layer < 0) return 0;
  const size_t i = static_cast<size_t>(layer);
  const double effective = VerticalStress(z) - WaterBackfill(z);
  return wall_.ActiveFactor * (ka_[i] * effective - 2 * wall_.Layers[i].Cohesion * sqrtKa_[i]);
}

double TLEPressures::ActiveSoil(double z) const { return ActiveSoilIn(LayerAt(z), z); }

double TLEPressures::ActiveSoilIn(int layer, double z) const { return Positive(UnclampedActive(layer, z)); }

double TLEPressures::PassiveSoil(double z) const { return PassiveSoilIn(LayerAt(z), z); }

double TLEPressures::PassiveSoilIn(int layer, double z) const {
  if (z <= wall_.Excavation || layer < 0) return 0;
  const size_t i = static_cast<size_t>(layer);
  const double effective = VerticalStressExcavation(z) - WaterExcavation(z);
  return kp_[i] * Positive(effective) + 2 * wall_.Layers[i].Cohesion * std::sqrt(kp_[i]);
}

double TLEPressures::Net(double z, double fp) const {
  const int layer = LayerAt(z);
  return ActiveSoilIn(layer, z) + NetWater(z) - PassiveSoilIn(layer, z) / fp;
}

double TLEPressures::PassiveBackfill(double z) const {
  const int layer = LayerAt(z);
  if (layer < 0) return 0;
  const size_t i = static_cast<size_t>(layer);
  const double effective = VerticalStress(z) - WaterBackfill(z);
  return kp_[i] * Positive(effective) + 2 * wall_.Layers[i].Cohesion * std::sqrt(kp_[i]);
}

double TLEPressures::ActiveExcavation(double z) const {
  const int layer = LayerAt(z);
  if (z <= wall_.Excavation || layer < 0) return 0;
  const size_t i = static_cast<size_t>(layer);
  const double effective = VerticalStressExcavation(z) - WaterExcavation(z);
  return Positive(kaLevel_[i] * effective - 2 * wall_.Layers[i].Cohesion * std::sqrt(kaLevel_[i]));
}

double TLEPressures::ReversedNet(double z, double fp) const {
  return PassiveBackfill(z) / fp - ActiveExcavation(z) + NetWater(z);
}

double TLEPressures::Kink(double a, double c) const {
  // The active pressure is linear between the breaks, so two values inside
  // a segment find the crossing.
  if (c - a <= 0) return std::nan("");
  // Two values far apart on the wall's scale, not beyond it: a water table
  // at no depth makes a break at 1e30, and values there would lose the
  // crossing in rounding.
  const double span = std::min(c - a, 4 * std::max({std::fabs(a), wall_.Length, wall_.Excavation, 1.0}));
  const double z1 = a + 0.25 * span, z2 = a + 0.75 * span;
  const int layer = LayerAt(0.5 * (a + c));
  const double f1 = UnclampedActive(layer, z1), f2 = UnclampedActive(layer, z2);
  if (f1 == f2) return std::nan("");
  const double z0 = z1 - f1 * (z2 - z1) / (f2 - f1);
  return z0 > a && z0 < c ? z0 : std::nan("");
}

void TLEPressures::BreaksInto(double from, double to, std::vector<double>& b) const {
  b.clear();
  if (from > to) return;
  b.push_back(from);
  for (double z : fixedBreaks_) {
    if (z > from && z < to) b.push_back(z);
  }
  if (to != from) b.push_back(to);
  // Where the active pressure leaves zero.  It is linear between two of the
  // wall's own breaks, so inside them it leaves zero where it does over the
  // whole of them, as worked out before.
  const size_t segments = b.size() - 1;
  for (size_t k = 0; k < segments; ++k) {
    const double a = b[k], c = b[k + 1];
    const auto next = std::upper_bound(fixedBreaks_.begin(), fixedBreaks_.end(), a);
    double z0 = std::nan("");
    if (next != fixedBreaks_.begin() && next != fixedBreaks_.end() && c <= *next) {
      const double kink = fixedKinks_[static_cast<size_t>(next - fixedBreaks_.begin() - 1)];
      if (kink > a && kink < c) z0 = kink;
    } else {
      z0 = Kink(a, c);
    }
    if (!std::isnan(z0)) b.push_back(z0);
  }
  std::sort(b.begin(), b.end());
}

std::vector<double> TLEPressures::Breaks(double from, double to) const {
  std::vector<double> b;
  BreaksInto(from, to, b);
  return b;
}

template <class TPressure>
double TLEPressures::Integrate(double from, double to, double a, double b, const TPressure& pressure) const {
  if (to <= from) return 0;
  // The searches integrate again and again: the breaks reuse one buffer.
  thread_local std::vector<double> br;
  BreaksInto(from, to, br);
  double sum = 0;
  for (size_t k = 0; k + 1 < br.size(); ++k) {
    const double m = 0.5 * (br[k] + br[k + 1]), r = 0.5 * (br[k + 1] - br[k]);
    for (int g = -1; g <= 1; ++g) {
      const double z = m + g * kGauss * r;
      sum += kGaussW[g + 1] * r * pressure(z) * (a + b * z);
    }
  }
  return sum;
}

double TLEPressures::Integral(double from, double to, double fp, double a, double b) const {
  return Integrate(from, to, a, b, [&](double z) { return Net(z, fp); });
}

double TLEPressures::ReversedIntegral(double from, double to, double fp, double a, double b) const {
  return Integrate(from, to, a, b, [&](double z) { return ReversedNet(z, fp); });
}

double TLEPressures::WaterIntegral(double from, double to, double a, double b) const {
  return Integrate(from, to, a, b, [&](double z) { return NetWater(z); });
}

// ---------------------------------------------------------------- methods

namespace {

// Moment of the net pressure down to depth toe about the toe (fixed earth
// support) or about the anchor (free earth support), positive when it turns
// the wall toward the excavation.
double BalanceMoment(const TLEPressures& p, TLEMethod method, double fp, double anchor, double toe) {
  if (method == TLEMethod::FixedEarth) return p.Integral(0, toe, fp, toe, -1);
  return p.Integral(0, toe, fp, -anchor, 1);
}

// Bending moment at depth z (positive: tension on the excavation side)
// with the anchor force t at depth `anchor` (t = 0 for a cantilever).
double MomentAt(const TLEPressures& p, double fp, double t, double anchor, double z) {
  return p.Integral(0, z, fp, z, -1) - (z > anchor ? t * (z - anchor) : 0);
}

// The largest bending moment down to the toe: sampled, then refined where
// the shear is zero.
std::pair<double, double> LargestMoment(const TLEPressures& p, double fp, double t, double anchor, double toe) {
  constexpr int kSamples = 400;
  double best = 0, bestZ = 0;
  int bestK = 0;
  // The moment at z is z times the net force down to z less the net
  // pressure's moment about the top: both are summed over the pressures'
  // segments above z once, so that each sample integrates only over the
  // segment it lies in.
  const std::vector<double> breaks = p.Breaks(0, toe);
  size_t segment = 0;
  double force = 0, aboutTop = 0;
  for (int k = 0; k <= kSamples; ++k) {
    const double z = toe * k / kSamples;
    for (; segment + 1 < breaks.size() && breaks[segment + 1] <= z; ++segment) {
      force += p.Integral(breaks[segment], breaks[segment + 1], fp, 1, 0);
      aboutTop += p.Integral(breaks[segment], breaks[segment + 1], fp, 0, 1);
    }
    const double m = z * force - aboutTop + p.Integral(breaks[segment], z, fp, z, -1) - (z > anchor ? t * (z - anchor) : 0);
    if (std::fabs(m) > std::fabs(best)) best = m, bestZ = z, bestK = k;
  }
  if (bestK == 0 || bestK == kSamples) return {best, bestZ};
  // Shear is the derivative of the moment; bisect for its zero within the
  // neighbouring samples.
  auto shear = [&](double z) { return p.Integral(0, z, fp, 1, 0) - (z > anchor ? t : 0); };
  double lo = toe * (bestK - 1) / kSamples, hi = toe * (bestK + 1) / kSamples;
  double slo = shear(lo), shi = shear(hi);
  if (slo * shi > 0) return {best, bestZ};
  for (int i = 0; i < 100 && hi - lo > 1e-12 * toe; ++i) {
    const double mid = 0.5 * (lo + hi), s = shear(mid);
    if ((s > 0) == (slo > 0)) lo = mid, slo = s;
    else hi = mid;
  }
  const double z = 0.5 * (lo + hi), m = MomentAt(p, fp, t, anchor, z);
  return std::fabs(m) >= std::fabs(best) ? std::pair{m, z} : std::pair{best, bestZ};
}

std::string Format(double v) { return NumberText(v, 4); }

}  // namespace

namespace {

// Where a continuous function that is positive at a and not at b (NaN at
// b: past the crossing, with no value) leaves the positive side, to within
// a width `tol`: regula falsi with the Illinois modification, which keeps
// the bracket of bisection and closes it in a handful of steps on the
// smooth moments and forces of these searches; a step that cannot use a
// secant (no value at the far end, or one that lands outside the bracket)
// bisects.
double Crossing(const std::function<double(double)>& f, double a, double b, double fa, double fb, double tol) {
  int moved = 0;  // the end the last step moved: -1 a, +1 b
  for (int i = 0; i < 200 && b - a > tol; ++i) {
    double mid = 0.5 * (a + b);
    if (std::isfinite(fb) && fa > fb) {
      const double secant = a + (b - a) * fa / (fa - fb);
      // Within the bracket, and not on its ends, or the width may not shrink.
      if (secant > a && secant < b) mid = secant;
    }
    const double fm = f(mid);
    if (fm > 0) {
      a = mid, fa = fm;
      if (moved == -1) fb *= 0.5;
      moved = -1;
    } else {
      b = mid, fb = fm;
      if (moved == 1) fa *= 0.5;
      moved = 1;
    }
  }
  return 0.5 * (a + b);
}

}  // namespace

namespace {

// The reversing net pressure of a cantilever with its toe at depth toe: the
// depth from which it reverses, where the forces balance; none when the
// net pressure of the plain diagram still pushes the wall over at the toe.
// Where between the excavation level and the toe a force that falls with
// depth balances: none when it still pushes the wall over at the toe.
std::optional<double> ForceBalance(double h, double toe, const std::function<double(double)>& force) {
  const double atToe = force(toe);
  if (atToe > 0) return std::nullopt;
  const double atTop = force(h);
  if (atTop <= 0) return h;
  return Crossing(force, h, toe, atTop, atToe, 1e-13 * toe);
}

std::optional<double> ReversalFrom(const TLEPressures& p, double fp, double toe) {
  const double atToe = p.ReversedNet(toe, fp);
  return ForceBalance(p.Wall().Excavation, toe, [&](double z1) {
    return p.Integral(0, z1, fp, 1, 0) + (p.Net(z1, fp) + atToe) / 2 * (toe - z1);
  });
}

// Moment about the toe of the reversing diagram: positive while it turns
// the wall over.
double ReversalMoment(const TLEPressures& p, double fp, double toe) {
  const std::optional<double> z1 = ReversalFrom(p, fp, toe);
  if (!z1) return std::numeric_limits<double>::infinity();
  const double l = toe - *z1;
  return p.Integral(0, *z1, fp, toe, -1) + l * l * (2 * p.Net(*z1, fp) + p.ReversedNet(toe, fp)) / 6;
}

// The point of rotation of a cantilever with its toe at depth toe whose
// pressure reverses there: the depth at which the forces balance; none
// when the plain diagram still pushes the wall over at the toe.  Below the
// excavation the plain net pressure is less than the reversed one, so the
// force falls as the point goes down.
std::optional<double> PivotFrom(const TLEPressures& p, double fp, double toe) {
  return ForceBalance(p.Wall().Excavation, toe,
                      [&](double z0) { return p.Integral(0, z0, fp, 1, 0) + p.ReversedIntegral(z0, toe, fp); });
}

double PivotMoment(const TLEPressures& p, double fp, double toe) {
  const std::optional<double> z0 = PivotFrom(p, fp, toe);
  if (!z0) return std::numeric_limits<double>::infinity();
  return p.Integral(0, *z0, fp, toe, -1) + p.ReversedIntegral(*z0, toe, fp, toe, -1);
}

}  // namespace

namespace {

// Where a moment that turns the wall over at a small embedment first stops
// doing so: stepped down to `limit`, then closed in on.  `from`, when
// given, is a step at and above which the moment is known to be positive,
// where the stepping starts; it is set to the last positive step before the
// turn found.
std::optional<double> FirstTurn(const std::function<double(double)>& f, double limit, int* from = nullptr) {
  constexpr int kSteps = 2000;
  const int start = from ? *from : 0;
  double lo = limit * start / kSteps, atLo = f(lo);
  for (int k = start + 1; k <= kSteps; ++k) {
    const double hi = limit * k / kSteps;
    const double atHi = f(hi);
    if (atHi <= 0) {
      if (from) *from = k - 1;
      return Crossing(f, lo, hi, atLo, atHi, 1e-13 * hi);
    }
    lo = hi;
    atLo = atHi;
  }
  return std::nullopt;
}

std::optional<double> BalanceDepthFrom(const TLEPressures& p, TLEMethod method, double fp, double anchor, int* from) {
  const TLEWall& w = p.Wall();
  const double h = w.Excavation;
  if (w.Layers.empty() || !(h > 0) || !(fp > 0)) return std::nullopt;
  const double limit = kSearchHeights * std::max(h, w.Length - h);
  if (method == TLEMethod::FixedEarthReversal) {
    return FirstTurn([&](double d) { return ReversalMoment(p, fp, h + d); }, limit);
  }
  if (method == TLEMethod::FixedEarthPivot) {
    return FirstTurn([&](double d) { return PivotMoment(p, fp, h + d); }, limit);
  }
  auto f = [&](double d) { return BalanceMoment(p, method, fp, anchor, h + d); };
  // The driving moment grows until the passive pressure overtakes it; the
  // first depth at which the moment turns is the balance.
  if (f(0) <= 0) return 0.0;
  return FirstTurn(f, limit, from);
}

// The increase stands for the toe force's simplification alone.
double Increase(TLEMethod method, double increase) { return method == TLEMethod::FixedEarth ? 1 + increase : 1.0; }

}  // namespace

std::optional<double> BalanceDepth(const TLEPressures& p, TLEMethod method, double fp, double anchor) {
  return BalanceDepthFrom(p, method, fp, anchor, nullptr);
}

std::optional<double> RequiredEmbedment(const TLEPressures& p, TLEMethod method, TLEFactorOn on, double factor,
                                        double increase, double anchor) {
  const std::optional<double> d = BalanceDepth(p, method, on == TLEFactorOn::Passive ? factor : 1.0, anchor);
  if (!d) return std::nullopt;
  return *d * Increase(method, increase) * (on == TLEFactorOn::Embedment ? factor : 1.0);
}

namespace {

// The factor at which the required embedment is the provided one.
void FindAchievedFactor(const TLEPressures& p, TLEResult& r) {
  const TLEOptions& o = r.Options;
  const double provided = r.ProvidedEmbedment;
  constexpr double kLargest = 1000;
  const std::string above = "The factor of safety is above " + Format(kLargest) + ".";
  // Fixed and free earth support by moments about the toe or the anchor:
  // the passive pressure's arm is positive wherever it acts, so with
  // cohesion that is nowhere negative a larger factor raises the moment at
  // every depth, and the steps that were positive at a smaller factor stay
  // positive; the stepping for a larger factor starts where the last one
  // below it turned.
  bool positivePassive = true;
  for (const TLELayer& l : p.Wall().Layers) positivePassive &= l.Cohesion >= 0;
  const bool rising = o.FactorOn == TLEFactorOn::Passive && positivePassive &&
                      (r.Method == TLEMethod::FixedEarth || r.Method == TLEMethod::FreeEarth);
  int from = 0;
  // The margin of the provided embedment over the required one; NaN where
  // the wall cannot stand at all at the factor.  Every factor tried after
  // one with a positive margin is larger than it.
  auto margin = [&](double f) {
    int step = from;
    const double fp = o.FactorOn == TLEFactorOn::Passive ? f : 1.0;
    const std::optional<double> d = BalanceDepthFrom(p, r.Method, fp, r.Anchor, rising ? &step : nullptr);
    if (!d) return std::numeric_limits<double>::quiet_NaN();
    const double m =
        provided - *d * Increase(r.Method, o.FixedEarthIncrease) * (o.FactorOn == TLEFactorOn::Embedment ? f : 1.0);
    if (m > 0) from = step;
    return m;
  };
  const double atOne = margin(1.0);
  // A provided embedment that is the required one at a factor of 1 to the
  // last digits achieves 1.
  if (!(provided - atOne <= provided * (1 + 1e-9))) {
    r.AchievedMessage = "The embedment provided (" + Format(provided) +
                        ") is less than the embedment required at a factor of safety of 1: the wall cannot stand "
                        "at any factor of 1 or more.  Lengthen the wall.";
    return;
  }
  if (o.FactorOn == TLEFactorOn::Embedment) {
    // The required embedment is the factor times the one at 1.
    const double f = provided / (provided - atOne);
    if (f <= kLargest) r.AchievedFactor = std::max(1.0, f);
    else r.AchievedMessage = above;
    return;
  }
  // The required embedment grows with the factor: double the upper end of
  // the bracket until it passes the provided one.
  double lo = 1, hi = 2, atLo = atOne, atHi = 0;
  for (;;) {
    atHi = margin(hi);
    if (!(atHi >= 0)) break;
    lo = hi;
    atLo = atHi;
    hi *= 2;
    if (hi > kLargest) {
      r.AchievedMessage = above;
      return;
    }
  }
  // A margin of exactly zero at the lower end is the answer itself.
  if (atLo == 0) {
    r.AchievedFactor = lo;
    return;
  }
  r.AchievedFactor = Crossing(margin, lo, hi, atLo, atHi, 1e-12 * hi);
}

}  // namespace

TLEResult AnalyseEmbedment(const TLEWall& wall, const TLEOptions& options) {
  TLEResult r;
  r.Options = options;
  r.Excavation = wall.Excavation;
  r.ProvidedEmbedment = wall.Length - wall.Excavation;
  r.Notes = wall.Notes;
  if (wall.Layers.empty()) {
    r.Message = "No soil layers: the embedment by limit equilibrium needs the soil layers; choose a generated "
                "earth pressure or generated p-y curves and enter the layers.";
    return r;
  }
  for (size_t i = 0; i < wall.Layers.size(); ++i) {
    const TLELayer& l = wall.Layers[i];
    const double top = i == 0 ? 0 : wall.Layers[i - 1].Bottom;
    if (!(l.Bottom > top) || !(l.UnitWeight > 0)) {
      r.Message = "Soil layer " + std::to_string(i + 1) +
                  (l.Bottom > top ? " has no unit weight" : " does not end below the one above it") +
                  ": correct the soil layers to compute the embedment by limit equilibrium.";
      return r;
    }
  }
  if (!(wall.Excavation > 0)) {
    r.Message = "The excavation level is at the top of the wall: there is nothing to retain.";
    return r;
  }
  if (!(options.Factor >= 1)) {
    r.Message = "The factor of safety must be 1 or more.";
    return r;
  }
  if (wall.Anchors.size() > 1) {
    r.Message = "Free earth support applies to one anchor level; the wall has " +
                std::to_string(wall.Anchors.size()) + ".  No limit-equilibrium result.";
    return r;
  }
  r.Method = !wall.Anchors.empty()      ? TLEMethod::FreeEarth
             : options.PivotReversal    ? TLEMethod::FixedEarthPivot
             : options.PressureReversal ? TLEMethod::FixedEarthReversal
                                        : TLEMethod::FixedEarth;
  if (r.Method == TLEMethod::FreeEarth) {
    r.Anchor = wall.Anchors.front();
    if (r.Anchor >= wall.Excavation) {
      r.Message = "The anchor is at or below the excavation level: free earth support does not apply.";
      return r;
    }
  }
  const TLEPressures p(wall);
  const double fp = options.FactorOn == TLEFactorOn::Passive ? options.Factor : 1.0;
  const std::optional<double> d = BalanceDepth(p, r.Method, fp, r.Anchor);
  if (!d) {
    r.Message = "The moments do not balance at any embedment: the passive resistance cannot hold the wall.";
    return r;
  }
  r.Valid = true;
  r.BalanceDepth = *d;
  r.RequiredEmbedment = *RequiredEmbedment(p, r.Method, options.FactorOn, options.Factor,
                                           options.FixedEarthIncrease, r.Anchor);
  const double toe = wall.Excavation + *d;
  const double force = p.Integral(0, toe, fp, 1, 0);
  // The largest moment lies where the shear is zero above the reversal.
  double momentsTo = toe;
  if (r.Method == TLEMethod::FreeEarth) {
    r.AnchorForce = force;
    if (force < 0) r.Message = "The net pressure pushes the wall into the retained side: the anchor is not needed.";
  } else if (r.Method == TLEMethod::FixedEarth) {
    r.ToeReaction = -force;
    // The added depth must be able to take the reaction (Craig), with the
    // passive pressure behind the wall that the rotation mobilises there.
    const double added = p.ReversedIntegral(toe, wall.Excavation + r.RequiredEmbedment, fp);
    if (options.FactorOn == TLEFactorOn::Passive && added < r.ToeReaction) {
      const TDisplay u = DisplayOf(wall.Units);
      r.Notes.push_back("The net passive resistance over the added depth (" + Format(added * u.Force) + " " +
                        u.ForceLabel + ") is less than the reaction at the toe (" + Format(r.ToeReaction * u.Force) +
                        " " + u.ForceLabel + "): the embedment needs more than the customary increase.");
    }
  } else if (r.Method == TLEMethod::FixedEarthPivot) {
    r.ReversalDepth = PivotFrom(p, fp, toe).value_or(toe);
    momentsTo = r.ReversalDepth;
  } else {
    r.ReversalDepth = ReversalFrom(p, fp, toe).value_or(toe);
    momentsTo = r.ReversalDepth;
  }
  const auto [m, z] = LargestMoment(p, fp, r.AnchorForce, r.Anchor, momentsTo);
  r.MaxMoment = m;
  r.MaxMomentDepth = z;
  FindAchievedFactor(p, r);
  return r;
}

TNetWater NetWaterBelowExcavation(const TLEWall& wall) {
  TNetWater n;
  const double h = wall.Excavation;
  // Without soil layers the project gives the engine no water tables.
  if (wall.Layers.empty() || !(wall.WaterBackfill < h && wall.WaterExcavation > wall.WaterBackfill)) return n;
  n.Applies = true;
  n.HeadDifference = std::min(wall.WaterExcavation, wall.Length) - wall.WaterBackfill;
  const TLEPressures p(wall);
  n.Thrust = p.WaterIntegral(h, wall.Length, 1, 0);
  n.Moment = p.WaterIntegral(h, wall.Length, -h, 1);
  return n;
}

// ---------------------------------------------------------------- the p-y run

namespace {

// Linear interpolation in a table of points sorted by the key X, held at
// the end values beyond them.
template <class Point, class Key, class Value>
double Interpolate(const std::vector<Point>& pts, double x, Key key, Value value) {
  if (pts.empty()) return 0;
  if (x <= static_cast<double>(pts.front().*key)) return static_cast<double>(pts.front().*value);
  for (size_t k = 1; k < pts.size(); ++k) {
    const double x0 = static_cast<double>(pts[k - 1].*key), x1 = static_cast<double>(pts[k].*key);
    if (x <= x1) {
      const double v0 = static_cast<double>(pts[k - 1].*value), v1 = static_cast<double>(pts[k].*value);
      return x1 > x0 ? v0 + (v1 - v0) * (x - x0) / (x1 - x0) : v1;
    }
  }
  return static_cast<double>(pts.back().*value);
}

double PAt(const TPYCurve& c, double y) { return Interpolate(c.Points, y, &TPYPoint::Y, &TPYPoint::P); }

double DeflectionAt(const std::vector<TPlotNode>& nodes, double z) {
  return Interpolate(nodes, z, &TPlotNode::Depth, &TPlotNode::Deflection);
}

}  // namespace

TCurveResistance CurveResistance(const TPYCurve& curve, double y) {
  // The curve's p at zero deflection is the earth pressure the curve
  // carries; the resistance is measured from it, against the movement.
  const double p0 = PAt(curve, 0);
  const double side = y >= 0 ? 1 : -1;
  TCurveResistance r;
  r.P = side * (p0 - PAt(curve, y));
  for (const TPYPoint& pt : curve.Points) {
    if (static_cast<double>(pt.Y) * side >= 0) r.Pu = std::max(r.Pu, side * (p0 - static_cast<double>(pt.P)));
  }
  return r;
}

std::vector<TMobilisedResistance> MobilisedResistance(const TPlotFile& plot, const std::vector<TPYProblem>& problems) {
  std::vector<TMobilisedResistance> out;
  for (const TPlotBlock& b : plot.Blocks) {
    if (!b.Complete()) continue;
    const TPYProblem problem = problems.empty() ? TPYProblem{} : problems[std::min(out.size(), problems.size() - 1)];
    const double h = problem.Excavation;
    const bool labelsAreDepths = problem.LabelsAreDepths;
    TMobilisedResistance m;
    const double spacing =
        b.Nodes.size() >= 2 ? static_cast<double>(b.Nodes[1].Depth - b.Nodes[0].Depth) : 0.0;
    for (const TPYCurve& c : b.PYCurves) {
      const double depth = labelsAreDepths ? static_cast<double>(c.Label) : static_cast<double>(c.Label) * spacing;
      // A curve below the toe acts on no node.
      if (depth <= h || b.Nodes.empty() || depth > static_cast<double>(b.Nodes.back().Depth)) continue;
      const TCurveResistance r = CurveResistance(c, DeflectionAt(b.Nodes, depth));
      if (!(r.Pu > 0)) continue;
      ++m.Curves;
      m.SumP += r.P;
      m.SumPu += r.Pu;
      const double ratio = r.P / r.Pu;
      if (m.Curves == 1 || ratio > m.MaxRatio) m.MaxRatio = ratio, m.MaxRatioDepth = depth;
    }
    if (m.SumPu > 0) m.Ratio = m.SumP / m.SumPu;
    out.push_back(m);
  }
  return out;
}

std::vector<TPYProblem> PYProblemsOf(TProgramData& project) {
  auto current = [&] {
    // The engine labels curves by depth only when none was typed in.
    const bool typed = project.ApplyExternalPYCurves && project.Tables().PYCurves2->RowCount() > 0;
    return TPYProblem{static_cast<double>(project.FreeHeight), project.GeneratePYCurves && !typed};
  };
  std::vector<TPYProblem> out;
  if (project.StageCount > 1) {
    const int at = project.CurrentStage;
    for (int stage = 1; stage <= project.StageCount; ++stage) {
      project.SwitchStage(stage);
      out.push_back(current());
    }
    project.SwitchStage(at);
    return out;
  }
  out.push_back(current());
  if (project.LongTermAnalysis) out.push_back(current());
  return out;
}

TEmbedmentReport EmbedmentReportOf(TProgramData& project, const TPlotFile& plot, const TResultsSummary& summary,
                                   const TLEOptions& options) {
  TEmbedmentReport r;
  r.Units = project.UnitSystem == kSIUnits ? kSIUnits : kEnglishUnits;
  const std::vector<TPYProblem> problems = PYProblemsOf(project);
  const int at = project.CurrentStage;
  if (project.StageCount > 1) {
    project.SwitchStage(project.StageCount);
    r.Of = "Stage " + std::to_string(project.StageCount);
  } else if (project.LongTermAnalysis) {
    r.Of = "Short-Term";
  }
  const TLEWall wall = LEWallOf(project);
  project.SwitchStage(at);
  r.Result = AnalyseEmbedment(wall, options);
  r.Water = NetWaterBelowExcavation(wall);
  r.Mobilised = MobilisedResistance(plot, problems);
  for (const TProblemSummary& p : summary.Problems) r.ProblemNames.push_back(p.Name);
  return r;
}

// ---------------------------------------------------------------- text

namespace {

std::string FactorName(const TLEOptions& o) {
  return o.FactorOn == TLEFactorOn::Passive ? "on the passive resistance" : "on the embedment";
}

}  // namespace

TTextTable EmbedmentTable(const TEmbedmentReport& report) {
  const TDisplay u = DisplayOf(report.Units);
  const TLEResult& r = report.Result;
  TTextTable t;
  t.Heading = {"Limit equilibrium", "Value"};
  t.Units = {"", ""};
  auto row = [&](const std::string& what, const std::string& value, const std::string& unit) {
    t.Rows.push_back({what, unit.empty() ? value : value + " " + unit});
  };
  if (r.Valid) {
    row("Method",
        r.Method == TLEMethod::FixedEarth           ? "fixed earth support"
        : r.Method == TLEMethod::FixedEarthReversal ? "fixed earth support, reversing pressure"
        : r.Method == TLEMethod::FixedEarthPivot    ? "fixed earth support, reversal at the point of rotation"
                                                    : "free earth support",
        "");
  }
  row("Factor of safety " + FactorName(r.Options), Format(r.Options.Factor), "");
  if (!r.Valid) return t;
  if (r.Method == TLEMethod::FreeEarth) row("Anchor depth", Format(r.Anchor * u.Depth), u.DepthLabel);
  row("Depth of moment balance below excavation", Format(r.BalanceDepth * u.Depth), u.DepthLabel);
  if (r.Method == TLEMethod::FixedEarth) {
    row("Increase for the reaction below the point of rotation",
        Format(100 * r.Options.FixedEarthIncrease) + " %", "");
  }
  row("Required embedment", Format(r.RequiredEmbedment * u.Depth), u.DepthLabel);
  row("Embedment provided", Format(r.ProvidedEmbedment * u.Depth), u.DepthLabel);
  row("Factor of safety achieved", r.AchievedFactor ? Format(*r.AchievedFactor) : "none", "");
  if (r.Method == TLEMethod::FreeEarth) row("Anchor force", Format(r.AnchorForce * u.Force), u.ForceLabel);
  else if (r.Method == TLEMethod::FixedEarth) row("Reaction at the toe", Format(r.ToeReaction * u.Force), u.ForceLabel);
  else row("Depth from which the pressure reverses", Format(r.ReversalDepth * u.Depth), u.DepthLabel);
  row("Largest moment", Format(r.MaxMoment * u.Force * u.Depth), u.MomentLabel);
  row("Depth of the largest moment", Format(r.MaxMomentDepth * u.Depth), u.DepthLabel);
  return t;
}

TTextTable MobilisedTable(const TEmbedmentReport& report) {
  const TDisplay u = DisplayOf(report.Units);
  TTextTable t;
  t.Heading = {"Problem", "Curves", "Sum p / Sum pu", "Largest p/pu", "at depth"};
  t.Units = {"", "", "", "", u.DepthLabel};
  for (size_t k = 0; k < report.Mobilised.size(); ++k) {
    const TMobilisedResistance& m = report.Mobilised[k];
    const std::string name = k < report.ProblemNames.size() ? report.ProblemNames[k] : std::to_string(k + 1);
    if (m.Curves == 0) {
      t.Rows.push_back({name, "0", "-", "-", "-"});
      continue;
    }
    t.Rows.push_back({name, std::to_string(m.Curves), Format(m.Ratio), Format(m.MaxRatio),
                      Format(m.MaxRatioDepth * u.Depth)});
  }
  return t;
}

std::string NetWaterText(const TEmbedmentReport& report) {
  const TNetWater& w = report.Water;
  if (!w.Applies) return {};
  const TDisplay u = DisplayOf(report.Units);
  return "Net water pressure below the excavation level, left out of the p-y analysis (its earth pressure "
         "there is the value at the excavation level, without water): head difference at the toe " +
         Format(w.HeadDifference * u.Depth) + " " + u.DepthLabel + ", thrust " + Format(w.Thrust * u.Force) + " " +
         u.ForceLabel + ", moment about the excavation level " + Format(w.Moment * u.Force * u.Depth) + " " +
         u.MomentLabel + ".";
}

void WriteEmbedment(std::ostream& out, const TEmbedmentReport& report) {
  const TDisplay u = DisplayOf(report.Units);
  const TLEResult& r = report.Result;
  out << "Embedment safety by limit equilibrium" << (report.Of.empty() ? "" : ", " + report.Of) << "\n";
  WriteTextTable(out, EmbedmentTable(report));
  if (!r.Message.empty()) out << r.Message << "\n";
  if (r.Valid && !r.AchievedFactor) out << r.AchievedMessage << "\n";
  for (const std::string& n : r.Notes) out << n << "\n";
  if (report.Water.Applies) out << NetWaterText(report) << "\n";
  if (!report.Mobilised.empty()) {
    out << "\nMobilised soil resistance below the excavation (p-y run)\n";
    WriteTextTable(out, MobilisedTable(report));
  }
}

}  // namespace ramvex
