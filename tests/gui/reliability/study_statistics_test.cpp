// Statistics of a study against hand computations and published values:
// the Wilson interval, the reliability index, percentiles, the histogram's
// bins, rank correlations with ties and the order of a tornado chart.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "Distribution.h"
#include "StudyStatistics.h"

namespace ramvex {
namespace {

TEST(Wilson, HandComputation) {
  // 3 failures in 100 samples, z = 1.959964:
  // centre (p + z^2/2n) / (1 + z^2/n) = 0.0473863, half width
  // z / (1 + z^2/n) sqrt(p(1-p)/n + z^2/4n^2) = 0.0371334.
  const TInterval i = WilsonInterval(3, 100);
  EXPECT_NEAR(i.Low, 0.010254524024038925, 1e-15);
  EXPECT_NEAR(i.High, 0.0845193642905276, 1e-15);
}

TEST(Wilson, PublishedExamples) {
  // R. G. Newcombe (1998), "Two-sided confidence intervals for the single
  // proportion: comparison of seven methods", Statistics in Medicine 17,
  // 857-872, Table II, method 3 (score interval), to four decimals.
  const struct {
    int F, N;
    double Low, High;
  } cases[] = {{81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611}, {1, 29, 0.0061, 0.1718}};
  for (const auto& c : cases) {
    const TInterval i = WilsonInterval(c.F, c.N);
    EXPECT_NEAR(i.Low, c.Low, 5e-5) << c.F << "/" << c.N;
    EXPECT_NEAR(i.High, c.High, 5e-5) << c.F << "/" << c.N;
  }
}

TEST(ReliabilityIndex, FromTheProbabilityOfFailure) {
  EXPECT_EQ(ReliabilityIndex(0.5), 0.0);
  EXPECT_NEAR(ReliabilityIndex(0.0013499), 3.0, 1e-4);
  EXPECT_NEAR(ReliabilityIndex(0.0013498980316300946), 3.0, 1e-14);
  EXPECT_EQ(ReliabilityIndex(0), std::numeric_limits<double>::infinity());
  // The interval maps over: the higher Pf bound gives the lower beta.
  const TCheckStatistics c = CheckStatistics(3, 100);
  EXPECT_DOUBLE_EQ(c.Pf, 0.03);
  EXPECT_NEAR(c.Beta, 1.880793608151251, 1e-12);
  EXPECT_DOUBLE_EQ(c.BetaInterval.Low, -NormalQuantile(c.PfInterval.High));
  EXPECT_DOUBLE_EQ(c.BetaInterval.High, -NormalQuantile(c.PfInterval.Low));
  EXPECT_LT(c.BetaInterval.Low, c.Beta);
  EXPECT_GT(c.BetaInterval.High, c.Beta);
  // No failure: Pf 0, beta infinite, and yet a finite lower bound.
  const TCheckStatistics none = CheckStatistics(0, 1000);
  EXPECT_EQ(none.Pf, 0);
  EXPECT_TRUE(std::isinf(none.Beta));
  EXPECT_TRUE(std::isfinite(none.BetaInterval.Low));
  EXPECT_GT(none.PfInterval.High, 0);
}

TEST(OutputStatistics, MomentsPercentilesAndCdf) {
  const TOutputStatistics s = OutputStatistics({5, 1, 4, 2, 3}, {0, 25, 50, 90, 100});
  EXPECT_DOUBLE_EQ(s.Mean, 3);
  EXPECT_DOUBLE_EQ(s.Sd, std::sqrt(2.5));  // sum of squares 10 over N - 1
  EXPECT_EQ(s.Percentiles, (std::vector<double>{1, 2, 3, 4.6, 5}));
  EXPECT_EQ(s.Sorted, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 5);
  // Default percentiles 5, 50, 95.
  const TOutputStatistics d = OutputStatistics({5, 1, 4, 2, 3});
  EXPECT_EQ(d.Percentiles, (std::vector<double>{1.2, 3, 4.8}));
  EXPECT_THROW(OutputStatistics({1, std::nan("")}), EReliabilityError);
}

TEST(OutputStatistics, LargeOffsetsKeepTheirSpread) {
  // A one-pass sum of squares loses this spread to cancellation.
  const TOutputStatistics s = OutputStatistics({1e9 + 1, 1e9 + 2, 1e9 + 3});
  EXPECT_DOUBLE_EQ(s.Sd, 1);
}

TEST(Histogram, FreedmanDiaconisBins) {
  // 0..99: IQR 74.25 - 24.75 = 49.5, width 2 IQR / 100^(1/3) = 21.33, range
  // 99: ceil(4.64) = 5 bins.
  std::vector<double> v(100);
  std::iota(v.begin(), v.end(), 0.0);
  EXPECT_EQ(HistogramBins(v), 5);
  const THistogram h = Histogram(v);
  ASSERT_EQ(h.Counts.size(), 5u);
  ASSERT_EQ(h.Edges.size(), 6u);
  EXPECT_EQ(h.Edges.front(), 0);
  EXPECT_EQ(h.Edges.back(), 99);
  EXPECT_EQ(std::accumulate(h.Counts.begin(), h.Counts.end(), 0), 100);
  EXPECT_EQ(h.Counts, (std::vector<int>{20, 20, 20, 20, 20}));
  // Without an interquartile range: the square-root rule; one value: 1 bin.
  std::vector<double> spiky(100, 1.0);
  spiky.back() = 2;
  EXPECT_EQ(HistogramBins(spiky), 10);
  EXPECT_EQ(HistogramBins({3, 3, 3}), 1);
  EXPECT_EQ(Histogram({3, 3, 3}).Counts, (std::vector<int>{3}));
}

TEST(Spearman, TiesTakeTheirAverageRank) {
  EXPECT_EQ(AverageRanks({10, 20, 20, 30}), (std::vector<double>{1, 2.5, 2.5, 4}));
  EXPECT_EQ(AverageRanks({7, 7, 7}), (std::vector<double>{2, 2, 2}));
  // Hand computation: ranks of y are 1, 2, 3.5, 5, 3.5; 8 / sqrt(10 * 9.5).
  EXPECT_NEAR(SpearmanCorrelation({1, 2, 3, 4, 5}, {5, 6, 7, 8, 7}), 0.8207826816681233, 1e-15);
  // Invariant under monotone transforms.
  EXPECT_DOUBLE_EQ(SpearmanCorrelation({1, 2, 3, 4}, {1, 8, 27, 64}), 1);
  EXPECT_DOUBLE_EQ(SpearmanCorrelation({1, 2, 3, 4}, {std::exp(4.0), std::exp(3.0), 2, 1}), -1);
  EXPECT_EQ(SpearmanCorrelation({1, 2, 3}, {4, 4, 4}), 0);
}

TEST(Spearman, TornadoIsSortedByMagnitude) {
  const std::vector<double> out = {1, 2, 3, 4, 5};
  const std::vector<TSensitivity> t =
      Tornado({"weak", "strong negative", "perfect", "none"},
              {{2, 1, 3, 5, 4}, {5, 4, 3, 1, 2}, {1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}}, out);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].Input, "perfect");
  EXPECT_EQ(t[1].Input, "strong negative");
  EXPECT_NEAR(t[1].Rho, -0.9, 1e-15);
  EXPECT_EQ(t[2].Input, "weak");
  EXPECT_NEAR(t[2].Rho, 0.8, 1e-15);
  EXPECT_EQ(t[3].Input, "none");
  EXPECT_EQ(t[3].Rho, 0);
}

}  // namespace
}  // namespace ramvex
