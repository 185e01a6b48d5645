#include "OverviewVerdict.h"

namespace ramvex {

bool TOverviewVerdict::Pass() const {
  for (const TOverviewCheck& c : Checks) {
    if (c.State == TCheckState::Fail) return false;
  }
  return Problem.isEmpty();
}

const TOverviewCheck* TOverviewVerdict::Governing() const {
  const TOverviewCheck* g = nullptr;
  for (const TOverviewCheck& c : Checks) {
    if (c.State == TCheckState::NotChecked || !(c.Utilisation > 0)) continue;
    if (!g || c.Utilisation > g->Utilisation) g = &c;
  }
  return g;
}

TOverviewVerdict OverviewVerdictOf(const TVerdict& verdict, TRunResultsState results) {
  TOverviewVerdict v;
  v.Results = results;
  for (const TCheck& c : verdict.Checks) v.Checks.push_back({QString::fromStdString(c.Name), c.State, c.Utilisation});
  return v;
}

QString VerdictHeading(const TOverviewVerdict& v) {
  switch (v.Results) {
    case TRunResultsState::Unknown: return {};
    case TRunResultsState::None:
      return QStringLiteral("Verdict: no results. Run the analysis for the design checks.");
    case TRunResultsState::OutOfDate:
      return QStringLiteral("Verdict: out of date, the project changed after the last run. Run the analysis again.");
    case TRunResultsState::Current: break;
  }
  if (!v.Problem.isEmpty()) return QStringLiteral("Verdict: ") + v.Problem;
  int failed = 0;
  for (const TOverviewCheck& c : v.Checks) failed += c.State == TCheckState::Fail;
  QString text = failed == 0 ? QStringLiteral("Verdict of the last run: the wall passes every check made")
                             : QStringLiteral("Verdict of the last run: the wall FAILS %1 of the checks").arg(failed);
  if (const TOverviewCheck* g = v.Governing()) {
    text += QStringLiteral("; governing utilisation %1 (%2)")
                .arg(QString::fromStdString(NumberText(g->Utilisation, 3)), g->Name);
  }
  return text + QLatin1Char('.');
}

QString VerdictCheckText(const TOverviewCheck& c) {
  QString text = c.Name + QStringLiteral(": ") + QString::fromLatin1(CheckStateText(c.State));
  if (c.State != TCheckState::NotChecked && c.Utilisation > 0) {
    text += QStringLiteral(", ") + QString::fromStdString(NumberText(c.Utilisation, 3));
  }
  return text;
}

}  // namespace ramvex
