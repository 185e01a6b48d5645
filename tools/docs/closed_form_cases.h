// Verification against closed forms: a cantilever under a load and under a
// moment at its top, and a long wall on linear springs (a beam on an elastic
// foundation), each analysed by the runner and read from its CSV results.
#pragma once

#include <QString>
#include <QTextStream>

namespace ramvex::docs {

// Writes one section per case; returns the number of checks beyond their
// tolerance, or -1 when a case cannot be analysed or read.
int WriteClosedFormCases(const QString& runner, const QString& work, QTextStream& s);

}  // namespace ramvex::docs
