// The limit-equilibrium companion: its pressures against hand integrals,
// the embedment of homogeneous walls against their closed-form equations,
// the achieved factor of safety against the chosen one, and the mobilised
// resistance of a golden plot file against a hand reading of one curve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LimitEquilibrium.h"
#include "PlotFile.h"
#include "ProgramData.h"
#include "golden.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;
const fs::path kExamples = fs::path(RAMVEX_SOURCE_DIR) / "examples";

// An example project opened from a copy, as the program opens it.
struct TExample {
  explicit TExample(const char* name) : tables(CreateProjectTables()), project(*tables) {
    fs::copy_file(kExamples / (std::string(name) + ".rv5d"), scratch.path() / "wall.rv5d");
    project.OpenProject(scratch.path() / "wall.rv5d");
  }
  test::ScratchDir scratch;
  std::unique_ptr<TProjectTables> tables;
  TProgramData project;
};

// A homogeneous wall in SI units: one layer down to far below the toe.
TLEWall Homogeneous(double h, double length, double gamma, double phi, double c = 0) {
  TLEWall w;
  w.Units = kSIUnits;
  w.UnitWeightWater = UnitWeightOfWater(kSIUnits);
  w.Layers = {{100 * h, gamma, phi, c, 0}};
  w.Excavation = h;
  w.Length = length;
  return w;
}

// Root of f between lo and hi (f(lo), f(hi) of opposite signs) by
// bisection: independent of the library's own search.
double Root(const std::function<double(double)>& f, double lo, double hi) {
  double flo = f(lo);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi), fm = f(mid);
    if ((fm > 0) == (flo > 0)) lo = mid, flo = fm;
    else hi = mid;
  }
  return 0.5 * (lo + hi);
}

// Integral of g over [a, b] by the midpoint rule on n slices.
double Midpoint(const std::function<double(double)>& g, double a, double b, int n = 200000) {
  double s = 0;
  const double dz = (b - a) / n;
  for (int k = 0; k < n; ++k) s += g(a + (k + 0.5) * dz);
  return s * dz;
}

TEST(LimitEquilibriumPressures, CoefficientsAreTheEnginesRankineValues) {
  // Level ground: tan^2(45 -+ phi/2) with the engine's degree divisor.
  TLEWall w = Homogeneous(5, 12, 18, 30);
  const TLEPressures level(w);
  EXPECT_NEAR(level.Ka(0), std::pow(std::tan(30.0 / 57.2958), 2), 1e-15);
  EXPECT_NEAR(level.Kp(0), std::pow(std::tan(60.0 / 57.2958), 2), 1e-15);
  EXPECT_NEAR(level.Kp(0), 2.99999, 1e-5);
  // A backfill sloping at 20 degrees over phi 30: about 0.4142; Kp keeps
  // its level-ground value.
  w.BackfillSlope = -20;
  const TLEPressures sloping(w);
  EXPECT_NEAR(sloping.Ka(0), 0.4142, 5e-5);
  EXPECT_NEAR(sloping.Kp(0), level.Kp(0), 1e-15);
  // The optional coefficient replaces Ka and removes the cohesion term.
  TLEWall clay = Homogeneous(5, 12, 18, 0, 20);
  clay.Layers[0].Coefficient = 0.35;
  const TLEPressures optional(clay);
  EXPECT_DOUBLE_EQ(optional.Ka(0), 0.35);
  EXPECT_NEAR(optional.ActiveSoil(2), 0.35 * 18 * 2, 1e-12);
}

TEST(LimitEquilibriumPressures, ClayTensionZoneCarriesNoActivePressure) {
  // Ka = 1 with phi = 0: the active pressure gamma z - 2c is zero down to
  // z0 = 2c / gamma, so its thrust to H is gamma (H - z0)^2 / 2.
  const double gamma = 18, c = 15, h = 6;
  const TLEWall w = Homogeneous(h, 15, gamma, 0, c);
  const TLEPressures p(w);
  // The engine's degree divisor leaves Ka a hair from 1.
  const double ka = p.Ka(0);
  EXPECT_NEAR(ka, 1, 1e-5);
  const double z0 = 2 * c / (gamma * std::sqrt(ka));
  EXPECT_NEAR(p.ActiveSoil(0.5 * z0), 0, 1e-12);
  EXPECT_NEAR(p.Integral(0, h, 1, 1, 0), ka * gamma * (h - z0) * (h - z0) / 2, 1e-9);
  // Its moment about the top: Ka gamma times the integral of (z - z0) z.
  const double moment = ka * gamma * ((std::pow(h, 3) - std::pow(z0, 3)) / 3 - z0 * (h * h - z0 * z0) / 2);
  EXPECT_NEAR(p.Integral(0, h, 1, 0, 1), moment, 1e-9);
}

TEST(LimitEquilibriumPressures, ATensionZoneBelowTheExcavationIsFoundInAnyPartOfTheRange) {
  // Clay whose tension zone ends below the excavation level, with no water
  // table (a break at no depth): the active pressure Ka gamma z - 2c
  // sqrt(Ka) leaves zero at z0 inside every range that holds z0, and its
  // thrust from a to t is Ka gamma ((t - z0)^2 - (a' - z0)^2) / 2 with a' the
  // larger of a and z0.  A factor so large that the passive side drops out.
  const double gamma = 18, c = 40, h = 3;
  TLEWall w = Homogeneous(h, 12, gamma, 0, c);
  // The layer, the last, ends above z0 and goes on below its bottom: z0
  // lies between its bottom and the break at no depth.
  w.Layers[0].Bottom = 4;
  const TLEPressures p(w);
  const double ka = p.Ka(0), z0 = 2 * c / (gamma * std::sqrt(ka));
  ASSERT_GT(z0, h + 1);
  auto thrust = [&](double a, double t) {
    const double from = std::max(a, z0), to = std::max(t, z0);
    return ka * gamma * ((to - z0) * (to - z0) - (from - z0) * (from - z0)) / 2;
  };
  for (auto [a, t] : {std::pair{0.0, 8.0}, std::pair{h, 8.0}, std::pair{4.0, 5.0}, std::pair{z0 - 0.01, z0 + 0.02},
                      std::pair{5.0, 7.0}, std::pair{0.0, 40.0}, std::pair{h, 150.0}}) {
    EXPECT_NEAR(p.Integral(a, t, 1e300, 1, 0), thrust(a, t), 1e-12 * (1 + thrust(a, t))) << a << " to " << t;
  }
}

