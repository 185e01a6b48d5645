// The structural utilisation graph: along the wall, the utilisation of the
// chosen section in bending, in shear and in their interaction, with the
// limit 1.0 as a line of its own.  Its values come from the structural
// check of the design criteria's section, not from the plot data file, so
// it is filled apart from the other graphs, when it is shown or reported.
#pragma once

#include <string>
#include <vector>

#include "PltData.h"
#include "StructuralCheck.h"

namespace ramvex {

// The legend texts of the four curves, in their order.
inline constexpr const char* kUtilisationCurves[] = {"Bending", "Shear", "Interaction", "Limit 1.0"};

// Fills the graph with the stations' utilisations (X) against depth (Y)
// and the limit line over the same depths; `prefix` goes before each
// legend text (a problem's name).  No stations leave the graph empty.
void FillUtilisation(TGraphPlot& graph, const std::vector<TStationCheck>& stations, const std::string& prefix = {});

// Whether the criteria choose a section for the wall or one of its rows.
bool SectionChosen(const TDesignCriteria& criteria);

}  // namespace ramvex
