#include "Sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

#include "Distribution.h"

namespace ramvex {

namespace {

using TMatrix = std::vector<std::vector<double>>;

// Lower-triangular L with L L^T = a; the failing pivot when a is not
// positive definite.
std::optional<int> Cholesky(const TMatrix& a, TMatrix& l) {
  const size_t n = a.size();
  l.assign(n, std::vector<double>(n, 0.0));
  for (size_t j = 0; j < n; ++j) {
    double d = a[j][j];
    for (size_t k = 0; k < j; ++k) d -= l[j][k] * l[j][k];
    // A matrix within rounding of singular gives no usable factor either.
    if (!(d > 1e-12)) return static_cast<int>(j);
    l[j][j] = std::sqrt(d);
    for (size_t i = j + 1; i < n; ++i) {
      double s = a[i][j];
      for (size_t k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
      l[i][j] = s / l[j][j];
    }
  }
  return std::nullopt;
}

// Ranks 0..N-1 of a column (ties by first position; uniforms of a hypercube
// are distinct).
std::vector<size_t> Order(const std::vector<double>& v) {
  std::vector<size_t> idx(v.size());
  std::iota(idx.begin(), idx.end(), size_t{0});
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  return idx;
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

double TRandom::Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) * 0x1.0p-53; }

std::uint64_t TRandom::Below(std::uint64_t n) {
  // Largest multiple of n that fits: 2^64 - (2^64 mod n).
  const std::uint64_t reject = (0 - n) % n;  // 2^64 mod n
  for (;;) {
    const std::uint64_t x = Next();
    if (x >= reject) return x % n;
  }
}

TSampleMatrix LatinHypercube(int samples, int inputs, std::uint64_t seed) {
  if (samples < 1 || inputs < 0) throw EReliabilityError("a study takes at least one sample");
  TRandom rng(seed);
  TSampleMatrix m;
  m.Samples = samples;
  m.Values.resize(static_cast<size_t>(inputs));
  const double n = samples;
  for (auto& column : m.Values) {
    column.resize(static_cast<size_t>(samples));
    for (int j = 0; j < samples; ++j) column[static_cast<size_t>(j)] = (j + rng.Uniform()) / n;
    rng.Shuffle(column);
  }
  return m;
}

namespace {

// The normal scores' Pearson correlation that gives each rank correlation
// rho: between normal variables a Pearson r gives the rank correlation
// (6/pi) asin(r/2) (K. Pearson, 1907), so rho asks for r = 2 sin(pi rho / 6).
TMatrix NormalScoreCorrelation(const TCorrelationMatrix& rank) {
  TMatrix pearson = rank;
  for (size_t a = 0; a < rank.size(); ++a) {
    for (size_t b = 0; b < rank.size(); ++b) {
      if (a != b) pearson[a][b] = 2 * std::sin(std::numbers::pi * rank[a][b] / 6);
    }
  }
  return pearson;
}

double RankFromPearson(double r) { return 6 / std::numbers::pi * std::asin(std::clamp(r, -1.0, 1.0) / 2); }

// The one rule for a set of correlations: the factor the sampler draws
// with, or the refusal.  The table and the run both come here, so a set
// the table takes is a set a study runs.
TMatrix CorrelationFactor(const TCorrelationMatrix& c, const std::vector<std::string>& names) {
  const size_t n = c.size();
  auto name = [&](size_t i) { return i < names.size() ? names[i] : "input " + std::to_string(i + 1); };
  for (size_t i = 0; i < n; ++i) {
    if (c[i].size() != n) throw EReliabilityError("the correlation matrix is not square");
    if (c[i][i] != 1) throw EReliabilityError("the correlation of " + name(i) + " with itself must be 1");
  }
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (!(std::fabs(c[i][j]) <= 1)) {
        throw EReliabilityError("the correlation of " + name(j) + " and " + name(i) + " (" + Number(c[i][j]) +
                                ") must lie between -1 and 1");
      }
      if (c[i][j] != c[j][i]) {
        throw EReliabilityError("the correlation of " + name(j) + " and " + name(i) + " is given twice, as " +
                                Number(c[j][i]) + " and " + Number(c[i][j]));
      }
    }
  }
  // The sampler factors the normal scores' matrix, not the rank one: a
  // rank matrix that is positive definite may map to one that is not
  // (0.9999 beside 0.7 and 0.71), so that is the matrix judged.
  TMatrix l;
  if (const auto k = Cholesky(NormalScoreCorrelation(c), l)) {
    // The pivot fails at input k: name it with the partner it is most
    // strongly tied to among the inputs before it.
    const size_t i = static_cast<size_t>(*k);
    size_t j = 0;
    for (size_t m = 1; m < i; ++m) {
      if (std::fabs(c[i][m]) > std::fabs(c[i][j])) j = m;
    }
    throw EReliabilityError("the correlations are not consistent (the matrix is not positive definite): " +
                            (i == 0 ? name(0) : "the correlation of " + name(j) + " and " + name(i) + " (" +
                                                    Number(c[i][j]) + ")") +
                            " cannot hold together with the others; lower it or the correlations it meets");
  }
  return l;
}

}  // namespace