TEST(LimitEquilibriumPressures, LayeredIntegralsAgreeWithAFineMidpointSum) {
  // Sand over clay over sand, water tables on both sides, a surcharge, a
  // cohesive layer with a tension zone: every break of the pressures lies
  // inside the range.
  TLEWall w;
  w.Units = kSIUnits;
  w.UnitWeightWater = UnitWeightOfWater(kSIUnits);
  w.Layers = {{1.5, 17, 0, 25, 0}, {4.3, 18, 32, 0, 0}, {7.1, 19, 0, 40, 0}, {30, 20, 36, 5, 0}};
  w.Excavation = 5.2;
  w.Length = 14;
  w.WaterBackfill = 2.4;
  w.WaterExcavation = 6.3;
  w.Surcharge = 12;
  w.ActiveFactor = 1.1;
  const TLEPressures p(w);
  for (double fp : {1.0, 1.7}) {
    for (auto [a, b] : {std::pair{1.0, 0.0}, std::pair{-3.0, 1.0}, std::pair{14.0, -1.0}}) {
      const double exact = p.Integral(0, w.Length, fp, a, b);
      // Slices of 0.1 mm: every break of the input falls on a slice edge.
      const double fine = Midpoint([&](double z) { return p.Net(z, fp) * (a + b * z); }, 0, w.Length, 140000);
      EXPECT_NEAR(exact, fine, 1e-6 * (1 + std::fabs(fine))) << fp << " " << a << " " << b;
    }
  }
  // The passive side starts at the excavation level with the water
  // table below it: Kp gamma (z - H) + 2c sqrt(Kp) in the clay.
  EXPECT_NEAR(p.PassiveSoil(6.0), p.Kp(2) * 19 * 0.8 + 2 * 40 * std::sqrt(p.Kp(2)), 1e-9);
  EXPECT_NEAR(p.Kp(2), 1, 1e-5);
  EXPECT_EQ(p.PassiveSoil(5.0), 0);
}

TEST(LimitEquilibriumCantilever, DrySandEmbedmentSolvesTheClosedFormCubic) {
  // Moments about the toe of the simplified diagram, dry homogeneous sand:
  //   Ka (H + d)^3 = (Kp / F) d^3,
  // i.e. the cubic (Kp/F - Ka) d^3 - 3 Ka H d^2 - 3 Ka H^2 d - Ka H^3 = 0.
  for (double h : {3.0, 5.0, 8.5}) {
    for (double phi : {28.0, 32.0, 38.0}) {
      for (double f : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(std::to_string(h) + " " + std::to_string(phi) + " " + std::to_string(f));
        const TLEWall w = Homogeneous(h, 3 * h, 18.5, phi);
        const TLEPressures p(w);
        const double ka = p.Ka(0), kpf = p.Kp(0) / f;
        auto cubic = [&](double d) {
          return (kpf - ka) * d * d * d - 3 * ka * h * d * d - 3 * ka * h * h * d - ka * h * h * h;
        };
        const double d = Root(cubic, 1e-9, 20 * h);
        EXPECT_NEAR(d, h / (std::cbrt(kpf / ka) - 1), 1e-9 * d);
        const auto balance = BalanceDepth(p, TLEMethod::FixedEarth, f);
        ASSERT_TRUE(balance.has_value());
        EXPECT_NEAR(*balance, d, 1e-8 * d);
        const auto required = RequiredEmbedment(p, TLEMethod::FixedEarth, TLEFactorOn::Passive, f, 0.2);
        EXPECT_NEAR(*required, 1.2 * d, 1e-8 * d);

        // The largest moment where the shear is zero below the excavation:
        // Ka (H + x)^2 = (Kp/F) x^2.
        TLEWall built = w;
        built.Length = h + 1.2 * d;
        TLEOptions o;
        o.Factor = f;
        const TLEResult r = AnalyseEmbedment(built, o);
        ASSERT_TRUE(r.Valid) << r.Message;
        const double x = h / (std::sqrt(kpf / ka) - 1);
        const double m = 18.5 * (ka * std::pow(h + x, 3) - kpf * std::pow(x, 3)) / 6;
        EXPECT_NEAR(r.MaxMoment, m, 1e-7 * m);
        EXPECT_NEAR(r.MaxMomentDepth, h + x, 1e-7 * h);
        // The toe takes the net passive force of the diagram.
        EXPECT_NEAR(r.ToeReaction, 18.5 * (kpf * d * d - ka * (h + d) * (h + d)) / 2, 1e-7 * m);
      }
    }
  }
}

