// The verdict of the last run as the project overview shows it: one line
// that says whether the wall passes with its governing utilisation, or
// that there are no results or that they are out of date, then pass or
// FAIL per check.  The program sets it from its last run; an overview of a
// project alone (a report's figure, a test) shows none.
#pragma once

#include <QString>
#include <vector>

#include "Verdict.h"

namespace ramvex {

enum class TRunResultsState {
  Unknown,    // not shown
  None,       // no results: the project has not been analysed
  Current,    // the results of the project as it stands
  OutOfDate,  // the project changed after the run
};

struct TOverviewCheck {
  QString Name;
  TCheckState State = TCheckState::NotChecked;
  double Utilisation = 0;
  bool operator==(const TOverviewCheck&) const = default;
};

struct TOverviewVerdict {
  TRunResultsState Results = TRunResultsState::Unknown;
  std::vector<TOverviewCheck> Checks;
  // Why the checks could not be worked out; empty when they were.
  QString Problem;
  bool operator==(const TOverviewVerdict&) const = default;

  bool Pass() const;
  // The largest utilisation of the checks made, with its check; 0 and
  // null when none has one.
  const TOverviewCheck* Governing() const;
};

TOverviewVerdict OverviewVerdictOf(const TVerdict& verdict, TRunResultsState results);

// The first line: "Verdict of the last run: the wall passes every check
// made; governing utilisation 0.871 (Bending moment)", or what stands in
// its place.
QString VerdictHeading(const TOverviewVerdict& verdict);
// One check: "Tieback T1: FAIL, 1.23".
QString VerdictCheckText(const TOverviewCheck& check);

}  // namespace ramvex