void CheckCorrelation(const TCorrelationMatrix& c, const std::vector<std::string>& names) {
  CorrelationFactor(c, names);
}

std::optional<TCorrelationRange> CorrelationRange(const TCorrelationMatrix& c, size_t i, size_t j) {
  const size_t n = c.size();
  if (i == j || i >= n || j >= n) return std::nullopt;
  // With the pair last, the matrix [[A, B], [B^T, C]] is positive definite
  // when A is and C - B^T A^-1 B is; for C = [[1, r], [r, 1]] that asks
  // (1 - s11)(1 - s22) > (r - s12)^2, an open interval of r about s12.
  const TMatrix p = NormalScoreCorrelation(c);
  std::vector<size_t> others;
  for (size_t m = 0; m < n; ++m) {
    if (m != i && m != j) others.push_back(m);
  }
  TMatrix a(others.size(), std::vector<double>(others.size())), l;
  for (size_t x = 0; x < others.size(); ++x) {
    for (size_t y = 0; y < others.size(); ++y) a[x][y] = p[others[x]][others[y]];
  }
  if (Cholesky(a, l)) return std::nullopt;
  // y = L^-1 b for the column of i and of j.
  auto solve = [&](size_t col) {
    std::vector<double> y(others.size());
    for (size_t x = 0; x < others.size(); ++x) {
      double v = p[others[x]][col];
      for (size_t z = 0; z < x; ++z) v -= l[x][z] * y[z];
      y[x] = v / l[x][x];
    }
    return y;
  };
  const std::vector<double> yi = solve(i), yj = solve(j);
  double s11 = 0, s22 = 0, s12 = 0;
  for (size_t x = 0; x < others.size(); ++x) {
    s11 += yi[x] * yi[x];
    s22 += yj[x] * yj[x];
    s12 += yi[x] * yj[x];
  }
  if (!(s11 < 1 && s22 < 1)) return std::nullopt;
  const double w = std::sqrt((1 - s11) * (1 - s22));
  return TCorrelationRange{RankFromPearson(s12 - w), RankFromPearson(s12 + w)};
}

void ImposeRankCorrelation(TSampleMatrix& m, const TCorrelationMatrix& target, const std::vector<std::string>& names,
                           std::uint64_t seed) {
  const TMatrix p = CorrelationFactor(target, names);
  const size_t k = m.Values.size();
  if (target.size() != k) throw EReliabilityError("the correlation matrix does not match the number of inputs");
  const size_t n = static_cast<size_t>(m.Samples);
  if (k < 2 || n < 3) return;
  // Scores: the same van der Waerden scores in each column, shuffled
  // independently.
  std::vector<double> base(n);
  for (size_t i = 0; i < n; ++i) base[i] = NormalQuantile(static_cast<double>(i + 1) / static_cast<double>(n + 1));
  TRandom rng(seed ^ 0x9E3779B97F4A7C15ull);
  TMatrix r(k, base);
  for (auto& col : r) rng.Shuffle(col);
  // Correlation of the scores (their mean is 0 and every column has the
  // same sum of squares).
  double ss = 0;
  for (double b : base) ss += b * b;
  TMatrix t(k, std::vector<double>(k, 0.0));
  for (size_t a = 0; a < k; ++a) {
    t[a][a] = 1;
    for (size_t b = 0; b < a; ++b) {
      double s = 0;
      for (size_t i = 0; i < n; ++i) s += r[a][i] * r[b][i];
      t[a][b] = t[b][a] = s / ss;
    }
  }
  TMatrix q;
  if (Cholesky(t, q)) return;  // scores this few cannot be decorrelated
  // S = P Q^-1: solve Q^T X^T = P^T row by row (Q lower-triangular), so
  // that the new scores R* = R S^T have correlation P P^T = target.
  TMatrix s(k, std::vector<double>(k, 0.0));
  for (size_t row = 0; row < k; ++row) {
    // s[row] Q = p[row]  -> solve for s[row] from the last column back.
    for (size_t c = k; c-- > 0;) {
      double v = p[row][c];
      for (size_t j = c + 1; j < k; ++j) v -= s[row][j] * q[j][c];
      s[row][c] = v / q[c][c];
    }
  }
  TMatrix rs(k, std::vector<double>(n, 0.0));
  for (size_t a = 0; a < k; ++a) {
    for (size_t b = 0; b <= a; ++b) {
      const double f = s[a][b];
      if (f == 0) continue;
      for (size_t i = 0; i < n; ++i) rs[a][i] += f * r[b][i];
    }
  }
  // Each column takes its own sorted values in the rank order of its new
  // scores.
  for (size_t a = 0; a < k; ++a) {
    std::vector<double> sorted = m.Values[a];
    std::sort(sorted.begin(), sorted.end());
    const std::vector<size_t> order = Order(rs[a]);
    for (size_t rank = 0; rank < n; ++rank) m.Values[a][order[rank]] = sorted[rank];
  }
}

}  // namespace ramvex