TEST(LimitEquilibriumCantilever, TextbookCantileverInSandByTheReversingPressure) {
  // Data of the worked examples of a cantilever sheet pile wall penetrating
  // sand: B. M. Das, Principles of Foundation Engineering, 8th ed. (Cengage,
  // 2016), chapter 14, Example 14.1 (L1 = 2 m above the water table, L2 =
  // 3 m below it to the dredge line, water at the same level on both sides)
  // and Example 14.2 (the same 5 m without water): phi = 32 deg, c = 0,
  // gamma = 15.9, gamma_sat = 19.33 kN/m3, no factor on the passive
  // resistance.  The book's net-pressure diagram reverses linearly from
  // above the toe to the passive-minus-active pressure at the toe; its
  // equations, at full precision:
  //   s2 = Ka (gamma L1 + g' L2), L3 = s2 / (g' (Kp - Ka)), P and z' (its
  //   height above the zero-pressure point E) from the diagram above E,
  //   s5 = (gamma L1 + g' L2) Kp + g' L3 (Kp - Ka), k = g' (Kp - Ka),
  //   A1 = s5 / k, A2 = 8 P / k, A3 = 6 P (2 z' k + s5) / k^2,
  //   A4 = P (6 z' s5 + 4 P) / k^2,
  //   L4^4 + A1 L4^3 - A2 L4^2 - A3 L4 - A4 = 0, D = L3 + L4;
  //   largest moment at z'' = sqrt(2 P / k) below E:
  //   M = P (z' + z'') - k z''^3 / 6.
  for (const bool water : {true, false}) {
    SCOPED_TRACE(water ? "Example 14.1" : "Example 14.2");
    const double l1 = water ? 2.0 : 5.0, l2 = water ? 3.0 : 0.0, gamma = 15.9, gsat = 19.33;
    TLEWall w;
    w.Units = kSIUnits;
    w.UnitWeightWater = UnitWeightOfWater(kSIUnits);
    w.Layers = {{l1, gamma, 32, 0, 0}, {100, water ? gsat : gamma, 32, 0, 0}};
    w.Excavation = l1 + l2;
    w.Length = 2 * w.Excavation;
    if (water) w.WaterBackfill = w.WaterExcavation = l1;
    const TLEPressures p(w);
    const double ka = p.Ka(0), kp = p.Kp(0);
    const double g1 = water ? gsat - w.UnitWeightWater : gamma;
    const double s1 = ka * gamma * l1, s2 = ka * (gamma * l1 + g1 * l2), k = g1 * (kp - ka);
    const double l3 = s2 / k;
    // The diagram above E: forces and their heights above E.
    const double f[4] = {s1 * l1 / 2, s1 * l2, (s2 - s1) * l2 / 2, s2 * l3 / 2};
    const double arm[4] = {l3 + l2 + l1 / 3, l3 + l2 / 2, l3 + l2 / 3, 2 * l3 / 3};
    double force = 0, moment = 0;
    for (int i = 0; i < 4; ++i) force += f[i], moment += f[i] * arm[i];
    const double zbar = moment / force;
    const double s5 = (gamma * l1 + g1 * l2) * kp + g1 * l3 * (kp - ka);
    const double a1 = s5 / k, a2 = 8 * force / k, a3 = 6 * force * (2 * zbar * k + s5) / (k * k);
    const double a4 = force * (6 * zbar * s5 + 4 * force) / (k * k);
    const double l4 = Root([&](double x) { return x * x * x * x + a1 * x * x * x - a2 * x * x - a3 * x - a4; }, 0.01,
                           50);
    const auto d = BalanceDepth(p, TLEMethod::FixedEarthReversal, 1.0);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(*d, l3 + l4, 1e-8 * (l3 + l4));

    TLEOptions o;
    o.Factor = 1;
    o.PressureReversal = true;
    const TLEResult r = AnalyseEmbedment(w, o);
    ASSERT_TRUE(r.Valid) << r.Message;
    EXPECT_EQ(r.Method, TLEMethod::FixedEarthReversal);
    EXPECT_NEAR(r.RequiredEmbedment, l3 + l4, 1e-8 * (l3 + l4));
    const double z2 = std::sqrt(2 * force / k);
    const double mmax = force * (zbar + z2) - k * z2 * z2 * z2 / 6;
    EXPECT_NEAR(r.MaxMoment, mmax, 1e-7 * mmax);
    EXPECT_NEAR(r.MaxMomentDepth, w.Excavation + l3 + z2, 1e-6);
    // The pressure reverses below the point of zero shear.
    EXPECT_GT(r.ReversalDepth, r.MaxMomentDepth);
  }
}

TEST(LimitEquilibriumCantilever, TextbookCantileverInSandWithItsPrintedValues) {
  // A worked example of a cantilever sheet pile wall penetrating sand with
  // its printed values: B. M. Das, Principles of Foundation Engineering,
  // chapter 9 (sheet pile walls), Example 9.1, p. 419, as the Python
  // Textbook Companion of FOSSEE (IIT Bombay) transcribes it
  // (tbc-python.fossee.in, "Principles Of Foundation Engineering by B. M.
  // Das", Chapter 9, Ex9.1).  L1 = 10 ft of sand above the water table,
  // L2 = 20 ft below it to the dredge line, water at the same level on both
  // sides, phi = 40 deg, c = 0, gamma = 120 lb/ft3, gamma_sat = 129.4
  // lb/ft3, gamma_w = 62.4 lb/ft3, fixed earth support by the reversing net
  // pressure, no factor on the passive resistance.  Printed on the way: L3
  // = 1.88 ft, z' = 12.1 ft and the equation for L4,
  //   L4^4 + 41.7 L4^3 - 270.5 L4^2 - 13 363 L4 - 106 863 = 0,
  // whose root gives D = L3 + L4 = 1.88 + 19.80 = 21.68 ft.  A2, A3 and A4
  // carry the book's rounding of P (about 0.3 % low); the depth this
  // rounding moves is what the comparison with the printed equation allows.
  // Worked here in the units of a US data file: inches and pounds.
  const double ft = 12, pcf = 1.0 / 1728;  // inches; pcf in lb/in^3
  const double l1 = 10 * ft, l2 = 20 * ft, gamma = 120 * pcf, gsat = 129.4 * pcf, gw = 62.4 * pcf;
  TLEWall w;
  w.Units = kEnglishUnits;
  w.UnitWeightWater = gw;
  w.Layers = {{l1, gamma, 40, 0, 0}, {100 * ft, gsat, 40, 0, 0}};
  w.Excavation = l1 + l2;
  w.Length = 3 * w.Excavation;
  w.WaterBackfill = w.WaterExcavation = l1;
  const TLEPressures p(w);
  const double ka = p.Ka(0), kp = p.Kp(0);
  EXPECT_NEAR(ka, std::pow(std::tan(25 * std::acos(-1.0) / 180), 2), 1e-5);
  EXPECT_NEAR(kp, std::pow(std::tan(65 * std::acos(-1.0) / 180), 2), 1e-4);
  // The book's steps at full precision, in feet and pounds per square foot.
  const double g1 = (129.4 - 62.4), k = g1 * (kp - ka);
  const double s1 = ka * 120 * 10, s2 = ka * (120 * 10 + g1 * 20);
  const double l3 = s2 / k;
  const double f[4] = {s1 * 10 / 2, s1 * 20, (s2 - s1) * 20 / 2, s2 * l3 / 2};
  const double arm[4] = {l3 + 20 + 10.0 / 3, l3 + 10, l3 + 20.0 / 3, 2 * l3 / 3};
  double force = 0, moment = 0;
  for (int i = 0; i < 4; ++i) force += f[i], moment += f[i] * arm[i];
  const double zbar = moment / force;
  const double s5 = (120 * 10 + g1 * 20) * kp + g1 * l3 * (kp - ka);
  const double a1 = s5 / k, a2 = 8 * force / k, a3 = 6 * force * (2 * zbar * k + s5) / (k * k);
  const double a4 = force * (6 * zbar * s5 + 4 * force) / (k * k);
  // The printed values.
  EXPECT_NEAR(l3, 1.88, 0.005);
  EXPECT_NEAR(zbar, 12.1, 0.05);
  EXPECT_NEAR(a1, 41.7, 0.05);
  EXPECT_NEAR(a2, 270.5, 0.0035 * 270.5);
  EXPECT_NEAR(a3, 13363, 0.0035 * 13363);
  EXPECT_NEAR(a4, 106863, 0.0035 * 106863);
  const double l4 = Root([&](double x) { return x * x * x * x + a1 * x * x * x - a2 * x * x - a3 * x - a4; }, 0.1,
                         100);
  const double printedL4 = Root(
      [](double x) { return x * x * x * x + 41.7 * x * x * x - 270.5 * x * x - 13363 * x - 106863; }, 0.1, 100);
  EXPECT_NEAR(printedL4, 19.80, 0.005);
  EXPECT_NEAR(1.88 + printedL4, 21.68, 0.005);

  // The limit equilibrium: the depth at full precision, and the printed
  // one to the 0.03 ft the book's rounding of P moves it.
  const auto d = BalanceDepth(p, TLEMethod::FixedEarthReversal, 1.0);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d / ft, l3 + l4, 1e-8 * (l3 + l4));
  EXPECT_NEAR(*d / ft, 21.68, 0.05);
  TLEOptions o;
  o.Factor = 1;
  o.PressureReversal = true;
  const TLEResult r = AnalyseEmbedment(w, o);
  ASSERT_TRUE(r.Valid) << r.Message;
  EXPECT_NEAR(r.RequiredEmbedment / ft, l3 + l4, 1e-8 * (l3 + l4));
  // The largest moment where the shear is zero, z'' = sqrt(2 P / k) below
  // the zero-pressure point: M = P (z' + z'') - k z''^3 / 6, lb-ft per
  // foot, in the file's lb-in per inch (the same number).  The companion's
  // section modulus for 30 ksi follows from it: 70.06 in^3/ft.
  const double z2 = std::sqrt(2 * force / k);
  const double mmax = force * (zbar + z2) - k * z2 * z2 * z2 / 6;
  EXPECT_NEAR(mmax, 175129, 1);
  EXPECT_NEAR(r.MaxMoment, mmax, 1e-7 * mmax);
  EXPECT_NEAR(r.MaxMomentDepth / ft, 30 + l3 + z2, 1e-6);
  EXPECT_NEAR(mmax * 12 / 30000, 70.06, 0.01);
  // The book's actual depth, 30 % more than D: a factor of 1.3 on the
  // embedment, and a total length of 30 + 1.3 D = 58.2 ft.
  o.FactorOn = TLEFactorOn::Embedment;
  o.Factor = 1.3;
  const TLEResult actual = AnalyseEmbedment(w, o);
  ASSERT_TRUE(actual.Valid) << actual.Message;
  EXPECT_NEAR(actual.RequiredEmbedment, 1.3 * *d, 1e-6 * *d);
  EXPECT_NEAR(30 + actual.RequiredEmbedment / ft, 58.2, 0.05);
}

