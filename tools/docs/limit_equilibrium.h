// Two textbook sheet-pile walls in dry sand, a cantilever and a wall with
// one anchor, against limit equilibrium.  The program is given the soil of
// limit equilibrium (the active pressure as a load table, the passive
// resistance as rigid-plastic p-y curves), so that its shortest embedment
// that still stands is the collapse embedment of the textbook, apart from
// the discretisation.  The references are solved here from the equilibrium
// equations of the limit state.
#pragma once

#include <QString>
#include <QTextStream>

namespace ramvex::docs {

// Writes the section comparing textbook sheet-pile walls with limit equilibrium; returns the
// number of comparisons beyond their tolerance, or -1 when an analysis cannot be run or read.
int WriteLimitEquilibrium(const QString& runner, const QString& work, QTextStream& s);

}  // namespace ramvex::docs
