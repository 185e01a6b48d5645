#include "CorrelationsTable.h"

#include <cmath>

#include "Distribution.h"
#include "InputsTable.h"
#include "Sampling.h"

namespace ramvex {

namespace {

std::string PairName(const TVaryFile& vary, const TInputCorrelation& c) {
  return vary.Inputs.at(static_cast<size_t>(c.First)).Name() + " and " +
         vary.Inputs.at(static_cast<size_t>(c.Second)).Name();
}

bool SamePair(const TInputCorrelation& a, const TInputCorrelation& b) {
  return (a.First == b.First && a.Second == b.Second) || (a.First == b.Second && a.Second == b.First);
}

// The row of another correlation of the same pair; 0 when none.
size_t GivenAt(const TVaryFile& vary, size_t k, const TInputCorrelation& c) {
  for (size_t m = 0; m < vary.Correlations.size(); ++m) {
    if (m != k && SamePair(vary.Correlations[m], c)) return m + 1;
  }
  return 0;
}

// The values the correlation of row k could take, the others as they are,
// as "between L and U": the open interval's ends taken inwards to four
// decimals, so that both are themselves taken; empty when no value would be.
std::string RangeText(const TVaryFile& vary, const TInputCorrelation& c) {
  const auto range = CorrelationRange(vary.Correlation(), static_cast<size_t>(c.First), static_cast<size_t>(c.Second));
  if (!range) return {};
  const double low = (std::floor(range->Low * 1e4) + 1) / 1e4, high = (std::ceil(range->High * 1e4) - 1) / 1e4;
  if (!(low <= high)) return {};
  for (double v : {low, high}) {
    TVaryFile at = vary;
    for (TInputCorrelation& m : at.Correlations) {
      if (SamePair(m, c)) m.Rho = v;
    }
    try {
      CheckCorrelation(at.Correlation(), at.Names());
    } catch (const EReliabilityError&) {
      return {};
    }
  }
  return "; with the others as they are it must lie between " + ExactText(low) + " and " + ExactText(high);
}

}  // namespace

const std::array<TCorrelationColumnInfo, 3>& CorrelationColumns() {
  static const std::array<TCorrelationColumnInfo, 3> columns = {{
      {TCorrelationColumn::First, "Input A"},
      {TCorrelationColumn::Second, "Input B"},
      {TCorrelationColumn::Rho, "Rho"},
  }};
  return columns;
}

std::string CorrelationCellText(const TVaryFile& vary, size_t k, TCorrelationColumn column) {
  if (k >= vary.Correlations.size()) return {};
  const TInputCorrelation& c = vary.Correlations[k];
  switch (column) {
    case TCorrelationColumn::First: return vary.Inputs.at(static_cast<size_t>(c.First)).Name();
    case TCorrelationColumn::Second: return vary.Inputs.at(static_cast<size_t>(c.Second)).Name();
    case TCorrelationColumn::Rho: return ExactText(c.Rho);
  }
  return {};
}

std::string AddCorrelation(TVaryFile& vary) {
  const int n = static_cast<int>(vary.Inputs.size());
  if (n < 2) return "A correlation needs two inputs; the study has " + std::to_string(n) + ".";
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      const TInputCorrelation c{a, b, 0};
      if (GivenAt(vary, vary.Correlations.size(), c) == 0) {
        vary.Correlations.push_back(c);
        return {};
      }
    }
  }
  return "Every pair of the study's inputs has its correlation already.";
}

std::string EditCorrelationCell(TVaryFile& vary, size_t k, TCorrelationColumn column, const std::string& raw) {
  if (k >= vary.Correlations.size()) return "Choose a correlation to edit.";
  const std::string text = TrimmedCell(raw);
  TInputCorrelation c = vary.Correlations[k];
  switch (column) {
    case TCorrelationColumn::First:
    case TCorrelationColumn::Second: {
      const bool first = column == TCorrelationColumn::First;
      const std::string title = CorrelationColumns()[static_cast<size_t>(column)].Title;
      int at = -1;
      for (size_t i = 0; i < vary.Inputs.size(); ++i) {
        if (vary.Inputs[i].Name() == text) at = static_cast<int>(i);
      }
      if (at < 0) return title + " of correlation " + std::to_string(k + 1) + " must be one of the study's inputs, not \"" + text + "\".";
      (first ? c.First : c.Second) = at;
      if (c.First == c.Second) return "A correlation is between two inputs: " + text + " cannot be correlated with itself.";
      if (const size_t given = GivenAt(vary, k, c)) {
        return "The correlation of " + PairName(vary, c) + " is given already, as correlation " +
               std::to_string(given) + ".";
      }
      break;
    }
    case TCorrelationColumn::Rho: {
      double rho = 0;
      const std::string what = "The Rho of the correlation of " + PairName(vary, c);
      if (!ReadCellNumber(text, rho)) return what + " must be a number, not \"" + text + "\".";
      if (!(std::fabs(rho) <= 1)) return what + " must be between -1 and 1, not " + text + ".";
      c.Rho = rho;
      break;
    }
  }
  TVaryFile edited = vary;
  edited.Correlations[k] = c;
  try {
    CheckCorrelation(edited.Correlation(), edited.Names());
  } catch (const EReliabilityError& e) {
    const std::string what = column == TCorrelationColumn::Rho
                                 ? "The correlation of " + PairName(vary, c) + " cannot be " + text
                                 : "Correlation " + std::to_string(k + 1) + " cannot be between " + PairName(vary, c);
    return what + ": " + e.what() + RangeText(edited, c) + ".";
  }
  vary = std::move(edited);
  return {};
}

std::string RemoveCorrelation(TVaryFile& vary, size_t k) {
  if (k >= vary.Correlations.size()) return {};
  const std::string said = "Removed the correlation of " + PairName(vary, vary.Correlations[k]) + ".";
  vary.Correlations.erase(vary.Correlations.begin() + static_cast<std::ptrdiff_t>(k));
  return said;
}

}  // namespace ramvex