TEST(LimitEquilibriumCantilever, TheAddedDepthIsCheckedAgainstTheToeReaction) {
  // Dry sand: below the point of rotation the wall mobilises (Kp/F) gamma z
  // behind it less Ka gamma (z - H) in front; over the added 20 % that
  // must at least equal the toe reaction gamma (Kp/F d^2 - Ka (H + d)^2) / 2.
  for (double f : {1.0, 1.5, 2.0}) {
    const double h = 5, gamma = 18;
    const TLEWall w = Homogeneous(h, 3 * h, gamma, 30);
    const TLEPressures p(w);
    const double ka = p.Ka(0), kpf = p.Kp(0) / f;
    const double d = h / (std::cbrt(kpf / ka) - 1);
    const double reaction = gamma * (kpf * d * d - ka * (h + d) * (h + d)) / 2;
    auto added = [&](double z) { return gamma * (kpf * z * z / 2 - ka * (z - h) * (z - h) / 2); };
    const double available = added(h + 1.2 * d) - added(h + d);
    TLEOptions o;
    o.Factor = f;
    const TLEResult r = AnalyseEmbedment(w, o);
    EXPECT_NEAR(r.ToeReaction, reaction, 1e-7 * reaction);
    EXPECT_NEAR(p.ReversedIntegral(h + d, h + 1.2 * d, f), available, 1e-8 * available);
    bool noted = false;
    for (const std::string& n : r.Notes) noted |= n.find("added depth") != std::string::npos;
    EXPECT_EQ(noted, available < reaction) << f;
  }
  // The layered SI example: its toe lands in the stiff clay, whose added
  // depth cannot take the reaction.
  TLEWall clay = Homogeneous(4, 12, 18, 32);
  clay.Layers = {{6, 18, 32, 0, 0}, {9, 19, 0, 80, 0}, {14, 22, 0, 5000, 0}};
  clay.WaterBackfill = 5;
  clay.WaterExcavation = 4;
  const TLEResult r = AnalyseEmbedment(clay);
  ASSERT_TRUE(r.Valid);
  ASSERT_FALSE(r.Notes.empty());
  EXPECT_NE(r.Notes.back().find("kN/m) is less than the reaction at the toe"), std::string::npos) << r.Notes.back();
}

TEST(LimitEquilibriumAnchored, DrySandFreeEarthSupportSolvesTheMomentEquation) {
  // Moments about the anchor at depth a, T = H + d:
  //   Ka (T^3/3 - a T^2/2) = (Kp/F) (d^3/3 + (H - a) d^2/2);
  // anchor force Ka T^2/2 - (Kp/F) d^2/2 (times gamma).
  const double gamma = 17.5;
  for (double a : {0.0, 1.2, 2.5}) {
    for (double f : {1.0, 1.5, 2.0}) {
      SCOPED_TRACE(std::to_string(a) + " " + std::to_string(f));
      const double h = 8;
      TLEWall w = Homogeneous(h, 12, gamma, 34);
      w.Anchors = {a};
      const TLEPressures p(w);
      const double ka = p.Ka(0), kpf = p.Kp(0) / f;
      auto moment = [&](double d) {
        const double t = h + d;
        return ka * (t * t * t / 3 - a * t * t / 2) - kpf * (d * d * d / 3 + (h - a) * d * d / 2);
      };
      const double d = Root(moment, 1e-9, 5 * h);
      const auto balance = BalanceDepth(p, TLEMethod::FreeEarth, f, a);
      ASSERT_TRUE(balance.has_value());
      EXPECT_NEAR(*balance, d, 1e-8 * d);

      w.Length = h + d;
      TLEOptions o;
      o.Factor = f;
      const TLEResult r = AnalyseEmbedment(w, o);
      ASSERT_TRUE(r.Valid) << r.Message;
      EXPECT_EQ(r.Method, TLEMethod::FreeEarth);
      EXPECT_NEAR(r.RequiredEmbedment, d, 1e-8 * d);
      const double force = gamma * (ka * (h + d) * (h + d) - kpf * d * d) / 2;
      EXPECT_NEAR(r.AnchorForce, force, 1e-7 * force);
      // Zero shear above the excavation: Ka gamma z^2 / 2 = anchor force.
      const double z = std::sqrt(2 * force / (ka * gamma));
      ASSERT_LT(z, h);
      const double m = ka * gamma * z * z * z / 6 - force * (z - a);
      EXPECT_NEAR(r.MaxMoment, m, 1e-7 * std::fabs(m));
      EXPECT_NEAR(r.MaxMomentDepth, z, 1e-6 * h);
    }
  }
}

