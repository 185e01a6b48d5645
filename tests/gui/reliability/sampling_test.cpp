// The seeded Latin hypercube: the engine's output as the standard fixes it,
// exact reproduction by seed, a golden first sample, one value per stratum,
// and rank correlations imposed by Iman-Conover within 0.02 of the target
// while each column keeps its values; the one rule that says which sets of
// correlations may be sampled, against closed forms, and that every set it
// takes is sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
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

// The normal scores' correlation a rank correlation asks for (Pearson,
// 1907), written apart from the code under test.
double NormalScore(double rho) { return 2 * std::sin(std::numbers::pi * rho / 6); }

bool Taken(const TCorrelationMatrix& c) {
  try {
    CheckCorrelation(c, {});
    return true;
  } catch (const EReliabilityError&) {
    return false;
  }
}

TCorrelationMatrix Three(double ab, double ac, double bc) { return {{1, ab, ac}, {ab, 1, bc}, {ac, bc, 1}}; }

// det of a 3 x 3 correlation matrix: 1 + 2 ab ac bc - ab^2 - ac^2 - bc^2.
double Det3(double ab, double ac, double bc) { return 1 + 2 * ab * ac * bc - ab * ab - ac * ac - bc * bc; }

// The rule judges the matrix the sampler factors.  Near +-1 two inputs
// stay apart down to rounding; three inputs each fine in pairs may not
// hold together, and a rank matrix that is positive definite may ask for
// normal scores whose matrix is not (0.9999 beside 0.7 and 0.71: the rank
// determinant is 5.9e-7, the scores' is negative).
TEST(CorrelationRule, TakesWhatTheSamplerCanFactor) {
  const struct {
    TCorrelationMatrix C;
    bool Taken;
  } cases[] = {
      {{{1, 0.9999}, {0.9999, 1}}, true},
      {{{1, -0.9999}, {-0.9999, 1}}, true},
      {{{1, 0.99999999}, {0.99999999, 1}}, true},
      {{{1, 1}, {1, 1}}, false},
      {{{1, -1}, {-1, 1}}, false},
      {{{1, 1 - 1e-15}, {1 - 1e-15, 1}}, false},
      {Three(0.9, 0.9, 0.7), true},
      {Three(0.9, 0.9, -0.9), false},
      {Three(0.5, 0.5, -0.4), true},
      {Three(0.7, 0.7, -0.1), false},
      {Three(0.9999, 0.7, 0.71), false},
      {Three(0.9999, 0.7, 0.7), true},
      {Three(-0.9999, 0.7, -0.71), false},
      {Three(0.9998, 0.7, 0.71), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.C.size() == 2 ? ExactText(c.C[0][1])
                                 : ExactText(c.C[0][1]) + " " + ExactText(c.C[0][2]) + " " + ExactText(c.C[1][2]));
    EXPECT_EQ(Taken(c.C), c.Taken);
    if (c.C.size() == 3) {
      // Against the closed-form determinants: the scores' decides.
      const double scores = Det3(NormalScore(c.C[0][1]), NormalScore(c.C[0][2]), NormalScore(c.C[1][2]));
      EXPECT_EQ(scores > 0, c.Taken) << scores;
    }
  }
  EXPECT_GT(Det3(0.9999, 0.7, 0.71), 0);
  EXPECT_LT(Det3(NormalScore(0.9999), NormalScore(0.7), NormalScore(0.71)), 0);
  // Three inputs at random: the rule agrees with the scores' determinant
  // wherever it is clear of rounding.
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  int taken = 0, refused = 0;
  for (int t = 0; t < 20000; ++t) {
    const double ab = u(rng), ac = u(rng), bc = u(rng);
    const double d = Det3(NormalScore(ab), NormalScore(ac), NormalScore(bc));
    if (std::fabs(d) < 1e-9) continue;
    ASSERT_EQ(Taken(Three(ab, ac, bc)), d > 0) << ab << " " << ac << " " << bc;
    ++(d > 0 ? taken : refused);
  }
  EXPECT_GT(taken, 1000);
  EXPECT_GT(refused, 1000);
}

