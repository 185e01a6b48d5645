// Distributions of uncertain inputs: normal, lognormal and uniform, each
// optionally truncated at physical bounds.  A sample is drawn by the
// quantile function (inverse CDF) of a uniform number, so that a Latin
// hypercube of uniforms maps onto any marginal exactly.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

namespace ramvex {

// A study or an input that cannot be set up as asked; what() is the
// message for the user.
class EReliabilityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard normal CDF, 0.5 erfc(-x / sqrt 2): accurate in both tails.
double NormalCdf(double x);
// Standard normal quantile by algorithm AS 241 (PPND16): M. J. Wichura
// (1988), "Algorithm AS 241: The percentage points of the normal
// distribution", Applied Statistics 37(3), 477-484; relative accuracy about
// 1e-16.  p must lie in (0, 1); 0 and 1 give minus and plus infinity.
double NormalQuantile(double p);

enum class TDistributionKind { Normal, Lognormal, Uniform };

struct TDistribution {
  TDistributionKind Kind = TDistributionKind::Normal;
  // Normal and lognormal: the mean and the coefficient of variation of the
  // untruncated distribution.  Uniform: the bounds.
  double Mean = 0, Cov = 0;
  double Low = 0, High = 0;
  // Truncation at physical bounds; infinite when open.
  double Min = -std::numeric_limits<double>::infinity();
  double Max = std::numeric_limits<double>::infinity();

  static TDistribution Normal(double mean, double cov);
  static TDistribution Lognormal(double mean, double cov);
  static TDistribution Uniform(double low, double high);
  TDistribution Truncated(double min, double max) const;

  bool IsTruncated() const;
  // Raises EReliabilityError when the parameters describe no distribution:
  // a negative or non-finite coefficient of variation, a lognormal of a mean
  // not above zero, uniform bounds out of order, truncation bounds that hold
  // no probability.
  void Check() const;
  // CDF and quantile of the (truncated) distribution.  Truncation maps u
  // into [F(min), F(max)] of the untruncated one.
  double Cdf(double x) const;
  double Quantile(double u) const;
  // Mean and standard deviation of the untruncated distribution.
  double UntruncatedMean() const;
  double UntruncatedSd() const;

  bool operator==(const TDistribution&) const = default;

 private:
  double BaseCdf(double x) const;
  double BaseQuantile(double u) const;
};

// The file form of a distribution: "normal mean 32 cov 0.1 min 20 max 45",
// "lognormal mean 50 cov 0.3", "uniform 2 4"; read back by
// ParseDistribution (UncertainInput.h) exactly.
std::string DistributionText(const TDistribution& d);

// Shortest decimal text that reads back to the same double.
std::string ExactText(double v);

}  // namespace ramvex