TEST(LimitEquilibriumAnchored, TextbookAnchoredWallInSandBelowWater) {
  // Data of the worked example of an anchored sheet pile wall penetrating
  // sand: B. M. Das, Principles of Foundation Engineering, 8th ed. (Cengage,
  // 2016), chapter 14, Example 14.7: L1 = 3.05 m to the water table, L2 =
  // 6.10 m below it to the dredge line, anchor l1 = 1.53 m below the top
  // (l2 = 1.52 m above the water table), phi = 30 deg, c = 0, gamma = 16,
  // gamma_sat = 19.5 kN/m3, gamma_w = 9.81 kN/m3, free earth support with no
  // factor on the passive resistance, water at the same level on both
  // sides.  The book's own equations, step by step, at full precision (the
  // book rounds L3 and L4 to 1.39 and 2.7 m on the way):
  //   s1 = Ka gamma L1, s2 = Ka (gamma L1 + g' L2), L3 = s2 / (g' (Kp - Ka)),
  //   P = s1 L1 / 2 + s1 L2 + (s2 - s1) L2 / 2 + s2 L3 / 2,
  //   z' = P's height above the zero-pressure point E,
  //   L4^3 + 1.5 L4^2 (l2 + L2 + L3) - 3 P ((L1 + L2 + L3) - (z' + l1)) / (g' (Kp - Ka)) = 0,
  //   D = L3 + L4, F = P - g' (Kp - Ka) L4^2 / 2.
  const double l1 = 3.05, l2 = 6.10, anchor = 1.53, gamma = 16, gsat = 19.5;
  TLEWall w;
  w.Units = kSIUnits;
  w.UnitWeightWater = UnitWeightOfWater(kSIUnits);
  w.Layers = {{l1, gamma, 30, 0, 0}, {100, gsat, 30, 0, 0}};
  w.Excavation = l1 + l2;
  w.WaterBackfill = l1;
  w.WaterExcavation = l1;
  w.Anchors = {anchor};
  const TLEPressures p(w);
  const double ka = p.Ka(0), kp = p.Kp(0), gw = w.UnitWeightWater, g1 = gsat - gw;
  EXPECT_NEAR(ka, 1.0 / 3, 1e-5);
  EXPECT_NEAR(kp, 3.0, 1e-4);
  const double s1 = ka * gamma * l1, s2 = ka * (gamma * l1 + g1 * l2);
  const double l3 = s2 / (g1 * (kp - ka));
  // Forces of the diagram above E with their heights above E.
  const double f[4] = {s1 * l1 / 2, s1 * l2, (s2 - s1) * l2 / 2, s2 * l3 / 2};
  const double arm[4] = {l3 + l2 + l1 / 3, l3 + l2 / 2, l3 + l2 / 3, 2 * l3 / 3};
  double force = 0, moment = 0;
  for (int k = 0; k < 4; ++k) force += f[k], moment += f[k] * arm[k];
  const double zbar = moment / force;
  const double la = l1 - anchor;
  const double c = 3 * force * ((l1 + l2 + l3) - (zbar + anchor)) / (g1 * (kp - ka));
  const double l4 = Root([&](double x) { return x * x * x + 1.5 * x * x * (la + l2 + l3) - c; }, 0, 20);
  // The book's rounded values.
  EXPECT_NEAR(s1, 16.27, 0.005);
  EXPECT_NEAR(s2, 35.97, 0.01);
  EXPECT_NEAR(l3, 1.39, 0.005);
  EXPECT_NEAR(force, 209.2, 0.1);
  EXPECT_NEAR(l4, 2.7, 0.05);

  w.Length = w.Excavation + 1.3 * (l3 + l4);
  TLEOptions o;
  o.Factor = 1;
  const TLEResult r = AnalyseEmbedment(w, o);
  ASSERT_TRUE(r.Valid) << r.Message;
  EXPECT_EQ(r.Method, TLEMethod::FreeEarth);
  EXPECT_NEAR(r.BalanceDepth, l3 + l4, 1e-8);
  EXPECT_NEAR(r.AnchorForce, force - g1 * (kp - ka) * l4 * l4 / 2, 1e-7);
  // Zero shear above the dredge line, below the water table:
  //   s1 L1 / 2 + s1 x + Ka g' x^2 / 2 = F, x below L1.
  const double anchorForce = r.AnchorForce;
  const double x = Root([&](double d) { return s1 * l1 / 2 + s1 * d + ka * g1 * d * d / 2 - anchorForce; }, 0, l2);
  const double mmax = s1 * l1 / 2 * (x + l1 / 3) + s1 * x * x / 2 + ka * g1 * x * x * x / 6 - anchorForce * (l1 + x - anchor);
  EXPECT_NEAR(r.MaxMomentDepth, l1 + x, 1e-6);
  EXPECT_NEAR(r.MaxMoment, mmax, 1e-6 * std::fabs(mmax));
  EXPECT_NEAR(r.MaxMoment, -352.4, 0.05);
  // With the book's depth factor 1.3 on the embedment the factor achieved
  // on it is 1.3.
  o.FactorOn = TLEFactorOn::Embedment;
  const TLEResult e = AnalyseEmbedment(w, o);
  ASSERT_TRUE(e.AchievedFactor.has_value());
  EXPECT_NEAR(*e.AchievedFactor, 1.3, 1e-6);
}

// Walls of every kind the companion analyses.
std::vector<TLEWall> Walls() {
  std::vector<TLEWall> walls;
  walls.push_back(Homogeneous(5, 12, 18, 30));
  TLEWall anchored = Homogeneous(7, 12, 19, 33);
  anchored.Anchors = {1.5};
  walls.push_back(anchored);
  TLEWall layered = Homogeneous(4.5, 12, 18, 30);
  layered.Layers = {{2.0, 17, 0, 30, 0}, {6.0, 19, 31, 0, 0}, {40, 20, 35, 5, 0}};
  layered.WaterBackfill = 1.0;
  layered.WaterExcavation = 5.5;
  layered.Surcharge = 10;
  walls.push_back(layered);
  layered.Anchors = {1.0};
  walls.push_back(layered);
  return walls;
}