// Whatever the rule takes, the sampler runs: sets of two to five inputs
// drawn near the edge (entries near +-1 and near the bound the others
// leave), few samples and many.
TEST(CorrelationRule, EverySetItTakesIsSampled) {
  std::mt19937_64 rng(17);
  const double near[] = {0.9999, -0.9999, 0.99999999, 0.999, 0.7, -0.7, 0.71, 0.5, 0, 0.3};
  std::uniform_int_distribution<size_t> pick(0, std::size(near) - 1);
  std::uniform_real_distribution<double> u(-1, 1);
  int taken = 0;
  for (int t = 0; t < 3000; ++t) {
    const size_t k = 2 + static_cast<size_t>(t % 4);
    TCorrelationMatrix c(k, std::vector<double>(k, 0.0));
    for (size_t a = 0; a < k; ++a) {
      c[a][a] = 1;
      for (size_t b = 0; b < a; ++b) c[a][b] = c[b][a] = t % 2 ? near[pick(rng)] : u(rng);
    }
    // Half the sets pushed to just inside the bound of one pair.
    if (t % 3 == 0) {
      if (const auto range = CorrelationRange(c, 0, 1)) {
        const double v = range->High - (range->High - range->Low) * 1e-9;
        c[0][1] = c[1][0] = v;
      }
    }
    if (!Taken(c)) continue;
    ++taken;
    for (int n : {3, 40}) {
      TSampleMatrix m = LatinHypercube(n, static_cast<int>(k), static_cast<std::uint64_t>(t));
      EXPECT_NO_THROW(ImposeRankCorrelation(m, c, {}, static_cast<std::uint64_t>(t))) << t;
    }
  }
  EXPECT_GT(taken, 500);
}

// The interval a pair may take, the others as they are, against the closed
// form r = ab +- sqrt((1 - a^2)(1 - b^2)) of the scores, in rank terms.
TEST(CorrelationRule, RangeOfAPairMeetsTheRule) {
  auto rank = [](double r) { return 6 / std::numbers::pi * std::asin(r / 2); };
  const auto two = CorrelationRange({{1, 0.3}, {0.3, 1}}, 0, 1);
  ASSERT_TRUE(two);
  EXPECT_NEAR(two->Low, -1, 1e-12);
  EXPECT_NEAR(two->High, 1, 1e-12);
  for (auto [ac, bc] : {std::pair{0.7, 0.71}, {0.9, 0.9}, {-0.5, 0.2}, {0.0, 0.0}, {0.99, -0.99}}) {
    SCOPED_TRACE(std::to_string(ac) + " " + std::to_string(bc));
    const double a = NormalScore(ac), b = NormalScore(bc), w = std::sqrt((1 - a * a) * (1 - b * b));
    const auto r = CorrelationRange(Three(0.1, ac, bc), 0, 1);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->Low, rank(a * b - w), 1e-12);
    EXPECT_NEAR(r->High, rank(a * b + w), 1e-12);
    // Just inside is taken, just outside refused.
    const double span = r->High - r->Low;
    if (r->Low > -1) {
      EXPECT_TRUE(Taken(Three(r->Low + span * 1e-6, ac, bc)));
      EXPECT_FALSE(Taken(Three(r->Low - 1e-6, ac, bc)));
    }
    if (r->High < 1) {
      EXPECT_TRUE(Taken(Three(r->High - span * 1e-6, ac, bc)));
      EXPECT_FALSE(Taken(Three(r->High + 1e-6, ac, bc)));
    }
  }
  // Input 1 cannot hold together with inputs 2 and 3, whatever its
  // correlation with input 0: no value would do.
  TCorrelationMatrix four(4, std::vector<double>(4, 0.0));
  for (size_t i = 0; i < 4; ++i) four[i][i] = 1;
  four[1][2] = four[2][1] = 0.9;
  four[1][3] = four[3][1] = 0.9;
  four[2][3] = four[3][2] = -0.9;
  EXPECT_FALSE(CorrelationRange(four, 0, 1));
  EXPECT_FALSE(CorrelationRange(four, 0, 0));
}

}  // namespace
}  // namespace ramvex
