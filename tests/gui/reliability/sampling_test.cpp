// The seeded Latin hypercube: the engine's output as the standard fixes it,
// exact reproduction by seed, a golden first sample, one value per stratum,
// and rank correlations imposed by Iman-Conover within 0.02 of the target
// while each column keeps its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Distribution.h"
#include "Sampling.h"
#include "StudyStatistics.h"

namespace ramvex {
namespace {

TEST(Random, TheEngineIsTheStandardOne) {
  // The standard fixes the 10000th output of a default-seeded mt19937_64.
  TRandom r(5489u);
  for (int i = 1; i < 10000; ++i) r.Next();
  EXPECT_EQ(r.Next(), 9981545732273789042ull);
}

TEST(Random, UniformsLieInsideTheUnitInterval) {
  TRandom r(1);
  for (int i = 0; i < 100000; ++i) {
    const double u = r.Uniform();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(Random, BoundedIntegersAreEvenlySpread) {
  // 60,000 draws below 6: each face within 4 sd of 10,000 (sd about 91).
  TRandom r(7);
  std::map<std::uint64_t, int> counts;
  for (int i = 0; i < 60000; ++i) ++counts[r.Below(6)];
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [face, n] : counts) EXPECT_NEAR(n, 10000, 365) << face;
  // A bound just above 2^63 rejects almost half the raw draws and must still
  // stay below it.
  const std::uint64_t big = (1ull << 63) + 12345;
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.Below(big), big);
  EXPECT_EQ(r.Below(1), 0u);
}

TEST(LatinHypercube, EachColumnHasOneValueInEachStratum) {
  const TSampleMatrix m = LatinHypercube(500, 4, 3);
  ASSERT_EQ(m.Values.size(), 4u);
  for (const auto& col : m.Values) {
    std::vector<int> hit(500, 0);
    for (double u : col) ++hit[static_cast<size_t>(u * 500)];
    EXPECT_TRUE(std::all_of(hit.begin(), hit.end(), [](int h) { return h == 1; }));
  }
}

TEST(LatinHypercube, TheSeedReproducesTheSamplesExactly) {
  const TSampleMatrix a = LatinHypercube(1000, 5, 42), b = LatinHypercube(1000, 5, 42), c = LatinHypercube(1000, 5, 43);
  EXPECT_EQ(a.Values, b.Values);  // bit for bit
  int same = 0;
  for (size_t k = 0; k < 5; ++k) {
    for (size_t i = 0; i < 1000; ++i) same += a.Values[k][i] == c.Values[k][i];
  }
  EXPECT_EQ(same, 0);
}

TEST(LatinHypercube, GoldenFirstSamplesOfSeedOne) {
  // The first three samples of two columns of ten, seed 1, as 17-digit
  // decimals; a platform or library whose numbers differ fails here.  They
  // were computed by a separate implementation of MT19937-64 written from
  // its published recurrence (Matsumoto and Nishimura), with the same
  // stratum offsets, bounded draws and Fisher-Yates shuffle.
  const TSampleMatrix m = LatinHypercube(10, 2, 1);
  const double golden[2][3] = {{0.70744250400711660, 0.43508981137829200, 0.013387664401253269},
                               {0.71193531928673560, 0.43061866767374570, 0.34581245512216024}};
  for (size_t k = 0; k < 2; ++k) {
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ExactText(m.Values[k][i]), ExactText(golden[k][i])) << k << " " << i;
  }
  // The same numbers through the correlation step, written once from this
  // code.
  TSampleMatrix c = LatinHypercube(10, 2, 1);
  ImposeRankCorrelation(c, {{1, 0.8}, {0.8, 1}}, {"a", "b"}, 1);
  const double correlated[3] = {0.026993950415948050, 0.71193531928673560, 0.80691189519545260};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ExactText(c.Values[1][i]), ExactText(correlated[i])) << i;
}

TEST(ImanConover, RankCorrelationsReachTheTarget) {
  const std::vector<TCorrelationMatrix> targets = {
      {{1, 0.5}, {0.5, 1}},
      {{1, -0.8}, {-0.8, 1}},
      {{1, 0.7, -0.3}, {0.7, 1, 0.2}, {-0.3, 0.2, 1}},
      {{1, 0.6, 0.3, 0}, {0.6, 1, 0.5, -0.2}, {0.3, 0.5, 1, 0.1}, {0, -0.2, 0.1, 1}},
  };
  constexpr int kN = 10000;
  for (const TCorrelationMatrix& target : targets) {
    const int k = static_cast<int>(target.size());
    TSampleMatrix m = LatinHypercube(kN, k, 11);
    const TSampleMatrix before = m;
    ImposeRankCorrelation(m, target, {}, 11);
    for (int a = 0; a < k; ++a) {
      // The column keeps its values: the marginal stays exact.
      std::vector<double> x = m.Values[static_cast<size_t>(a)], y = before.Values[static_cast<size_t>(a)];
      std::sort(x.begin(), x.end());
      std::sort(y.begin(), y.end());
      EXPECT_EQ(x, y);
      for (int b = 0; b < a; ++b) {
        const double rho = SpearmanCorrelation(m.Values[static_cast<size_t>(a)], m.Values[static_cast<size_t>(b)]);
        EXPECT_NEAR(rho, target[static_cast<size_t>(a)][static_cast<size_t>(b)], 0.02) << a << "," << b;
      }
    }
  }
}

TEST(ImanConover, RefusesCorrelationsThatCannotHoldTogether) {
  // Strongly tied to the same input, yet opposed to each other.
  const TCorrelationMatrix bad = {{1, 0.9, 0.9}, {0.9, 1, -0.9}, {0.9, -0.9, 1}};
  TSampleMatrix m = LatinHypercube(100, 3, 1);
  try {
    ImposeRankCorrelation(m, bad, {"layer 1 friction angle", "layer 1 unit weight", "layer 2 cohesion"}, 1);
    ADD_FAILURE() << "taken";
  } catch (const EReliabilityError& e) {
    const std::string w = e.what();
    EXPECT_NE(w.find("not positive definite"), std::string::npos) << w;
    EXPECT_NE(w.find("layer 2 cohesion"), std::string::npos) << w;
  }
  const struct {
    TCorrelationMatrix C;
    const char* Says;
  } faults[] = {
      {{{1, 1.2}, {1.2, 1}}, "between -1 and 1"},
      {{{1, 0.2}, {0.3, 1}}, "given twice"},
      {{{0.9, 0}, {0, 1}}, "with itself"},
      {{{1, 1}, {1, 1}}, "not positive definite"},
  };
  for (const auto& f : faults) {
    try {
      CheckCorrelation(f.C, {"a", "b"});
      ADD_FAILURE() << f.Says;
    } catch (const EReliabilityError& e) {
      EXPECT_NE(std::string(e.what()).find(f.Says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ramvex