// The options of every kind of factor.
std::vector<TLEOptions> FactorOptions() {
  std::vector<TLEOptions> out;
  for (bool reversal : {false, true}) {
    for (TLEFactorOn on : {TLEFactorOn::Passive, TLEFactorOn::Embedment}) {
      for (double f : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        TLEOptions o;
        o.FactorOn = on;
        o.Factor = f;
        o.PressureReversal = reversal;
        out.push_back(o);
      }
    }
  }
  return out;
}

// The factor a wall achieves when built to the embedment it requires at
// o.Factor; 0 with a failure when there is none.
double FactorAtTheRequiredEmbedment(const TLEWall& base, const TLEOptions& o) {
  const TLEResult design = AnalyseEmbedment(base, o);
  EXPECT_TRUE(design.Valid) << design.Message;
  TLEWall built = base;
  built.Length = base.Excavation + design.RequiredEmbedment;
  const TLEResult check = AnalyseEmbedment(built, o);
  EXPECT_TRUE(check.AchievedFactor.has_value()) << check.AchievedMessage;
  return check.AchievedFactor.value_or(0);
}

TEST(LimitEquilibriumFactor, AchievedFactorIsTheChosenOneAtTheRequiredEmbedment) {
  int cases = 0;
  for (const TLEWall& base : Walls()) {
    for (const TLEOptions& o : FactorOptions()) {
      SCOPED_TRACE(std::to_string(cases));
      EXPECT_NEAR(FactorAtTheRequiredEmbedment(base, o), o.Factor, 1e-6 * o.Factor);
      ++cases;
    }
  }
  EXPECT_EQ(cases, 80);
}

TEST(LimitEquilibriumFactor, FactorGrowsWithTheEmbedment) {
  for (const TLEWall& base : Walls()) {
    for (bool reversal : {false, true}) {
      TLEOptions o;
      o.PressureReversal = reversal;
      TLEOptions one = o;
      one.Factor = 1;
      const TLEResult atOne = AnalyseEmbedment(base, one);
      ASSERT_TRUE(atOne.Valid);
      double previous = 0;
      for (double extra = 1.0; extra <= 2.5; extra += 0.125) {
        TLEWall w = base;
        w.Length = w.Excavation + extra * atOne.RequiredEmbedment;
        const TLEResult r = AnalyseEmbedment(w, o);
        ASSERT_TRUE(r.AchievedFactor.has_value()) << r.AchievedMessage;
        EXPECT_GT(*r.AchievedFactor, previous) << extra;
        previous = *r.AchievedFactor;
      }
    }
  }
}

// With the passive pressure divided by F, the moment about the toe (fixed
// earth support, the toe at the balance depth before the increase) or
// about the anchor (free earth support) is driving minus passive / F, so
// the factor at which the provided embedment balances is the passive
// moment over the driving one there: a closed form beside the searches.
TEST(LimitEquilibriumFactor, AchievedPassiveFactorIsTheRatioOfTheMomentsAtTheToe) {
  int cases = 0;
  for (const TLEWall& base : Walls()) {
    const bool anchored = !base.Anchors.empty();
    TLEOptions o;
    o.FactorOn = TLEFactorOn::Passive;
    TLEOptions one = o;
    one.Factor = 1;
    const TLEResult atOne = AnalyseEmbedment(base, one);
    ASSERT_TRUE(atOne.Valid) << atOne.Message;
    for (double extra : {1.05, 1.3, 1.7, 2.4}) {
      TLEWall w = base;
      w.Length = w.Excavation + extra * atOne.RequiredEmbedment;
      const TLEResult r = AnalyseEmbedment(w, o);
      ASSERT_TRUE(r.AchievedFactor.has_value()) << r.AchievedMessage;
      const TLEPressures p(w);
      const double provided = w.Length - w.Excavation;
      const double toe = w.Excavation + (anchored ? provided : provided / (1 + o.FixedEarthIncrease));
      const double a = anchored ? -w.Anchors.front() : toe, b = anchored ? 1.0 : -1.0;
      // A factor so large that the passive pressure drops out.
      const double driving = p.Integral(0, toe, 1e300, a, b);
      const double passive = driving - p.Integral(0, toe, 1, a, b);
      SCOPED_TRACE(std::to_string(cases) + " at " + std::to_string(extra));
      EXPECT_NEAR(*r.AchievedFactor, passive / driving, 1e-9 * passive / driving);
      ++cases;
    }
  }
  EXPECT_EQ(cases, 16);
}

// Designed at a factor and checked at the required embedment, the factor
// comes back to the precision of the searches, for every method and kind
// of factor.
TEST(LimitEquilibriumFactor, AchievedFactorComesBackToTheSearchesPrecision) {
  for (const TLEWall& base : Walls()) {
    for (TLEOptions o : FactorOptions()) {
      for (bool pivot : {false, true}) {
        o.PivotReversal = pivot;
        EXPECT_NEAR(FactorAtTheRequiredEmbedment(base, o), o.Factor, 1e-9 * o.Factor);
      }
    }
  }
}

TEST(LimitEquilibriumFactor, AWallTooShortToStandSaysSo) {
  TLEWall w = Homogeneous(5, 7, 18, 30);
  const TLEResult r = AnalyseEmbedment(w);
  ASSERT_TRUE(r.Valid);
  EXPECT_FALSE(r.AchievedFactor.has_value());
  EXPECT_NE(r.AchievedMessage.find("cannot stand at any factor of 1 or more"), std::string::npos);
  EXPECT_NE(r.AchievedMessage.find("Lengthen the wall"), std::string::npos);
}

TEST(LimitEquilibriumFactor, MoreThanOneAnchorLevelHasNoResult) {
  TLEWall w = Homogeneous(9, 15, 18, 30);
  w.Anchors = {1.5, 4.5};
  const TLEResult r = AnalyseEmbedment(w);
  EXPECT_FALSE(r.Valid);
  EXPECT_NE(r.Message.find("one anchor level; the wall has 2"), std::string::npos);
  w.Anchors = {};
  w.Layers.clear();
  EXPECT_NE(AnalyseEmbedment(w).Message.find("No soil layers"), std::string::npos);
}

