#include "Distribution.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ramvex {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// AS 241, PPND16: rational approximations in the centre (|p - 0.5| <=
// 0.425), in the near tails (r = sqrt(-ln min(p, 1-p)) <= 5) and in the far
// tails.
double Poly(const double* c, int n, double x) {
  double s = c[n - 1];
  for (int i = n - 2; i >= 0; --i) s = s * x + c[i];
  return s;
}

constexpr double kA[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2, 1.9715909503065514427e+3,
                          1.3731693765509461125e+4, 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                          3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kB[8] = {1.0,
                          4.2313330701600911252e+1, 6.8718700749205790830e+2, 5.3941960214247511077e+3,
                          2.1213794301586595867e+4, 3.9307895800092710610e+4, 2.8729085735721942674e+4,
                          5.2264952788528545610e+3};
constexpr double kC[8] = {1.42343711074968357734e0, 4.63033784615654529590e0, 5.76949722146069140550e0,
                          3.64784832476320460504e0, 1.27045825245236838258e0, 2.41780725177450611770e-1,
                          2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kD[8] = {1.0,
                          2.05319162663775882187e0, 1.67638483018380384940e0, 6.89767334985100004550e-1,
                          1.48103976427480074590e-1, 1.51986665636164571966e-2, 5.47593808499534494600e-4,
                          1.05075007164441684324e-9};
constexpr double kE[8] = {6.65790464350110377720e0, 5.46378491116411436990e0, 1.78482653991729133580e0,
                          2.96560571828504891230e-1, 2.65321895265761230930e-2, 1.24266094738807843860e-3,
                          2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kF[8] = {1.0,
                          5.99832206555887937690e-1, 1.36929880922735805310e-1, 1.48753612908506148525e-2,
                          7.86869131145613259100e-4, 1.84631831751005468180e-5, 1.42151175831644588870e-7,
                          2.04426310338993978564e-15};

std::string Num(double v) { return ExactText(v); }

}  // namespace

std::string ExactText(double v) {
  char buf[400];
  // Plain decimals where they stay short (400000, not 4e+05); the shortest
  // form that reads back either way.
  const double a = std::fabs(v);
  const bool plain = a == 0 || (a >= 1e-5 && a < 1e16);
  const auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double NormalQuantile(double p) {
  if (std::isnan(p) || p < 0 || p > 1) return std::numeric_limits<double>::quiet_NaN();
  if (p == 0) return -kInf;
  if (p == 1) return kInf;
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return q * Poly(kA, 8, r) / Poly(kB, 8, r);
  }
  double r = std::sqrt(-std::log(q < 0 ? p : 1 - p));
  double x;
  if (r <= 5) {
    r -= 1.6;
    x = Poly(kC, 8, r) / Poly(kD, 8, r);
  } else {
    r -= 5;
    x = Poly(kE, 8, r) / Poly(kF, 8, r);
  }
  return q < 0 ? -x : x;
}

TDistribution TDistribution::Normal(double mean, double cov) {
  TDistribution d;
  d.Kind = TDistributionKind::Normal;
  d.Mean = mean;
  d.Cov = cov;
  return d;
}

TDistribution TDistribution::Lognormal(double mean, double cov) {
  TDistribution d = Normal(mean, cov);
  d.Kind = TDistributionKind::Lognormal;
  return d;
}

TDistribution TDistribution::Uniform(double low, double high) {
  TDistribution d;
  d.Kind = TDistributionKind::Uniform;
  d.Low = low;
  d.High = high;
  return d;
}

TDistribution TDistribution::Truncated(double min, double max) const {
  TDistribution d = *this;
  d.Min = min;
  d.Max = max;
  return d;
}

bool TDistribution::IsTruncated() const { return Min != -kInf || Max != kInf; }

void TDistribution::Check() const {
  if (Kind == TDistributionKind::Uniform) {
    if (!std::isfinite(Low) || !std::isfinite(High) || !(Low < High)) {
      throw EReliabilityError("a uniform distribution needs two finite bounds, the lower first");
    }
  } else {
    if (!std::isfinite(Mean)) throw EReliabilityError("the mean must be a finite number");
    if (!std::isfinite(Cov) || Cov < 0) throw EReliabilityError("the coefficient of variation must be 0 or more");
    if (Kind == TDistributionKind::Lognormal && !(Mean > 0)) {
      throw EReliabilityError("a lognormal distribution needs a mean above zero");
    }
    if (Kind == TDistributionKind::Normal && Cov > 0 && Mean == 0) {
      throw EReliabilityError("a normal distribution of mean 0 has no coefficient of variation; use uniform bounds");
    }
  }
  if (std::isnan(Min) || std::isnan(Max) || !(Min < Max)) {
    throw EReliabilityError("the truncation bounds must be in order, min below max");
  }
  if (IsTruncated()) {
    const double fa = BaseCdf(Min), fb = BaseCdf(Max);
    const bool point = UntruncatedSd() == 0;
    const double m = UntruncatedMean();
    if (point ? !(m >= Min && m <= Max) : !(fb > fa)) {
      std::string bounds;
      if (Min != -kInf) bounds += "min " + Num(Min);
      if (Max != kInf) bounds += (bounds.empty() ? "max " : " max ") + Num(Max);
      throw EReliabilityError("the truncation bounds (" + bounds + ") hold none of the distribution");
    }
  }
}

double TDistribution::UntruncatedMean() const {
  return Kind == TDistributionKind::Uniform ? 0.5 * (Low + High) : Mean;
}

double TDistribution::UntruncatedSd() const {
  return Kind == TDistributionKind::Uniform ? (High - Low) / std::sqrt(12.0) : std::fabs(Mean) * Cov;
}

double TDistribution::BaseCdf(double x) const {
  switch (Kind) {
    case TDistributionKind::Normal: {
      const double sd = UntruncatedSd();
      if (sd == 0) return x < Mean ? 0 : 1;
      return NormalCdf((x - Mean) / sd);
    }
    case TDistributionKind::Lognormal: {
      if (x <= 0) return 0;
      const double s2 = std::log1p(Cov * Cov);
      if (s2 == 0) return x < Mean ? 0 : 1;
      const double mu = std::log(Mean) - 0.5 * s2;
      return NormalCdf((std::log(x) - mu) / std::sqrt(s2));
    }
    case TDistributionKind::Uniform:
      return x <= Low ? 0 : x >= High ? 1 : (x - Low) / (High - Low);
  }
  return 0;
}

double TDistribution::BaseQuantile(double u) const {
  switch (Kind) {
    case TDistributionKind::Normal:
      return Mean + UntruncatedSd() * NormalQuantile(u);
    case TDistributionKind::Lognormal: {
      const double s2 = std::log1p(Cov * Cov);
      const double mu = std::log(Mean) - 0.5 * s2;
      return std::exp(mu + std::sqrt(s2) * NormalQuantile(u));
    }
    case TDistributionKind::Uniform:
      return Low + u * (High - Low);
  }
  return 0;
}

double TDistribution::Cdf(double x) const {
  if (!IsTruncated()) return BaseCdf(x);
  if (x < Min) return 0;
  if (x >= Max) return 1;
  const double fa = BaseCdf(Min), fb = BaseCdf(Max);
  if (!(fb > fa)) return x < UntruncatedMean() ? 0 : 1;
  return (BaseCdf(x) - fa) / (fb - fa);
}

double TDistribution::Quantile(double u) const {
  if (!IsTruncated()) return BaseQuantile(u);
  const double fa = BaseCdf(Min), fb = BaseCdf(Max);
  if (!(fb > fa)) return std::clamp(UntruncatedMean(), Min, Max);
  // Rounding near the bounds may step a hair outside them.
  return std::clamp(BaseQuantile(fa + u * (fb - fa)), Min, Max);
}

std::string DistributionText(const TDistribution& d) {
  std::string s;
  switch (d.Kind) {
    case TDistributionKind::Normal:
      s = "normal mean " + Num(d.Mean) + " cov " + Num(d.Cov);
      break;
    case TDistributionKind::Lognormal:
      s = "lognormal mean " + Num(d.Mean) + " cov " + Num(d.Cov);
      break;
    case TDistributionKind::Uniform:
      s = "uniform " + Num(d.Low) + " " + Num(d.High);
      break;
  }
  if (d.Min != -kInf) s += " min " + Num(d.Min);
  if (d.Max != kInf) s += " max " + Num(d.Max);
  return s;
}

}  // namespace ramvex
