// Latin hypercube sampling with a seed, and rank correlations imposed on its
// columns by the method of R. L. Iman and W. J. Conover (1982), "A
// distribution-free approach to inducing rank correlation among input
// variables", Communications in Statistics - Simulation and Computation
// 11(3), 311-334.
//
// The same seed gives the same samples on every machine and compiler: the
// raw 64-bit numbers come from std::mt19937_64, whose output the standard
// fixes, and every uniform and every shuffle is derived here from them (the
// standard's distributions and std::shuffle are left to each library).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ramvex {

// Uniform numbers and unbiased bounded integers from mt19937_64.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Next() { return engine_(); }
  // In (0, 1): the top 53 bits, centred in their cell, ((x >> 11) + 0.5)
  // * 2^-53; never 0 or 1, so every quantile is finite.
  double Uniform();
  // Uniform in [0, n), n > 0, without bias: draws above the largest
  // multiple of n are drawn again.
  std::uint64_t Below(std::uint64_t n);
  // Fisher-Yates shuffle.
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(i)]);
  }

 private:
  std::mt19937_64 engine_;
};

// N samples of K inputs; Values[k][i] is sample i of input k.
struct TSampleMatrix {
  int Samples = 0;
  std::vector<std::vector<double>> Values;
};

// A Latin hypercube of uniforms: each column holds one number in each of
// the N strata [j/N, (j+1)/N), in a shuffled order.  Columns are drawn one
// after the other, each stratum's offset then the column's shuffle.
TSampleMatrix LatinHypercube(int samples, int inputs, std::uint64_t seed);

// A square matrix of rank correlations, row by row, with unit diagonal.
using TCorrelationMatrix = std::vector<std::vector<double>>;

// Raises EReliabilityError when the matrix is not K x K, not symmetric,
// has a diagonal other than 1 or an entry outside [-1, 1], or when the
// normal scores' correlation it asks for (the matrix the sampler factors)
// is not positive definite; the message names the inputs concerned by
// `names` (one per row).  ImposeRankCorrelation draws with exactly what
// this takes.
void CheckCorrelation(const TCorrelationMatrix& c, const std::vector<std::string>& names);

// The open interval of rank correlations between inputs i and j, the
// others as they are, within which the matrix holds together (its
// boundary, where the normal scores' matrix turns singular); none when no
// value would.  A value a little inside passes CheckCorrelation.
struct TCorrelationRange {
  double Low = 0, High = 0;
};
std::optional<TCorrelationRange> CorrelationRange(const TCorrelationMatrix& c, size_t i, size_t j);

// Reorders each column of `uniforms` so that the rank correlation of the
// columns approaches `target` (Iman-Conover with van der Waerden scores
// Phi^-1(i/(N+1)), shuffled by `seed`).  Each column keeps its values, so
// its marginal stays exact.  Checks the matrix first (CheckCorrelation).
void ImposeRankCorrelation(TSampleMatrix& uniforms, const TCorrelationMatrix& target,
                           const std::vector<std::string>& names, std::uint64_t seed);

}  // namespace ramvex