TEST(LimitEquilibriumWater, NetThrustBelowTheExcavationByHand) {
  const double gw = UnitWeightOfWater(kSIUnits);
  // Backfill water 2 m down, excavation-side water at the excavation level
  // (5 m): the net pressure is gw * 3 constant over the 7 m below it.
  TLEWall w = Homogeneous(5, 12, 18, 30);
  w.WaterBackfill = 2;
  w.WaterExcavation = 5;
  TNetWater n = NetWaterBelowExcavation(w);
  ASSERT_TRUE(n.Applies);
  EXPECT_DOUBLE_EQ(n.HeadDifference, 3);
  EXPECT_NEAR(n.Thrust, gw * 3 * 7, 1e-10);
  EXPECT_NEAR(n.Moment, gw * 3 * 7 * 7 / 2, 1e-9);
  // Excavation-side water 8 m down: a triangle from gw * 3 at 5 m to gw * 6
  // at 8 m, then constant gw * 6 to the toe.
  w.WaterExcavation = 8;
  n = NetWaterBelowExcavation(w);
  EXPECT_NEAR(n.Thrust, gw * ((3 + 6) / 2.0 * 3 + 6 * 4), 1e-10);
  EXPECT_NEAR(n.Moment, gw * (3 * 9 / 2.0 + 3 * 9 / 3.0 + 6 * 4 * 5), 1e-9);
  // No excavation-side water within the wall: gw (z - 2) from 5 to 12.
  w.WaterExcavation = 1000;
  n = NetWaterBelowExcavation(w);
  EXPECT_NEAR(n.Thrust, gw * (10 * 10 - 3 * 3) / 2.0, 1e-9);
  // Water tables level, or the backfill one below the excavation: nothing
  // is left out.
  w.WaterExcavation = 2;
  EXPECT_FALSE(NetWaterBelowExcavation(w).Applies);
  w.WaterBackfill = 6;
  w.WaterExcavation = 8;
  EXPECT_FALSE(NetWaterBelowExcavation(w).Applies);
  // Nor without soil layers: the engine then gets no water tables.
  w.WaterBackfill = 2;
  w.Layers.clear();
  EXPECT_FALSE(NetWaterBelowExcavation(w).Applies);
}

