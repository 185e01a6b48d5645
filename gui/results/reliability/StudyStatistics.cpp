#include "StudyStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Distribution.h"

namespace ramvex {

double Percentile(const std::vector<double>& sorted, double percent) {
  if (sorted.empty()) return std::nan("");
  const double h = (static_cast<double>(sorted.size()) - 1) * std::clamp(percent, 0.0, 100.0) / 100;
  const size_t lo = static_cast<size_t>(std::floor(h));
  const size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

int HistogramBins(const std::vector<double>& sorted) {
  const size_t n = sorted.size();
  if (n < 2) return 1;
  const double range = sorted.back() - sorted.front();
  if (!(range > 0)) return 1;
  const double iqr = Percentile(sorted, 75) - Percentile(sorted, 25);
  double bins = std::ceil(std::sqrt(static_cast<double>(n)));
  if (iqr > 0) bins = std::ceil(range / (2 * iqr / std::cbrt(static_cast<double>(n))));
  return static_cast<int>(std::clamp(bins, 1.0, 200.0));
}

THistogram Histogram(const std::vector<double>& sorted) {
  THistogram h;
  if (sorted.empty()) return h;
  const int bins = HistogramBins(sorted);
  const double lo = sorted.front(), hi = sorted.back();
  const double width = hi > lo ? (hi - lo) / bins : 1;
  for (int b = 0; b <= bins; ++b) h.Edges.push_back(b == bins && hi > lo ? hi : lo + b * width);
  h.Counts.assign(static_cast<size_t>(bins), 0);
  for (double v : sorted) {
    // The last bin is closed on the right.
    int b = static_cast<int>((v - lo) / width);
    ++h.Counts[static_cast<size_t>(std::clamp(b, 0, bins - 1))];
  }
  return h;
}

TOutputStatistics OutputStatistics(const std::vector<double>& values, const std::vector<double>& percents) {
  TOutputStatistics s;
  for (double v : values) {
    if (!std::isfinite(v)) throw EReliabilityError("an output value is not a finite number");
  }
  s.Count = static_cast<int>(values.size());
  s.Percents = percents;
  if (values.empty()) return s;
  s.Sorted = values;
  std::sort(s.Sorted.begin(), s.Sorted.end());
  const double n = static_cast<double>(values.size());
  // Two passes: the mean first, then the spread about it.
  s.Mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  double ss = 0;
  for (double v : values) ss += (v - s.Mean) * (v - s.Mean);
  s.Sd = values.size() > 1 ? std::sqrt(ss / (n - 1)) : 0;
  s.Min = s.Sorted.front();
  s.Max = s.Sorted.back();
  for (double p : percents) s.Percentiles.push_back(Percentile(s.Sorted, p));
  s.Histogram = Histogram(s.Sorted);
  return s;
}

TInterval WilsonInterval(int failures, int samples, double z) {
  if (samples <= 0) return {0, 1};
  const double n = samples, p = static_cast<double>(failures) / n, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double ReliabilityIndex(double pf) { return -NormalQuantile(pf); }

TCheckStatistics CheckStatistics(int failures, int samples) {
  TCheckStatistics c;
  c.Failures = failures;
  c.Samples = samples;
  c.Pf = samples > 0 ? static_cast<double>(failures) / samples : 0;
  c.PfInterval = WilsonInterval(failures, samples);
  c.Beta = ReliabilityIndex(c.Pf);
  c.BetaInterval = {ReliabilityIndex(c.PfInterval.High), ReliabilityIndex(c.PfInterval.Low)};
  return c;
}

std::vector<double> AverageRanks(const std::vector<double>& v) {
  std::vector<size_t> idx(v.size());
  std::iota(idx.begin(), idx.end(), size_t{0});
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (size_t i = 0; i < idx.size();) {
    size_t j = i;
    while (j + 1 < idx.size() && v[idx[j + 1]] == v[idx[i]]) ++j;
    const double r = 0.5 * static_cast<double>(i + j) + 1;
    for (size_t m = i; m <= j; ++m) rank[idx[m]] = r;
    i = j + 1;
  }
  return rank;
}

double SpearmanCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.size() < 2) return 0;
  const std::vector<double> rx = AverageRanks(x), ry = AverageRanks(y);
  const double mean = (static_cast<double>(x.size()) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  if (sxx == 0 || syy == 0) return 0;
  return sxy / std::sqrt(sxx * syy);
}

std::vector<TSensitivity> Tornado(const std::vector<std::string>& inputs,
                                  const std::vector<std::vector<double>>& inputValues,
                                  const std::vector<double>& output) {
  std::vector<TSensitivity> t;
  for (size_t k = 0; k < inputs.size() && k < inputValues.size(); ++k) {
    t.push_back({inputs[k], SpearmanCorrelation(inputValues[k], output)});
  }
  std::stable_sort(t.begin(), t.end(),
                   [](const TSensitivity& a, const TSensitivity& b) { return std::fabs(a.Rho) > std::fabs(b.Rho); });
  return t;
}

}  // namespace ramvex
