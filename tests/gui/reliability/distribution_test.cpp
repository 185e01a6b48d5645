// Distributions: the inverse normal against published values, CDF and
// quantile round trips, and the marginals of 10,000 Latin hypercube samples
// against each distribution (Kolmogorov-Smirnov at the 1 % level, and the
// sample mean and standard deviation against closed forms).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Distribution.h"
#include "Sampling.h"

namespace ramvex {
namespace {

TEST(NormalQuantile, PublishedValues) {
  // Phi^-1(0.975) and Phi^-1(1e-10) to 16 digits, as tabulated in
  // Wichura (1988) and reproduced by every statistical library.
  const struct {
    double P, X;
  } cases[] = {{0.975, 1.959963984540054},     {1e-10, -6.361340902404056}, {0.5, 0.0},
               {0.025, -1.959963984540054},    {0.95, 1.644853626951472},   {0.8413447460685429, 1.0},
               {0.0013498980316300946, -3.0}};
  for (const auto& c : cases) {
    const double tol = std::max(1e-15, 2e-15 * std::fabs(c.X));
    EXPECT_NEAR(NormalQuantile(c.P), c.X, tol) << c.P;
  }
  EXPECT_EQ(NormalQuantile(0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(NormalQuantile(1), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(NormalQuantile(1.5)));
}

TEST(NormalQuantile, IsTheInverseOfTheCdf) {
  // Every region of AS 241: centre, near tails and far tails.
  for (double p : {1e-300, 1e-100, 1e-20, 1e-12, 1e-6, 0.001, 0.02, 0.075, 0.2, 0.5, 0.7, 0.925, 0.99, 0.999999}) {
    const double x = NormalQuantile(p);
    // A relative error e in x moves p by about x^2 e relatively.
    EXPECT_NEAR(NormalCdf(x) / p, 1.0, 1e-14 * std::max(1.0, x * x)) << p;
  }
  // Symmetry.
  for (double p : {1e-8, 0.01, 0.3}) EXPECT_NEAR(NormalQuantile(p), -NormalQuantile(1 - p), 1e-9);
}

TEST(NormalCdf, ClosedForms) {
  EXPECT_DOUBLE_EQ(NormalCdf(0), 0.5);
  // Phi(1) = (1 + erf(1/sqrt 2)) / 2; the far tail keeps its relative
  // accuracy: Phi(-10) = 7.6198530241605e-24.
  EXPECT_NEAR(NormalCdf(1), 0.8413447460685429, 1e-16);
  EXPECT_NEAR(NormalCdf(-10) / 7.6198530241605e-24, 1, 1e-12);
}

// Kolmogorov-Smirnov statistic of samples against a CDF.
double KolmogorovSmirnov(std::vector<double> x, const TDistribution& d) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double D = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double f = d.Cdf(x[i]);
    D = std::max({D, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
  }
  return D;
}

double Pdf01(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi); }

struct TMarginalCase {
  const char* Name;
  TDistribution D;
  double Mean, Sd;  // closed forms of the (truncated) distribution
};

std::vector<TMarginalCase> MarginalCases() {
  std::vector<TMarginalCase> cases;
  cases.push_back({"normal", TDistribution::Normal(32, 0.1), 32, 3.2});
  cases.push_back({"lognormal", TDistribution::Lognormal(50, 0.3), 50, 15});
  cases.push_back({"uniform", TDistribution::Uniform(2, 4), 3, 2 / std::sqrt(12.0)});
  // Normal truncated at mean - 1 sd and mean + 2 sd: mean and sd of the
  // truncated normal, mu + sigma (phi(a) - phi(b)) / Z and the variance
  // sigma^2 (1 + (a phi(a) - b phi(b)) / Z - ((phi(a) - phi(b)) / Z)^2).
  {
    const double mu = 100, s = 20, a = -1, b = 2, z = NormalCdf(b) - NormalCdf(a);
    const double m = (Pdf01(a) - Pdf01(b)) / z;
    const double v = s * s * (1 + (a * Pdf01(a) - b * Pdf01(b)) / z - m * m);
    cases.push_back({"truncated normal", TDistribution::Normal(mu, 0.2).Truncated(80, 140), mu + s * m, std::sqrt(v)});
  }
  // Uniform truncated to [2.5, 3.5]: uniform on it.
  cases.push_back({"truncated uniform", TDistribution::Uniform(2, 4).Truncated(2.5, 3.5), 3, 1 / std::sqrt(12.0)});
  // Lognormal truncated above its median: ln X normal (mu, s) cut at
  // ln(max); E[X] = exp(mu + s^2/2) Phi((ln max - mu - s^2)/s) / Phi((ln max - mu)/s).
  {
    const double mean = 50, cov = 0.3, s2 = std::log1p(cov * cov), s = std::sqrt(s2);
    const double mu = std::log(mean) - s2 / 2, mx = 55;
    const double b = (std::log(mx) - mu) / s;
    const double m1 = std::exp(mu + s2 / 2) * NormalCdf(b - s) / NormalCdf(b);
    const double m2 = std::exp(2 * mu + 2 * s2) * NormalCdf(b - 2 * s) / NormalCdf(b);
    cases.push_back(
        {"truncated lognormal", TDistribution::Lognormal(mean, cov).Truncated(0, mx), m1, std::sqrt(m2 - m1 * m1)});
  }
  return cases;
}

TEST(Distribution, LatinHypercubeMarginalsMatch) {
  constexpr int kN = 10000;
  const std::vector<TMarginalCase> cases = MarginalCases();
  const TSampleMatrix u = LatinHypercube(kN, static_cast<int>(cases.size()), 20261213);
  for (size_t k = 0; k < cases.size(); ++k) {
    const TMarginalCase& c = cases[k];
    c.D.Check();
    std::vector<double> x;
    for (double v : u.Values[k]) x.push_back(c.D.Quantile(v));
    EXPECT_LT(KolmogorovSmirnov(x, c.D), 1.63 / std::sqrt(double{kN})) << c.Name;
    double mean = 0;
    for (double v : x) mean += v / kN;
    double ss = 0;
    for (double v : x) ss += (v - mean) * (v - mean);
    const double sd = std::sqrt(ss / (kN - 1));
    // Stratified sampling holds the moments far closer than random
    // sampling would (sd / sqrt N = 1 % of sd): 0.2 % of sd for the mean,
    // 1 % for the sd.
    EXPECT_NEAR(mean, c.Mean, 0.002 * c.Sd) << c.Name;
    EXPECT_NEAR(sd, c.Sd, 0.01 * c.Sd) << c.Name;
    if (c.D.IsTruncated()) {
      EXPECT_GE(*std::min_element(x.begin(), x.end()), c.D.Min) << c.Name;
      EXPECT_LE(*std::max_element(x.begin(), x.end()), c.D.Max) << c.Name;
    }
  }
}

TEST(Distribution, QuantileAndCdfRoundTrip) {
  for (const TMarginalCase& c : MarginalCases()) {
    for (double p : {1e-6, 0.01, 0.25, 0.5, 0.75, 0.99, 1 - 1e-6}) {
      EXPECT_NEAR(c.D.Cdf(c.D.Quantile(p)), p, 1e-9) << c.Name << " " << p;
    }
  }
  // The lognormal's median is exp(mu) = mean / sqrt(1 + cov^2).
  EXPECT_NEAR(TDistribution::Lognormal(50, 0.3).Quantile(0.5), 50 / std::sqrt(1.09), 1e-12);
}

TEST(Distribution, RefusesWhatDescribesNoDistribution) {
  const struct {
    TDistribution D;
    const char* Says;
  } cases[] = {
      {TDistribution::Normal(30, -0.1), "coefficient of variation"},
      {TDistribution::Lognormal(0, 0.1), "mean above zero"},
      {TDistribution::Uniform(4, 2), "lower first"},
      {TDistribution::Normal(30, 0.1).Truncated(50, 40), "in order"},
      {TDistribution::Uniform(2, 4).Truncated(5, 6), "hold none"},
      {TDistribution::Normal(30, 0.1).Truncated(300, 400), "hold none"},
  };
  for (const auto& c : cases) {
    try {
      c.D.Check();
      ADD_FAILURE() << DistributionText(c.D) << " was taken";
    } catch (const EReliabilityError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ramvex