TEST(LimitEquilibriumWater, TheStatementGivesTheThrustInTheProjectsUnits) {
  // 10 ft of water above 12 ft of excavation, none in front down to the
  // 30 ft toe: 0.036 lb/in3 x (z - 120 in) from 144 to 360 in.
  TLEWall w = Homogeneous(144, 360, 0.0694, 32);
  w.Units = kEnglishUnits;
  w.UnitWeightWater = UnitWeightOfWater(kEnglishUnits);
  w.WaterBackfill = 120;
  TEmbedmentReport report;
  report.Units = kEnglishUnits;
  report.Result = AnalyseEmbedment(w);
  report.Water = NetWaterBelowExcavation(w);
  ASSERT_TRUE(report.Water.Applies);
  const double thrust = w.UnitWeightWater * (240.0 * 240 - 24.0 * 24) / 2;  // lb per inch of wall
  EXPECT_NEAR(report.Water.Thrust, thrust, 1e-9);
  std::ostringstream out;
  WriteEmbedment(out, report);
  EXPECT_NE(out.str().find("left out of the p-y analysis"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("thrust " + NumberText(12 * thrust) + " lbs/ft"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("head difference at the toe 20 ft"), std::string::npos) << out.str();
}

TEST(LimitEquilibriumProject, TheExampleWallsAsTheDataFileHoldsThem) {
  TExample example("sand_generated");
  TProgramData& project = example.project;
  // "4 600 / 0.0694 0 32 ...", free height 144 in, 60 increments of 6 in.
  const TLEWall w = LEWallOf(project);
  EXPECT_EQ(w.Units, kEnglishUnits);
  ASSERT_EQ(w.Layers.size(), 1u);
  EXPECT_NEAR(w.Layers[0].Bottom, 600, 1e-9);
  EXPECT_NEAR(w.Layers[0].UnitWeight, 0.0694, 1e-9);
  EXPECT_NEAR(w.Layers[0].Friction, 32, 1e-9);
  EXPECT_EQ(w.Layers[0].Cohesion, 0);
  EXPECT_NEAR(w.Excavation, 144, 1e-9);
  EXPECT_NEAR(w.Length, 360, 1e-9);
  EXPECT_NEAR(w.WaterBackfill, 1000, 1e-9);
  EXPECT_TRUE(w.Anchors.empty());
  EXPECT_NEAR(w.UnitWeightWater, 0.036, 1e-8);
  // The engine's active pressure at the excavation level, as its plot file
  // has it per inch of wall width times WA = 12 in (0.307E+01 at 12 in).
  const TLEPressures p(w);
  EXPECT_NEAR(p.ActiveSoil(12) * 12, 3.07, 0.005);

  const TLEResult r = AnalyseEmbedment(w);
  ASSERT_TRUE(r.Valid) << r.Message;
  std::ostringstream text;
  TEmbedmentReport report;
  report.Units = w.Units;
  report.Result = r;
  report.Water = NetWaterBelowExcavation(w);
  WriteEmbedment(text, report);
  EXPECT_NE(text.str().find("fixed earth support"), std::string::npos);
  EXPECT_NE(text.str().find("Embedment provided"), std::string::npos);
  EXPECT_NE(text.str().find("18 ft"), std::string::npos) << text.str();
}

TEST(LimitEquilibriumProject, LayersOfAnSIProjectAsItsDataFileHoldsThem) {
  // "4 6 / 18 0 32 ...", "2 9 / 19 80 0 ...", "7 14 / 22 5000 0 ... 50":
  // sand, stiff clay, weak rock whose strength stands as cohesion and whose
  // RQD is no earth-pressure coefficient; water 5 m behind, 4 m in front.
  TExample example("layered_sand_clay_rock");
  const TLEWall w = LEWallOf(example.project);
  EXPECT_EQ(w.Units, kSIUnits);
  EXPECT_NEAR(w.UnitWeightWater, 9.81, 1e-6);
  ASSERT_EQ(w.Layers.size(), 3u);
  const double expected[3][4] = {{6, 18, 32, 0}, {9, 19, 0, 80}, {14, 22, 0, 5000}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(w.Layers[i].Bottom, expected[i][0], 1e-12);
    EXPECT_NEAR(w.Layers[i].UnitWeight, expected[i][1], 1e-12);
    EXPECT_NEAR(w.Layers[i].Friction, expected[i][2], 1e-12);
    EXPECT_NEAR(w.Layers[i].Cohesion, expected[i][3], 1e-12);
    EXPECT_EQ(w.Layers[i].Coefficient, 0);
  }
  EXPECT_NEAR(w.Excavation, 4, 1e-12);
  EXPECT_NEAR(w.Length, 12, 1e-12);
  EXPECT_NEAR(w.WaterBackfill, 5, 1e-12);
  EXPECT_NEAR(w.WaterExcavation, 4, 1e-12);
}

TEST(LimitEquilibriumProject, TiebacksBecomeAnchorLevelsInTheFilesUnits) {
  TExample example("tieback");
  TProgramData& project = example.project;
  const TLEWall w = LEWallOf(project);
  ASSERT_EQ(w.Anchors.size(), 1u);
  // Feet in the file, inches in the model.
  EXPECT_NEAR(w.Anchors[0], 12 * static_cast<double>(example.tables->TiebackTable1->Float(kTiebackDepth, 0)), 1e-9);
}

TEST(LimitEquilibriumProject, AWallWithTypedInPressuresHasNoLayersToWorkFrom) {
  // The tieback example types in its earth pressure and p-y curves.
  TExample example("tieback");
  TProgramData& project = example.project;
  const TLEResult r = AnalyseEmbedment(LEWallOf(project));
  EXPECT_FALSE(r.Valid);
  EXPECT_NE(r.Message.find("No soil layers"), std::string::npos) << r.Message;
}

TEST(LimitEquilibriumProject, LayersOutOfOrderOrWeightlessAreNamed) {
  TLEWall w = Homogeneous(5, 12, 18, 30);
  w.Layers = {{3, 18, 30, 0, 0}, {3, 19, 30, 0, 0}};
  TLEResult r = AnalyseEmbedment(w);
  EXPECT_FALSE(r.Valid);
  EXPECT_NE(r.Message.find("Soil layer 2 does not end below the one above it"), std::string::npos) << r.Message;
  w.Layers = {{3, 18, 30, 0, 0}, {30, 0, 30, 0, 0}};
  r = AnalyseEmbedment(w);
  EXPECT_NE(r.Message.find("Soil layer 2 has no unit weight"), std::string::npos) << r.Message;
}

TEST(MobilisedResistance, OneCurveOfTheSandExampleByHand) {
  const TPlotFile plot = LoadPlotFile(kExamples / "golden" / "sand_generated.rv5p");
  ASSERT_TRUE(plot.Complete) << plot.Error;
  const TPlotBlock& b = plot.Blocks.at(0);
  const TPYCurve* curve = nullptr;
  for (const TPYCurve& c : b.PYCurves) {
    if (std::fabs(static_cast<double>(c.Label) - 201.0) < 1e-9) curve = &c;
  }
  ASSERT_NE(curve, nullptr);
  // Nodes at 198 in (deflection 0.1611) and 204 in (0.1395): 0.1503 at
  // 201 in.  The curve: p = 36.85 at y = 0; -75.87 at 0.1404 and -85.1 at
  // 0.1603, so p = -75.87 - 9.23 * 0.0099 / 0.0199 = -80.4619 at 0.1503;
  // its resistance 36.85 + 80.4619 = 117.3119 of the largest,
  // 36.85 + 205.8 = 242.65 (y = 0.45 and 0.54).
  const double y = (0.1611 + 0.1395) / 2;
  const TCurveResistance r = CurveResistance(*curve, y);
  EXPECT_NEAR(r.P, 36.85 + 75.87 + 9.23 * 0.0099 / 0.0199, 1e-9);
  EXPECT_NEAR(r.Pu, 242.65, 1e-9);

  const std::vector<TMobilisedResistance> m = MobilisedResistance(plot, {{144.0, true}});
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Curves, static_cast<int>(b.PYCurves.size()) - 1);
  EXPECT_GT(m[0].Ratio, 0);
  EXPECT_LT(m[0].Ratio, 1);
  EXPECT_GE(m[0].MaxRatio, r.P / r.Pu);
  EXPECT_LE(m[0].MaxRatio, 1 + 1e-12);
  // Every curve alone, summed by hand, gives the same ratio.
  double sumP = 0, sumPu = 0;
  for (const TPYCurve& c : b.PYCurves) {
    const double z = static_cast<double>(c.Label);
    double yz = 0;
    bool onTheWall = false;
    for (size_t k = 1; k < b.Nodes.size(); ++k) {
      const double z0 = static_cast<double>(b.Nodes[k - 1].Depth), z1 = static_cast<double>(b.Nodes[k].Depth);
      if (z >= z0 && z <= z1) {
        const double y0 = static_cast<double>(b.Nodes[k - 1].Deflection);
        const double y1 = static_cast<double>(b.Nodes[k].Deflection);
        yz = y0 + (y1 - y0) * (z - z0) / (z1 - z0);
        onTheWall = true;
        break;
      }
    }
    // The curve at 371.9 in lies below the toe (360 in).
    if (!onTheWall) continue;
    const TCurveResistance cr = CurveResistance(c, yz);
    sumP += cr.P;
    sumPu += cr.Pu;
  }
  EXPECT_NEAR(m[0].Ratio, sumP / sumPu, 1e-12);
}

TEST(MobilisedResistance, TypedInCurvesOfAStagedWallByNode) {
  TExample example("three_stages");
  TProgramData& project = example.project;
  // Free heights 96, 144 and 180 in; curves typed in, labelled by node.
  const std::vector<TPYProblem> problems = PYProblemsOf(project);
  ASSERT_EQ(problems.size(), 3u);
  const double heights[3] = {96, 144, 180};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(problems[k].Excavation, heights[k], 1e-9);
    EXPECT_FALSE(problems[k].LabelsAreDepths);
  }
  EXPECT_EQ(project.CurrentStage, 1);
  const TPlotFile plot = LoadPlotFile(kExamples / "golden" / "three_stages.rv5p");
  const std::vector<TMobilisedResistance> m = MobilisedResistance(plot, problems);
  ASSERT_EQ(m.size(), 3u);
  // Stage 1: the curve of node 16 lies at the excavation level (16 x 6 in
  // = 96 in) and does not count; nodes 26, 36, 46, 56 and 60 do.  Node 26
  // (156 in) deflects 0.02611 in on the curve (0, 0), (0.45, -900): 52.22
  // of 900, the largest ratio.
  EXPECT_EQ(m[0].Curves, 5);
  EXPECT_NEAR(m[0].MaxRatio, 0.02611 / 0.45, 1e-12);
  EXPECT_NEAR(m[0].MaxRatioDepth, 156, 1e-9);
}

TEST(MobilisedResistance, CurvesAtOrAboveTheExcavationDoNotCount) {
  const TPlotFile plot = LoadPlotFile(kExamples / "golden" / "sand_generated.rv5p");
  const auto below = MobilisedResistance(plot, {{144.0, true}});
  const auto deeper = MobilisedResistance(plot, {{201.0, true}});
  ASSERT_EQ(deeper.size(), 1u);
  EXPECT_LT(deeper[0].Curves, below[0].Curves);
  EXPECT_EQ(MobilisedResistance(plot, {{1e9, true}})[0].Curves, 0);
}

}  // namespace
}  // namespace ramvex
