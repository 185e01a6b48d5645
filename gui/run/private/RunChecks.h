// Consistency checks of a project before it is handed to the engine.  Each
// returns the warning for the first failure, or nothing.
#pragma once

#include <optional>
#include <string>

namespace ramvex {

class TProgramData;

// Every From Node and To Node of the wall stiffness rows lies within the
// wall's increments (row by row, From before To).
std::optional<std::string> CheckWallStiffness(const TProgramData& project);

// With a rising backfill, no sand or silt layer has a friction angle (at
// its top) below the slope: the active wedge would have no solution.
std::optional<std::string> CheckBackfillSlope(const TProgramData& project);

// The single values the engine reads (increments, increment length, free
// height, iteration limits, widths) within their fields' ranges.
std::optional<std::string> CheckProjectValues(const TProgramData& project);

// The wall stiffness rows cover every node 0..N without a gap, each row's
// end at or after its start.  A project without rows fails.
std::optional<std::string> CheckStiffnessCoverage(const TProgramData& project);

// Every node a table in use refers to (stiffness, restraints, loads,
// springs, p-y curves, moment-EI curves) lies within 0..N.
std::optional<std::string> CheckNodeReferences(const TProgramData& project);

// The soil layers the data file carries go down from the top of the wall,
// each bottom below the one above.
std::optional<std::string> CheckLayerDepths(const TProgramData& project);

// Every value of the tables the data file carries lies within its column's
// range (a project read from a file is not held to them while it is read).
std::optional<std::string> CheckTableRanges(const TProgramData& project);

// Every check in order; the first failure.  Each names the table, row and
// column or the field, and what to fix.
std::optional<std::string> CheckProject(const TProgramData& project);

}  // namespace ramvex
