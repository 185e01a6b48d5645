// Statistics of a reliability study: the distribution of each output, the
// probability of failure of each check with its confidence interval and
// reliability index, and the rank correlation of each input with each
// output for a tornado chart.
#pragma once

#include <string>
#include <vector>

namespace ramvex {

struct THistogram {
  // Bin edges, one more than the counts; equal widths.
  std::vector<double> Edges;
  std::vector<int> Counts;
};

struct TOutputStatistics {
  int Count = 0;
  double Mean = 0, Sd = 0, Min = 0, Max = 0;
  // Percentiles asked for (5, 50, 95 by default) and their values.
  std::vector<double> Percents, Percentiles;
  THistogram Histogram;
  // The empirical CDF: the sorted values, the i-th (0-based) at (i+1)/N.
  std::vector<double> Sorted;
};

// Percentile p (0..100) of sorted values by linear interpolation between
// order statistics at (N-1) p / 100 (Hyndman and Fan's definition 7).
double Percentile(const std::vector<double>& sorted, double percent);

// Number of histogram bins by the Freedman-Diaconis rule, width 2 IQR /
// N^(1/3), over the range of the values; the square-root rule ceil(sqrt N)
// when the interquartile range is 0; at least 1 and at most 200.
int HistogramBins(const std::vector<double>& sorted);
THistogram Histogram(const std::vector<double>& sorted);

// Mean, sample standard deviation (N - 1), percentiles, histogram, empirical
// CDF.  Values that are not finite are refused (EReliabilityError): a run
// without a result is counted by the caller, not averaged.
TOutputStatistics OutputStatistics(const std::vector<double>& values,
                                   const std::vector<double>& percents = {5, 50, 95});

struct TInterval {
  double Low = 0, High = 0;
};

// Wilson score interval of a proportion: E. B. Wilson (1927), "Probable
// inference, the law of succession, and statistical inference", J. Amer.
// Statist. Assoc. 22(158), 209-212; z = 1.959963984540054 for 95 %.
TInterval WilsonInterval(int failures, int samples, double z = 1.959963984540054);

// Reliability index beta = -Phi^-1(Pf): infinite when Pf is 0, minus
// infinity when 1.
double ReliabilityIndex(double pf);

struct TCheckStatistics {
  int Failures = 0, Samples = 0;
  double Pf = 0;
  TInterval PfInterval;  // 95 % Wilson
  double Beta = 0;
  TInterval BetaInterval;  // mapped from the Pf interval: Low from its High
};
TCheckStatistics CheckStatistics(int failures, int samples);

// Ranks 1..N, ties by their average rank.
std::vector<double> AverageRanks(const std::vector<double>& v);
// Spearman rank correlation: the Pearson correlation of the average ranks;
// 0 when either has no spread.
double SpearmanCorrelation(const std::vector<double>& x, const std::vector<double>& y);

struct TSensitivity {
  std::string Input;
  double Rho = 0;
};
// The correlation of every input with one output, largest magnitude first
// (ties in input order), as a tornado chart draws them.
std::vector<TSensitivity> Tornado(const std::vector<std::string>& inputs,
                                  const std::vector<std::vector<double>>& inputValues,
                                  const std::vector<double>& output);

}  // namespace ramvex
